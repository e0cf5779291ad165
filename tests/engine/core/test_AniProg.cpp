// The animation player: what each command does to its sprite, how delays
// hold it, where states send it, what it reports to the sprite's logic,
// and the sounds it plays.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AniTestEnv.h"
#include "VisualTestEnv.h"
#include "engine/core/Ani.h"
#include "engine/core/AniMgr.h"
#include "engine/core/AniProg.h"
#include "engine/core/Archiver.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"

namespace visualtest {
namespace {

using anitest::Cmd;
typedef CAniWriter::Command Command;

class AniProgTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_pSet = MakeSet("GAME_SIX", {0, 1, 2, 3, 4, 5});
    m_pSprite = m_Trov.GetDynamicMgr()->AddSprite(1, 100, 50, 0, "DoNothing", 0);
    ASSERT_NE(m_pSprite, nullptr);
    m_pSprite->SetImage(m_pSet, 0);
  }
  CAni* Ani(const std::vector<Command>& cmds) {
    const std::string s = anitest::AniOf(cmds);
    m_Anis.push_back(std::make_unique<CAni>());
    EXPECT_EQ(m_Anis.back()->Init(nullptr, reinterpret_cast<const BYTE*>(s.data()), DWORD(s.size()), 0), 1);
    return m_Anis.back().get();
  }
  CAniProg& Prog() { return m_pSprite->GetAniProg(); }

  CImageSet* m_pSet = nullptr;
  CSprite* m_pSprite = nullptr;
  std::vector<std::unique_ptr<CAni>> m_Anis;
};

TEST_F(AniProgTest, StateSevenLoopsFromCommandOne) {
  Command c0 = Cmd(ANIACT_SET, ANISTATE_NEXT, 0, 10, 3);
  Command c1 = Cmd(ANIACT_INC, ANISTATE_JUMPTO1, 50, 11);
  m_pSprite->SetAni(Ani({c0, c1}), 0);
  std::vector<int> images, commands;
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(Prog().Update(1000), 11);
    images.push_back(m_pSprite->GetImageIndex());
    commands.push_back(Prog().GetCommandIndex());
  }
  // Command 0 sets 3 once; command 1 then steps on every call (its delay is
  // dropped by the jump).
  EXPECT_EQ(images, (std::vector<int>{3, 4, 5, 0, 1, 2}));
  EXPECT_EQ(commands, (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Prog().GetRemainingDelay(), 0u);
}

TEST_F(AniProgTest, StepsUntilTheLastImageThenStopsOrRestarts) {
  for (int nEnd : {ANISTATE_STOP, ANISTATE_RESTART}) {
    m_pSprite->SetImage(m_pSet, 0);
    m_pSprite->SetAni(Ani({Cmd(ANIACT_INC, ANISTATE_UNTILLAST, 100), Cmd(ANIACT_NONE, int16_t(nEnd), 0)}), 0);
    std::vector<int> images;
    std::vector<bool> finished;
    for (int i = 0; i < 14; i++) {
      Prog().Update(100);
      images.push_back(m_pSprite->GetImageIndex());
      finished.push_back(m_pSprite->IsAniFinished());
    }
    if (nEnd == ANISTATE_STOP) {
      // 1 ... 5 at 100 ms steps, then the stop command, then nothing.
      EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
      EXPECT_EQ(finished, (std::vector<bool>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    } else {
      // Back to command 0, for ever.
      EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 5, 0, 1, 2, 3, 4, 5, 5, 0}));
      EXPECT_EQ(finished, std::vector<bool>(14, false));
    }
  }
}

TEST_F(AniProgTest, DelaysHoldTheProgram) {
  // A frame delay of 3 holds for exactly three further calls, whatever ms.
  Command frames = Cmd(ANIACT_INC, ANISTATE_REPEAT, 3);
  frames.nFlags = ANICMD_FRAMEDELAY;
  m_pSprite->SetAni(Ani({frames}), 0);
  std::vector<int> images;
  for (DWORD ms : {0u, 5000u, 0u, 7u, 1u, 1u, 1u, 1u}) {
    Prog().Update(ms);
    images.push_back(m_pSprite->GetImageIndex());
  }
  EXPECT_EQ(images, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_FALSE(Prog().IsDelayInMs());

  // 100 ms at 40 ms steps: the next step comes on the third call after
  // (40, 40, then 40 >= the 20 left); the surplus is lost.
  m_pSprite->SetImage(m_pSet, 0);
  m_pSprite->SetAni(Ani({Cmd(ANIACT_INC, ANISTATE_REPEAT, 100)}), 0);
  images.clear();
  for (int i = 0; i < 7; i++) {
    Prog().Update(40);
    images.push_back(m_pSprite->GetImageIndex());
  }
  EXPECT_EQ(images, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
  EXPECT_TRUE(Prog().IsDelayInMs());
}

TEST_F(AniProgTest, FinishedOnlyOnceTheStopCommandsDelayHasPassed) {
  m_pSprite->SetAni(Ani({Cmd(ANIACT_NONE, ANISTATE_STOP, 100, 6)}), 0);
  EXPECT_FALSE(m_pSprite->IsAniFinished());
  EXPECT_EQ(Prog().Update(10), 6);
  EXPECT_FALSE(m_pSprite->IsAniFinished());
  Prog().Update(50);
  EXPECT_FALSE(m_pSprite->IsAniFinished());
  EXPECT_EQ(Prog().Update(50), 6);
  EXPECT_TRUE(m_pSprite->IsAniFinished());
  // SetCommand starts it again.
  Prog().SetCommand(0);
  EXPECT_FALSE(m_pSprite->IsAniFinished());
}

TEST_F(AniProgTest, UserValuesAndTheReportOnceMode) {
  const std::vector<Command> cmds = {Cmd(ANIACT_NONE, ANISTATE_NEXT, 100, 5), Cmd(ANIACT_NONE, ANISTATE_REPEAT, 0, 7)};
  const DWORD steps[] = {10, 40, 100, 10, 10};
  // Plain: a command with a delay reports its own value while it waits; one
  // without reports the value of the command current after it.
  std::vector<int> plain;
  m_pSprite->SetAni(Ani(cmds), 0);
  for (DWORD ms : steps) plain.push_back(Prog().Update(ms));
  EXPECT_EQ(plain, (std::vector<int>{5, 5, 7, 7, 7}));

  // Report once (engine flag 0x40, taken when the sprite starts).
  m_Trov.Term();
  ASSERT_EQ(m_Trov.Init(&m_Wnd, 640, 480, 32, 0x1680 | TROV_FLAG_ANIUSERONCE), 1);
  m_Trov.GetLogicMgr()->AddLogic(DoNothing, "DoNothing", 0);
  CSprite* s = m_Trov.GetDynamicMgr()->AddSprite(2, 0, 0, 0, "DoNothing", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetAniProg().GetReportOnce(), TROV_FLAG_ANIUSERONCE);
  s->SetAni(Ani(cmds), 0);
  std::vector<int> once;
  for (DWORD ms : steps) once.push_back(s->GetAniProg().Update(ms));
  EXPECT_EQ(once, (std::vector<int>{5, 0, 7, 0, 0}));
}

TEST_F(AniProgTest, CoordinateModesAdjustMoveAndPlace) {
  Command adjust = Cmd(ANIACT_NONE, ANISTATE_NEXT, 0);
  adjust.nCoord = ANICOORD_ADJUST;
  adjust.nX = 3;
  adjust.nY = -2;
  Command move = Cmd(ANIACT_NONE, ANISTATE_NEXT, 0);
  move.nCoord = ANICOORD_MOVE;
  move.nX = 10;
  move.nY = 4;
  Command place = Cmd(ANIACT_NONE, ANISTATE_STOP, 0);
  place.nCoord = ANICOORD_SET;
  place.nX = -7;
  place.nY = 300;
  m_pSprite->SetAni(Ani({adjust, move, move, place}), 0);
  Prog().Update(0);
  EXPECT_EQ(m_pSprite->GetAdjX(), 3);
  EXPECT_EQ(m_pSprite->GetAdjY(), -2);
  Prog().Update(0);
  EXPECT_EQ(m_pSprite->GetAdjX(), 0);  // for that command only
  EXPECT_EQ(m_pSprite->GetX(), 110);
  EXPECT_EQ(m_pSprite->GetY(), 54);
  m_pSprite->SetDrawFlag(VISUAL_MIRROR);  // mirrored: x moves the other way
  Prog().Update(0);
  EXPECT_EQ(m_pSprite->GetX(), 100);
  EXPECT_EQ(m_pSprite->GetY(), 58);
  Prog().Update(0);
  EXPECT_EQ(m_pSprite->GetX(), -7);
  EXPECT_EQ(m_pSprite->GetY(), 300);
}

TEST_F(AniProgTest, ActionsAndTheStatesThatWaitForAnImage) {
  const struct {
    int nAction, nImage, nStart, nExpected;
  } actions[] = {{ANIACT_NONE, 0, 2, 2}, {ANIACT_INC, 0, 5, 0}, {ANIACT_DEC, 0, 0, 5}, {ANIACT_SET, 4, 0, 4},
                 {ANIACT_FIRST, 0, 3, 0}, {ANIACT_LAST, 0, 3, 5}, {ANIACT_ADD, 4, 3, 5}, {ANIACT_SUB, 2, 3, 1},
                 {ANIACT_SUB, 9, 3, 0},  {42, 1, 3, 3}};
  for (const auto& a : actions) {
    m_pSprite->SetImage(m_pSet, a.nStart);
    m_pSprite->SetAni(Ani({Cmd(int16_t(a.nAction), ANISTATE_STOP, 0, 0, int16_t(a.nImage))}), 0);
    Prog().Update(0);
    EXPECT_EQ(m_pSprite->GetImageIndex(), a.nExpected) << "action " << a.nAction;
  }
  // Each waiting state steps with IncImage from 0 until its image comes.
  const struct {
    int nState, nImage, nReached;
  } states[] = {{ANISTATE_UNTILIMAGE, 3, 3},    {ANISTATE_UNTILFIRST, 0, 0},     {ANISTATE_UNTILLAST, 0, 5},
                {ANISTATE_UNTILFIRSTPLUS1, 0, 1}, {ANISTATE_UNTILLASTMINUS1, 0, 4}};
  for (const auto& s : states) {
    m_pSprite->SetImage(m_pSet, 5);
    m_pSprite->SetAni(Ani({Cmd(ANIACT_INC, int16_t(s.nState), 0, 0, int16_t(s.nImage)), Cmd(ANIACT_NONE, ANISTATE_STOP, 0)}), 0);
    int nCalls = 0;
    while (Prog().GetCommandIndex() == 0 && nCalls < 20) {
      Prog().Update(0);
      nCalls++;
    }
    EXPECT_EQ(m_pSprite->GetImageIndex(), s.nReached) << "state " << s.nState;
    EXPECT_EQ(nCalls, s.nReached + 1) << "state " << s.nState;
  }
  // Without a set the first and last images cannot come: the command repeats.
  m_pSprite->ClearImage();
  m_pSprite->SetAni(Ani({Cmd(ANIACT_INC, ANISTATE_UNTILLAST, 0), Cmd(ANIACT_NONE, ANISTATE_STOP, 0)}), 0);
  for (int i = 0; i < 5; i++) Prog().Update(0);
  EXPECT_EQ(Prog().GetCommandIndex(), 0);
  // An endless state (6, 10 and above) keeps the command current.
  m_pSprite->SetImage(m_pSet, 0);
  m_pSprite->SetAni(Ani({Cmd(ANIACT_INC, 10, 0), Cmd(ANIACT_NONE, ANISTATE_STOP, 0)}), 0);
  for (int i = 0; i < 3; i++) Prog().Update(0);
  EXPECT_EQ(Prog().GetCommandIndex(), 0);
  EXPECT_EQ(m_pSprite->GetImageIndex(), 3);
}

TEST_F(AniProgTest, AnAnimationWithoutCommandsIsNeverBound) {
  EXPECT_EQ(Prog().Update(10), -1);  // nothing bound yet
  EXPECT_TRUE(Prog().IsFinished());
  CAni empty;  // no commands: a reader never makes one, but a caller can
  m_pSprite->SetAni(&empty, 1);
  EXPECT_FALSE(m_pSprite->HasAni());
  EXPECT_EQ(Prog().Update(10), -1);
  Prog().ResetAni(1);
  Prog().SetCommand(0);
  Prog().AdvanceCommand();
  EXPECT_EQ(Prog().Update(10), -1);

  // SetCommand with an index that has no command goes to command 0.
  m_pSprite->SetAni(Ani({Cmd(ANIACT_NONE, ANISTATE_NEXT, 0, 1), Cmd(ANIACT_NONE, ANISTATE_NEXT, 0, 2)}), 0);
  Prog().SetCommand(1);
  EXPECT_EQ(Prog().GetCommandIndex(), 1);
  Prog().SetCommand(9);
  EXPECT_EQ(Prog().GetCommandIndex(), 0);
  Prog().SetCommand(-1);
  EXPECT_EQ(Prog().GetCommandIndex(), 0);
  m_pSprite->ClearAni();
  EXPECT_EQ(Prog().Update(10), -1);
}

TEST_F(AniProgTest, SoundsPlayPannedOrPlainAndOnlyWhenVisibleIfAsked) {
  anitest::FakeSounds sounds({"DOOR"});
  Command plain = Cmd(ANIACT_NONE, ANISTATE_REPEAT, 0);
  plain.sSounds = "DOOR";
  Command panned = plain;
  panned.nFlags = ANICMD_DIRECTIONAL;
  Command visible = plain;
  visible.nFlags = ANICMD_VISIBLESOUND;
  m_pSprite->SetX(321);

  m_pSprite->SetAni(Ani({plain}), 0);
  Prog().Update(0);
  m_pSprite->SetAni(Ani({panned}), 0);
  Prog().Update(0);
  ASSERT_EQ(sounds.m_Played.size(), 2u);
  EXPECT_EQ(sounds.m_Played[0].bDirectional, 0);
  EXPECT_EQ(sounds.m_Played[1].bDirectional, 1);
  EXPECT_EQ(sounds.m_Played[1].x, 321);

  // Flag 8, or the sprite's object flag 0x2000000: only while visible
  // (drawn in the last pass).
  sounds.m_Played.clear();
  ASSERT_FALSE(m_pSprite->IsVisible());
  m_pSprite->SetAni(Ani({visible}), 0);
  Prog().Update(0);
  m_pSprite->SetFlag(DYN_SOUNDSWHENVISIBLE);
  m_pSprite->SetAni(Ani({plain}), 0);
  Prog().Update(0);
  EXPECT_TRUE(sounds.m_Played.empty());
  m_pSprite->GetLocation().m_nIndex = 0;
  Prog().Update(0);
  m_pSprite->SetAni(Ani({visible}), 0);
  Prog().Update(0);
  EXPECT_EQ(sounds.m_Played.size(), 2u);
}

TEST_F(AniProgTest, TheProgramRecordNamesItsAnimation) {
  CAni* ani = Ani({Cmd(ANIACT_INC, ANISTATE_NEXT, 100, 1), Cmd(ANIACT_INC, ANISTATE_NEXT, 100, 2),
                   Cmd(ANIACT_INC, ANISTATE_NEXT, 100, 3)});
  m_Trov.GetAniMgr()->AddAni(ani, "GAME_THREE");
  m_Anis.back().release();  // the manager owns it now
  m_pSprite->SetAni(ani, 0);
  Prog().Update(0);
  Prog().Update(100);
  ASSERT_EQ(Prog().GetCommandIndex(), 2);

  MemoryArchiver out;
  EXPECT_EQ(Prog().Archive(nullptr, 4, 0, 0), 0);
  EXPECT_EQ(Prog().Archive(&out, 3, 0, 0), 1);
  ASSERT_EQ(Prog().Archive(&out, 4, 0, 0), 1);
  ASSERT_EQ(out.m_Bytes.size(), size_t(ANIPROG_RECORD_SIZE));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.m_Bytes.data() + 32)), "GAME_THREE");
  EXPECT_EQ(out.m_Bytes[0], 2);  // the command index, little-endian

  CSprite* other = m_Trov.GetDynamicMgr()->AddSprite(2, 0, 0, 0, "DoNothing", 0);
  ASSERT_EQ(other->GetAniProg().Archive(&out, 7, 0, 0), 1);
  EXPECT_EQ(other->GetAniProg().GetAni(), ani);
  EXPECT_EQ(other->GetAniProg().GetCommandIndex(), 2);
  EXPECT_EQ(other->GetAniProg().GetRemainingDelay(), 0u);  // starts again from the command
  EXPECT_FALSE(other->IsAniFinished());

  // An unknown name loads no animation; a short record fails.
  m_Trov.GetAniMgr()->RemoveAllAnis();
  out.m_nPos = 0;
  ASSERT_EQ(other->GetAniProg().Archive(&out, 7, 0, 0), 1);
  EXPECT_FALSE(other->HasAni());
  out.m_Bytes.resize(40);
  out.m_nPos = 0;
  EXPECT_EQ(other->GetAniProg().Archive(&out, 7, 0, 0), 0);
}

}  // namespace
}  // namespace visualtest
