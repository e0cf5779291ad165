// A mail file as the game reads it: every letter it holds (text, money,
// levels, font adjustment, the trigger goal), then the letters handed out
// as play does, level by level, until none is left, each letter's trigger
// tested, and the mail record of the saved game written and read back.
// Whatever the file holds, a letter's text stays inside its field, a letter
// is handed out once, and the record of what was read reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/screens/MailMgr.h"
#include "game/sim/GoalBase.h"
#include "lib/info/ZepInfo.h"

namespace {

// The most the record of a full mail file takes.
const size_t kRecordBytes = 8 + MAIL_MAX_ITEMS * (MAIL_ITEM_RECORD_BYTES + 4 + 4 * GOAL_RECORD_MAX_WORDS);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // An exact copy, so that a read past the file's end is caught.
  std::vector<char> text(data, data + size);
  CZepInfo info;
  info.LoadFromBuf(text.data(), (int)text.size());
  static CMailMgr* s_pMgr = new CMailMgr;
  CMailMgr& mgr = *s_pMgr;
  mgr.Term();
  mgr.AddItemsFromInfo(info);
  FuzzCheck(mgr.GetNumItems() >= 0 && mgr.GetNumItems() <= MAIL_MAX_ITEMS);
  for (int i = 0; i < mgr.GetNumItems(); i++) FuzzCheck(strlen(mgr.GetItem(i)->GetString()) < MAIL_TEXT_SIZE);

  // The record of the letters as read reads back into an empty manager.
  std::vector<BYTE> record(kRecordBytes);
  BYTE* pEnd = mgr.Save(record.data(), record.data() + record.size());
  FuzzCheck(pEnd != nullptr);
  static CMailMgr* s_pAgain = new CMailMgr;
  CMailMgr& again = *s_pAgain;
  FuzzCheck(again.Load(record.data(), pEnd) == pEnd);
  FuzzCheck(again.GetNumItems() == mgr.GetNumItems());
  for (int i = 0; i < mgr.GetNumItems(); i++) {
    const CMailItem* a = mgr.GetItem(i);
    const CMailItem* b = again.GetItem(i);
    FuzzCheck(strcmp(a->GetString(), b->GetString()) == 0 && a->GetMoney() == b->GetMoney() &&
          a->GetMinLevel() == b->GetMinLevel() && a->GetMaxLevel() == b->GetMaxLevel() &&
          a->GetFontAdj() == b->GetFontAdj() && a->ExistTrigger() == b->ExistTrigger());
  }
  // Cut short, it is refused and leaves the manager empty.
  if (pEnd - record.data() > 8) {
    FuzzCheck(again.Load(record.data(), pEnd - 1) == nullptr);
    FuzzCheck(again.GetNumItems() == 0);
  }

  // Play hands the letters out: each at most once, only for its levels.
  for (int nLevel : {1, 8, 20, 35, 43, 999}) {
    for (int n = 0; n <= mgr.GetNumItems(); n++) {
      CMailItem* pItem = mgr.GetRandomUnusedItemForLevel(nLevel);
      if (!pItem) break;
      FuzzCheck(!pItem->IsUsed() && pItem->IsForLevel(nLevel) && pItem->IsTriggerMet());
      pItem->IncUseCount();
    }
  }
  return 0;
}
