// People on the game clock: coming on, the bubble fading in and out around
// each line, chained lines, clicks, leaving after silence, blinking, the
// globe guide, sprites that follow their person away, and the saved record.
// The engine is a display-free one; the talk files are fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TalkMgr.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace {

// The cues heard, in order.
std::vector<std::string> s_Cues;
// Each cue appends its name and returns 1 through the comma operator, so a test can compare the
// whole ordered list of cues heard.
BOOL CueAppear() { return s_Cues.push_back("appear"), 1; }
BOOL CueLeave() { return s_Cues.push_back("leave"), 1; }
BOOL CueBubble() { return s_Cues.push_back("bubble"), 1; }
BOOL CueBubbleLeave() { return s_Cues.push_back("bubbleleave"), 1; }
BOOL CueDismiss() { return s_Cues.push_back("dismiss"), 1; }
// Its address goes to PersonLogics_SetCues in SetUp, so the table must outlive every test;
// TearDown hands back nullptr before it goes.
const PersonCues kRecordedCues = {CueAppear, CueLeave, CueBubble, CueBubbleLeave, CueDismiss};

// Five topics in one group: Short sets a mood that the first test expects as 2, Chain has three
// lines, Long is long enough to be clicked, Worker_Short asks for the worker bubble, and Guide's
// red font the guide test expects as colour 1.
const char* const kTalk =
    "[Short]\ntext1=Twenty bytes, right.\nMood=happy\n"
    "[Chain]\ntext1=one\ntext2=two\ntext3=three\nChain=true\n"
    "[Long]\ntext1=A line that is long enough to stay up for quite a while, so a click can cut it short.\nLoop=true\n"
    "[Worker_Short]\ntext1=Hard hats on!\nBubbleSize=worker\n"
    "[Guide]\ntext1=Pick a city.\nBubbleSize=glober\nFontColor=red\n";

// Each test starts the game clock here, and each expected time below is an offset from it.
const DWORD kPersonStart = 10000;

class PersonTest : public logictest::LogicTest {
 protected:
  // Builds every picture set a person or bubble can ask for: five frames for each person and blink
  // set, and two for each bubble, at their own sizes.
  void SetUp() override {
    PersonLogics_Register();
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    for (const char* sSet : {"GAME_PEOPLE_RUSH01", "GAME_PEOPLE_RUSH01_BLINKS", "GAME_PEOPLE_WORKER",
                             "GAME_PEOPLE_WORKER_BLINKS", "GAME_PEOPLE_AGENT", "GAME_PEOPLE_AGENT_BLINKS"})
      MakeSet(sSet, {0, 1, 2, 3, 4}, 40, 52);
    MakeSet("GAME_BAR_OPP_BUBBLES_SMALL", {0, 1}, 256, 96);
    MakeSet("GAME_BAR_OPP_BUBBLES_LARGE", {0, 1}, 408, 172);
    MakeSet("GAME_BAR_OPP_BUBBLES_WORKER", {0, 1}, 358, 114);
    MakeSet("GLOBE_BUBBLE", {0, 1}, 436, 104);
    // Terminated before adding, so the assertion that exactly one group was added holds whatever
    // an earlier test left behind.
    g_TalkMgr.Term();
    ASSERT_EQ(g_TalkMgr.AddGroupFromText("General", kTalk, int(strlen(kTalk))), 1);
    PersonLogics_SetCues(&kRecordedCues);
    s_Cues.clear();
    g_bRawLeftClick = false;
    g_dwGameTime = kPersonStart;
  }
  // The person is terminated while the secondary trov holding its sprites still exists; the cues
  // are dropped only after the logics are unregistered.
  void TearDown() override {
    m_Person.Term();
    g_Trov.TermSecondary();
    LogicTest::TearDown();
    PersonLogics_Unregister();
    g_TalkMgr.Term();
    PersonLogics_SetCues(nullptr);
    g_bRawLeftClick = false;
  }
  // One frame as the play screen runs it: the person, then the sprites.
  void Step(DWORD ms = 25) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    m_Person.Update();
    g_Trov.GetDynamicMgr()->Update(0);
    g_bRawLeftClick = false;
  }
  // Steps of 25 ms with a shorter last one so the clock lands on until exactly, e.g. 10000 to
  // 10060 runs 25, 25, 10; nothing runs if the clock is already there.
  void StepTo(DWORD until) {
    while (g_dwGameTime < until) Step(std::min<DWORD>(25, until - g_dwGameTime));
  }
  CSprite* Sprite(DWORD id) { return g_Trov.GetDynamicMgr()->GetSpriteFromID(id); }
  CSprite* Body() { return Sprite(m_Person.GetPersonSpriteID()); }
  CSprite* Bubble() { return Sprite(m_Person.GetBubbleSpriteID()); }
  CSprite* Blink() { return Sprite(m_Person.GetBlinkSpriteID()); }
  static bool Visible(CSprite* p) { return p && !p->IsDrawFlagSet(VISUAL_HIDDEN); }
  // Opaque: shown without blending, or blended at transparency 0.
  static bool Opaque(CSprite* p) { return Visible(p) && (!p->IsDrawFlagSet(VISUAL_ALPHA) || p->GetAlphaValue() == 0); }

  CPerson m_Person;
};

// Two people with different silences before they leave: 1000 ms for person 1 and 300 ms for the
// worker.
TEST_F(PersonTest, ComesOnAfterTheDelayBubbleFollowsAndLeavesAfterSilence) {
  struct Case {
    int nNumber;
    const char* sTopic;
    DWORD dwLeaveAfter;
  } cases[] = {{1, "Short", 1000}, {PERSON_WORKER, "Worker_Short", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nNumber);
    g_dwGameTime = kPersonStart;
    s_Cues.clear();
    ASSERT_EQ(m_Person.Init(c.nNumber, true), 1);
    Step();
    ASSERT_EQ(m_Person.StartTalking(c.sTopic, 500, false), 1);
    // With a delay of 500 the person appears at now + 500, the line starts 400 ms later at now +
    // 900 and stops 4500 ms after that.
    const DWORD dwNow = g_dwGameTime;
    EXPECT_EQ(m_Person.GetAppearTime(), dwNow + 500);
    EXPECT_EQ(m_Person.GetTalkStartTime(), dwNow + 900);
    const DWORD dwStop = m_Person.GetTalkStopTime();
    EXPECT_EQ(dwStop, dwNow + 900 + 4500);
    EXPECT_EQ(m_Person.GetNumTalksStarted(), 1);

    StepTo(dwNow + 475);
    EXPECT_FALSE(m_Person.IsAppear());
    EXPECT_FALSE(Visible(Body()));
    Step();  // now + 500: on screen; its sprite shows from the next frame
    EXPECT_TRUE(m_Person.IsAppear());
    Step();
    EXPECT_TRUE(Opaque(Body()));
    EXPECT_EQ(s_Cues, std::vector<std::string>{"appear"});
    EXPECT_FALSE(Visible(Bubble()));

    // The bubble fades in over 250 ms from the line's start.
    StepTo(dwNow + 875);
    EXPECT_FALSE(Visible(Bubble()));
    EXPECT_FALSE(m_Person.IsReallyTalking());
    Step();  // + 900
    EXPECT_TRUE(m_Person.IsReallyTalking());
    EXPECT_TRUE(Visible(Bubble()));
    // At the line's first frame the bubble is fully transparent; 125 ms into the 250 ms fade it is
    // half, 127, and by 250 ms opaque.
    EXPECT_EQ(Bubble()->GetAlphaValue(), 255);
    StepTo(dwNow + 1025);
    EXPECT_NEAR(Bubble()->GetAlphaValue(), 127, 2);
    StepTo(dwNow + 1150);
    EXPECT_TRUE(Opaque(Bubble()));
    const PersonBubbleInfo* pInfo = Person_GetBubbleInfo(m_Person.GetTalkBubbleSize());
    EXPECT_EQ(Bubble()->GetX(), pInfo->x);
    EXPECT_EQ(Bubble()->GetY(), pInfo->y);
    EXPECT_EQ(m_Person.GetMood(), c.nNumber == 1 ? 2 : 0);  // the topic's mood
    EXPECT_EQ(Body()->GetImageIndex(), m_Person.GetMood());

    // It fades out over 400 ms from 300 ms before the stop time; the line
    // ends once the fade is over.
    StepTo(dwStop - 325);
    EXPECT_TRUE(Opaque(Bubble()));
    // Fade-out starts at stop - 300 at 0 and reaches 127 200 ms into its 400 ms, at stop - 100;
    // the bubble is gone at stop + 100.
    Step();  // stop - 300
    EXPECT_EQ(Bubble()->GetAlphaValue(), 0);
    StepTo(dwStop - 100);
    EXPECT_NEAR(Bubble()->GetAlphaValue(), 127, 2);
    StepTo(dwStop + 75);
    EXPECT_TRUE(m_Person.IsTalking());
    EXPECT_TRUE(Visible(Bubble()));
    StepTo(dwStop + 100);
    EXPECT_FALSE(Visible(Bubble()));
    Step();
    ASSERT_FALSE(m_Person.IsTalking());
    const DWORD dwEnd = g_dwGameTime;

    // The person leaves only once dwLeaveAfter has passed since the frame the line ended; its body
    // is hidden within 250 ms.
    StepTo(dwEnd + c.dwLeaveAfter);
    EXPECT_TRUE(m_Person.IsAppear());
    Step();
    EXPECT_FALSE(m_Person.IsAppear());
    StepTo(g_dwGameTime + 250);
    EXPECT_FALSE(Visible(Body()));
    EXPECT_EQ(s_Cues, (std::vector<std::string>{"appear", "bubble", "bubbleleave", "leave"}));
    // The extra Step lets the sprite manager act on the terminated person before the next case
    // calls Init again.
    m_Person.Term();
    Step();
  }
}

// With the person always on screen no appear time is set, and a delay of 0 starts the line on the
// current time.
TEST_F(PersonTest, AlwaysOnScreenShowsTheBubbleAtTheDelayAndNeverLeaves) {
  ASSERT_EQ(m_Person.Init(1, true), 1);
  m_Person.SetAlwaysAppear();
  ASSERT_EQ(m_Person.StartTalking("Short", 0, false), 1);
  EXPECT_EQ(m_Person.GetTalkStartTime(), kPersonStart);
  EXPECT_EQ(m_Person.GetAppearTime(), 0u);
  Step();
  EXPECT_TRUE(m_Person.IsAppear());
  StepTo(kPersonStart + 20000);
  EXPECT_FALSE(m_Person.IsTalking());
  EXPECT_TRUE(m_Person.IsAppear());
  EXPECT_TRUE(Visible(Body()));
}

// Runs 30 s; a change in the talk start time marks a new line, and the bubble is counted on each
// frame it turns visible.
TEST_F(PersonTest, ChainedLinesFollow650MsApartUntilTheTopicIsUsedUp) {
  ASSERT_EQ(m_Person.Init(1, true), 1);
  ASSERT_EQ(m_Person.StartTalking("Chain", 0, false), 1);
  std::vector<std::string> lines{m_Person.GetCurrentItem().GetString()};
  std::vector<DWORD> gaps;
  int nBubbleShows = 0;
  bool bWasVisible = false, bWasTalking = true;
  DWORD dwEnded = 0;
  while (g_dwGameTime < kPersonStart + 30000) {
    const DWORD dwStartBefore = m_Person.GetTalkStartTime();
    Step();
    if (m_Person.GetTalkStartTime() != dwStartBefore) {
      lines.push_back(m_Person.GetCurrentItem().GetString());
      // The next line is scheduled ahead of the frame that picked it, so this difference is the
      // gap, 650 ms each time.
      gaps.push_back(m_Person.GetTalkStartTime() - g_dwGameTime);
    }
    if (Visible(Bubble()) && !bWasVisible) nBubbleShows++;
    bWasVisible = Visible(Bubble());
    if (bWasTalking && !m_Person.IsTalking()) dwEnded = g_dwGameTime;
    bWasTalking = m_Person.IsTalking();
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(gaps, (std::vector<DWORD>{650, 650}));
  EXPECT_EQ(nBubbleShows, 3);
  EXPECT_GT(dwEnded, 0u);
  EXPECT_EQ(m_Person.GetNumTalksStarted(), 3);
  // With all three lines used the topic is refused, as is an unknown topic.
  EXPECT_EQ(m_Person.StartTalking("Chain", 0, false), 0);
  EXPECT_EQ(m_Person.StartTalking("NoSuchTopic", 0, false), 0);
}

// The click lands on the frame that ends dwClickAt ms into the line; 1500 is too early, 2500 is
// late enough, and a stay line ignores both.
TEST_F(PersonTest, AClickAfterTwoSecondsEndsTheLineButNeverAStayLine) {
  struct Case {
    const char* sWhat;
    DWORD dwClickAt;  // ms into the line
    bool bStay;
    bool bEnds;
  } cases[] = {{"early click", 1500, false, false}, {"late click", 2500, false, true}, {"stay line", 2500, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    g_dwGameTime = kPersonStart;
    ASSERT_EQ(m_Person.Init(1, true), 1);
    m_Person.SetAlwaysAppear();
    ASSERT_EQ(m_Person.StartTalking("Long", 0, c.bStay), 1);
    EXPECT_EQ(m_Person.IsNoStopTalking(), c.bStay);
    const DWORD dwStop = m_Person.GetTalkStopTime();
    // Stops 25 ms short so that the clicking Step ends exactly at dwClickAt.
    StepTo(kPersonStart + c.dwClickAt - 25);
    g_bRawLeftClick = true;
    Step();
    if (!c.bEnds) {
      EXPECT_EQ(m_Person.GetTalkStopTime(), dwStop);
      StepTo(g_dwGameTime + 1000);
      EXPECT_TRUE(Opaque(Bubble()));
      EXPECT_TRUE(m_Person.IsTalking());
    } else {
      const DWORD dwClick = g_dwGameTime;
      // The stop time moves to 250 ms after the click, yet the line still lasts to the end of the
      // 400 ms fade: talking at click + 375, over at click + 425.
      EXPECT_EQ(m_Person.GetTalkStopTime(), dwClick + 250);
      // The bubble fades out at once, over 400 ms; then the line is over.
      EXPECT_EQ(Bubble()->GetAlphaValue(), 0);
      EXPECT_TRUE(Bubble()->IsDrawFlagSet(VISUAL_ALPHA));
      StepTo(dwClick + 200);
      EXPECT_NEAR(Bubble()->GetAlphaValue(), 127, 2);
      StepTo(dwClick + 375);
      EXPECT_TRUE(m_Person.IsTalking());
      StepTo(dwClick + 425);
      EXPECT_FALSE(m_Person.IsTalking());
      EXPECT_FALSE(Visible(Bubble()));
    }
    m_Person.Term();
    Step();
  }
}

// EndTalking with 100 ms left keeps the stop time; EndTalkingDelay(500) at kPersonStart + 1000
// gives 1000 + 500 + 250 = 1750, the same 250 a click adds.
TEST_F(PersonTest, EndTalkingNeverLengthensALine) {
  ASSERT_EQ(m_Person.Init(1, false), 1);
  m_Person.SetAlwaysAppear();
  ASSERT_EQ(m_Person.StartTalking("Short", 0, false), 1);
  const DWORD dwStop = m_Person.GetTalkStopTime();
  g_dwGameTime = dwStop - 100;
  m_Person.EndTalking();
  EXPECT_EQ(m_Person.GetTalkStopTime(), dwStop);
  m_Person.EndTalkingDelay(0);
  EXPECT_EQ(m_Person.GetTalkStopTime(), dwStop);
  g_dwGameTime = kPersonStart + 1000;
  m_Person.EndTalkingDelay(500);
  EXPECT_EQ(m_Person.GetTalkStopTime(), kPersonStart + 1750);
  // Refused while talking.
  EXPECT_EQ(m_Person.StartTalking("Chain", 0, false), 0);
  m_Person.StopTalking();
  EXPECT_FALSE(m_Person.IsTalking());
}

// The guide is hidden on its first frame and shown at 960, 66 on its second; after its line it is
// neither talking nor appearing, yet its body stays opaque.
TEST_F(PersonTest, TheGlobeGuideShowsFromItsSecondFrameAndStays) {
  ASSERT_EQ(m_Person.Init(PERSON_GLOBER, true), 1);
  Step();
  EXPECT_FALSE(Visible(Body()));
  Step();
  EXPECT_TRUE(Visible(Body()));
  EXPECT_EQ(Body()->GetX(), 960);
  EXPECT_EQ(Body()->GetY(), 66);
  ASSERT_EQ(m_Person.StartTalking("Guide", 0, false), 1);
  StepTo(kPersonStart + 15000);
  EXPECT_FALSE(m_Person.IsTalking());
  EXPECT_FALSE(m_Person.IsAppear());
  EXPECT_TRUE(Opaque(Body()));
  EXPECT_EQ(m_Person.GetTalkBubbleSize(), TALK_BUBBLE_GLOBER);
  EXPECT_EQ(m_Person.GetTalkFontColor(), 1);
}

TEST_F(PersonTest, EyesBlinkBrieflyWhileShownAndPartsGoWithTheirPerson) {
  ASSERT_EQ(m_Person.Init(1, true), 1);
  m_Person.SetAlwaysAppear();
  ASSERT_EQ(m_Person.StartTalking("Long", 0, true), 1);
  int nBlinks = 0;
  DWORD dwClosed = 0, dwLongest = 0;
  // dwClosed counts the length of the current run of visible blink frames; a blink is counted when
  // a run begins, and runs must stay within 150 ms.
  for (int i = 0; i < 400; i++) {  // 10 s
    Step();
    if (Visible(Blink())) {
      if (dwClosed == 0) nBlinks++;
      dwClosed += 25;
      dwLongest = std::max(dwLongest, dwClosed);
      EXPECT_EQ(Blink()->GetImageIndex(), m_Person.GetMood());
    } else {
      dwClosed = 0;
    }
  }
  EXPECT_GE(nBlinks, 3);
  EXPECT_LE(nBlinks, 7);
  EXPECT_LE(dwLongest, 150u);

  // The parts leave with their person sprite: the bubble in the next
  // frame, the eyes once their pause between blinks is over.
  Utils_RemoveSpriteID(m_Person.GetPersonSpriteID(), true);
  EXPECT_NE(Bubble(), nullptr);
  Step();
  Step();
  EXPECT_EQ(Bubble(), nullptr);
  StepTo(g_dwGameTime + 3600);
  EXPECT_EQ(Blink(), nullptr);
}

TEST_F(PersonTest, TheRecordIs643BytesAtItsPlacesAndBadOnesAreRefused) {
  ASSERT_EQ(m_Person.Init(PERSON_WORKER, true), 1);
  ASSERT_EQ(m_Person.StartTalking("Worker_Short", 100, false), 1);
  StepTo(kPersonStart + 1000);
  std::vector<BYTE> record(PERSON_SAVE_SIZE + 8, 0xAA);
  // A buffer one byte short of PERSON_SAVE_SIZE is refused; with room, Save returns the end of the
  // record and leaves the guard byte after it at 0xAA.
  EXPECT_EQ(m_Person.Save(record.data(), record.data() + PERSON_SAVE_SIZE - 1), nullptr);
  ASSERT_EQ(m_Person.Save(record.data(), record.data() + record.size()), record.data() + PERSON_SAVE_SIZE);
  EXPECT_EQ(record[PERSON_SAVE_SIZE], 0xAA);
  // Reads a little-endian 32-bit int at the given byte offset.
  auto Int = [&](size_t at) { return int32_t(record[at] | record[at + 1] << 8 | record[at + 2] << 16 | record[at + 3] << 24); };
  EXPECT_EQ(Int(0), PERSON_WORKER);
  EXPECT_EQ(Int(16), 1);  // lines started
  EXPECT_EQ(Int(20), 1);  // talking
  EXPECT_EQ(DWORD(Int(24)), kPersonStart + 500);
  EXPECT_EQ(DWORD(Int(28)), kPersonStart + 5000);
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[36]), "Worker_Short");
  EXPECT_EQ(Int(101), TALK_BUBBLE_WORKER);
  EXPECT_EQ(Int(109), 1);  // on screen
  EXPECT_EQ(Int(121), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[125]), "Hard hats on!");

  // Restored: the same line carries on to its end with new sprites.
  CPerson back;
  // The bubble field is zeroed, yet the worker's bubble comes back on load.
  record[101] = 0;  // the foreman's bubble is forced back
  ASSERT_EQ(back.Load(record.data(), record.data() + PERSON_SAVE_SIZE), record.data() + PERSON_SAVE_SIZE);
  EXPECT_EQ(back.GetTalkBubbleSize(), TALK_BUBBLE_WORKER);
  EXPECT_EQ(back.GetTalkStopTime(), kPersonStart + 5000);
  EXPECT_STREQ(back.GetCurrentItem().GetString(), "Hard hats on!");
  EXPECT_EQ(Utils_GetNumSpritesWithID(m_Person.GetPersonSpriteID()), 1);

  // Bad records change nothing.
  struct Case {
    const char* sWhat;
    size_t nAt;
    BYTE nValue;
    size_t nSize;
  } cases[] = {{"mood 9", 4, 9, PERSON_SAVE_SIZE},
               {"topic mood -1", 35, 0xFF, PERSON_SAVE_SIZE},
               {"bubble 7 for a mayor", 101, 7, PERSON_SAVE_SIZE},
               {"cut short", 0, PERSON_WORKER, PERSON_SAVE_SIZE - 1}};
  // Each case copies the good record, makes it person 1, then spoils one byte or the length; Load
  // must fail and leave the worker loaded before.
  for (const Case& c : cases) {
    std::vector<BYTE> bad(record.begin(), record.begin() + PERSON_SAVE_SIZE);
    bad[0] = 1;
    bad[c.nAt] = c.nValue;
    EXPECT_EQ(back.Load(bad.data(), bad.data() + c.nSize), nullptr) << c.sWhat;
    EXPECT_EQ(back.GetID(), PERSON_WORKER) << c.sWhat;
  }
  // A topic name without its NUL is ended within its field.
  memset(&record[36], 'x', 65);
  ASSERT_NE(back.Load(record.data(), record.data() + PERSON_SAVE_SIZE), nullptr);
  EXPECT_EQ(strlen(back.GetTopicName()), 64u);
  back.Term();
}

// Without the small bubble set StartTalking answers 0 and counts no line, yet IsTalking is true
// and the line ends within 6 s.
TEST_F(PersonTest, WithoutItsBubblePicturesALineStillRunsItsCourse) {
  m_Trov.GetImageMgr()->RemoveImageSet("GAME_BAR_OPP_BUBBLES_SMALL");
  ASSERT_EQ(m_Person.Init(1, true), 1);
  EXPECT_EQ(m_Person.StartTalking("Short", 0, false), 0);
  EXPECT_TRUE(m_Person.IsTalking());
  EXPECT_EQ(m_Person.GetNumTalksStarted(), 0);
  StepTo(kPersonStart + 6000);
  EXPECT_FALSE(m_Person.IsTalking());
  EXPECT_FALSE(Visible(Bubble()));
}

// Person numbers 0 and 11 are refused and leave the ID at 0; an unknown ID's picture folder falls
// back to RUSH01; moods 0 to 4 are taken, 5 and -1 refused.
TEST_F(PersonTest, NumbersAndMoodsOutsideTheirRangesAreRefused) {
  EXPECT_EQ(m_Person.Init(0, false), 0);
  EXPECT_EQ(m_Person.Init(11, false), 0);
  EXPECT_EQ(m_Person.GetID(), 0);
  ASSERT_EQ(m_Person.Init(8, false), 1);
  EXPECT_STREQ(m_Person.GetImageSetDirString(), "GAME_PEOPLE_DANNER08");
  EXPECT_STREQ(CPerson::GetImageSetDirStringForID(42), "GAME_PEOPLE_RUSH01");
  EXPECT_EQ(m_Person.SetMood(4), 1);
  EXPECT_EQ(m_Person.GetMoodTime(), 0u);
  EXPECT_EQ(m_Person.SetMood(5), 0);
  EXPECT_EQ(m_Person.SetMood(-1), 0);
  EXPECT_EQ(m_Person.GetMood(), 4);
}

}  // namespace
