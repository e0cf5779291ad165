// A leaderboard reply (or a deciphered stored board) read into a score
// board: whatever the items hold, the board stays sorted and within its
// bounds, and every entry's texts stay terminated within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/HighScoreMgr.h"
#include "lib/scores/ZepNetScoresLocal.h"

namespace {

// A client whose request is done at once with the fuzzer's bytes as reply.
class ReplyScores : public CZepNetScoresLocal {
 public:
  int BeginGetFromServer(const char*, int, int, char*, unsigned long, int*, int, const void*, int, int*,
                         int) override {
    return ZEPNETSCORES_STARTED;
  }
  int UpdateServerComm() override {
    SetInputEntries(s_sReply);
    return ZEPNETSCORES_DONE;
  }
  static std::string s_sReply;
};
std::string ReplyScores::s_sReply;

CZepNetScoresBase* MakeReplyScores() { return new ReplyScores(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReplyScores::s_sReply.assign(reinterpret_cast<const char*>(data), size);
  ZepNetScores_SetFactory(MakeReplyScores);
  CHighScoreMgr board;
  if (!board.Init("casual_1_daily", false, 20)) abort();
  if (!board.BeginGetEntriesFromServer() || board.CommUpdate() != HIGHSCORE_COMM_DONE) abort();
  if (board.GetNumEntries() < 0 || board.GetNumEntries() > 20) abort();
  for (int i = 0; i < board.GetNumEntries(); i++) {
    const CHighScoreEntry* e = board.GetEntryAtIndex(i);
    if (strnlen(e->GetName(), HIGHSCORE_NAME_SIZE) >= HIGHSCORE_NAME_SIZE) abort();
    if (strnlen(e->GetGameGuid(), HIGHSCORE_GUID_SIZE) >= HIGHSCORE_GUID_SIZE) abort();
    if (e->GetCompletionTime() < 0 || !e->GetName()[0]) abort();
    if (i > 0) {
      const CHighScoreEntry* p = board.GetEntryAtIndex(i - 1);
      if (e->IsBetterThan(p->GetCompletionTime(), p->GetWorkersEmployed(), p->GetMaterialsUsed())) abort();
    }
  }
  board.Term();
  ZepNetScores_SetFactory(nullptr);
  return 0;
}
