// The play state's save question and its popup hint sprite on the headless
// harness with the real content pack.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/play/PlayState.h"
#include "tests/support/FrameLinksStub.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// Each box the play screen asks for, as (box id, body key).
class NotedBoxes : public gwtest::FrameLinksStub {
 public:
  void DoZifBox(int nBoxID, const char*, const char* sBody, int, int) override {
    boxes.push_back({nBoxID, sBody ? sBody : ""});
  }
  void DoZifMessage(const char* sKey, bool, int nBoxID) override { boxes.push_back({nBoxID, sKey ? sKey : ""}); }
  std::vector<std::pair<int, std::string>> boxes;
};

class PlaySaveRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    g_pFrameLinks = &boxes;
    ASSERT_TRUE(h.StartLevel(5));
  }
  void TearDown() override { g_pFrameLinks = nullptr; }

  PlayHarness h;
  NotedBoxes boxes;
};

TEST_F(PlaySaveRequest, TheQuestionDependsOnWhetherSavingIsAllowedAndASaveExists) {
  typedef std::pair<int, std::string> Box;
  // A level that was started, not loaded, cannot be saved from here.
  ASSERT_FALSE(g_bOkToSave);
  h.Play()->SaveGameRequest();
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(Box(42064, "CANTSAVERIGHTNOW"), boxes.boxes.back());

  // After a load it can: the question names the save it would replace only
  // when there is one.
  g_bOkToSave = true;
  ASSERT_FALSE(g_GameMgr.ExistValidSaveFile(g_nPlayMode));
  h.Play()->SaveGameRequest();
  EXPECT_EQ(Box(43043, "MSG_SAVECONFIRM"), boxes.boxes.back());

  h.Run(2000);
  ASSERT_TRUE(g_GameMgr.SaveGameDataToMemory());
  ASSERT_TRUE(g_GameMgr.SaveGameDataToFile());
  ASSERT_TRUE(g_GameMgr.ExistValidSaveFile(g_nPlayMode));
  h.Play()->SaveGameRequest();
  EXPECT_EQ(Box(43043, "MSG_SAVECONFIRM2"), boxes.boxes.back());
  EXPECT_EQ(3u, boxes.boxes.size());

  // Without the boxes built in nothing is asked.
  g_pFrameLinks = nullptr;
  h.Play()->SaveGameRequest();
  EXPECT_EQ(3u, boxes.boxes.size());
}

TEST_F(PlaySaveRequest, OnePopupHintAtATimeWithItsFrameAndPlace) {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  ASSERT_NE(nullptr, pDyn);
  // Only frames 0..9 and 99 make a hint.
  for (int n : {-1, 10, 98, 100}) {
    EXPECT_FALSE(h.Play()->AddPopupHintSprite(n)) << n;
    EXPECT_FALSE(Utils_ExistSpriteID(PLAYSPRITE_POPUP_HINT)) << n;
  }

  // A cursor hint starts off screen; its logic takes it to the pointer.
  ASSERT_TRUE(h.Play()->AddPopupHintSprite(3));
  CSprite* pHint = pDyn->GetSpriteFromID(PLAYSPRITE_POPUP_HINT, "PopupCursorHintLogic");
  ASSERT_NE(nullptr, pHint);
  EXPECT_EQ(-999, pHint->GetX());
  EXPECT_EQ(-999, pHint->GetY());
  EXPECT_EQ(2120, pHint->GetZ());
  // While it is up no second one comes.
  EXPECT_FALSE(h.Play()->AddPopupHintSprite(99));
  pHint->Remove();
  h.Run(100);
  ASSERT_FALSE(Utils_ExistSpriteID(PLAYSPRITE_POPUP_HINT));

  // The standing hint beside the bar.
  ASSERT_TRUE(h.Play()->AddPopupHintSprite(99));
  pHint = pDyn->GetSpriteFromID(PLAYSPRITE_POPUP_HINT, "PopupStaticHintLogic");
  ASSERT_NE(nullptr, pHint);
  EXPECT_EQ(698, pHint->GetX());
  EXPECT_EQ(424, pHint->GetY());
}

}  // namespace
