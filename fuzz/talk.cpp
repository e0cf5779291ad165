// A talk file as the level's people read it: the bytes loaded as a talk
// group, every topic asked for more lines than it holds (a looping topic
// starts again, a used-up one gives none), each line measured for its
// bubble, and the group's record in the saved game written, checked against
// the file and applied back. Whatever the file holds, every line stays
// inside its field, and the record of a loaded file reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "game/hints/TalkMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // An exact copy, so that a read past the file's end is caught.
  std::vector<char> text(data, data + size);
  static CTalkGroup* s_pGroup = new CTalkGroup;
  CTalkGroup& group = *s_pGroup;
  if (!group.InitFromText("Level", text.data(), (int)text.size())) return 0;
  FuzzCheck(group.GetNumTopics() >= 0 && group.GetNumTopics() <= TALK_MAX_TOPICS);

  for (int t = 0; t < group.GetNumTopics(); t++) {
    CTalkTopic* pTopic = group.GetTopicAt(t);
    FuzzCheck(pTopic && pTopic->GetNumItems() >= 1 && pTopic->GetNumItems() <= TALK_MAX_LINES);
    FuzzCheck(strnlen(pTopic->GetName(), TALK_NAME_SIZE) < TALK_NAME_SIZE);
    FuzzCheck(group.GetTopic(pTopic->GetName()) != nullptr);
    for (int n = 0; n <= TALK_MAX_LINES + 1; n++) {
      CTalkItem* pItem = pTopic->GetNextItem();
      if (!pItem) break;
      FuzzCheck(strlen(pItem->GetString()) <= TALK_TEXT_KEPT);
      const DWORD dwMs = CTalkMgr::GetDurationForItem(pItem);
      FuzzCheck(dwMs >= 4500 && dwMs <= 12000);
    }
  }

  // The record of what was loaded and spoken fits the same file and is
  // applied back; one byte short, it does not fit.
  std::vector<BYTE> record(group.GetSaveSize());
  FuzzCheck(group.Save(record.data()) == record.data() + record.size());
  const BYTE* pEnd = record.data() + record.size();
  FuzzCheck(group.CheckRecord(record.data(), pEnd) == pEnd);
  FuzzCheck(group.CheckRecord(record.data(), pEnd - 1) == nullptr);
  FuzzCheck(group.ApplyRecord(record.data()) == pEnd);
  return 0;
}
