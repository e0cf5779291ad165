/*
 * Tests CZepClicks, which maps clickable spots to addresses. Spots are added by rectangle or by
 * control ID, found with SetCursor, reached through OnMessage, and opened with LaunchSpotURL. The
 * fixture swaps the opener for RecordingOpener, so each open is logged in g_opened and returns
 * g_bOpenerResult. Control-tied spots get their bounds from TestBounds and their text from a
 * dialog built by RegisterDialogLayout and driven by Dialog_SetTestDriver. TearDown resets both
 * hooks so they do not carry into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lib/clicks/ZepClicks.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"

namespace {

// Each address handed to the opener, in call order; a null address is logged as "(null)".
std::vector<std::string> g_opened;
BOOL g_bOpenerResult = TRUE;

BOOL RecordingOpener(LPCSTR pszURL) {
  g_opened.push_back(pszURL ? pszURL : "(null)");
  return g_bOpenerResult;
}

RECT Rect(int l, int t, int r, int b) {
  RECT rc;
  SetRect(&rc, l, t, r, b);
  return rc;
}

// MAKELONG puts x in the low word and y in the high word, so y = -1 arrives as 0xFFFF and must be
// read back as signed.
LPARAM Point(int x, int y) { return static_cast<LPARAM>(MAKELONG(x, y)); }

class ZepClicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
    g_opened.clear();
    g_bOpenerResult = TRUE;
    // Init with every argument null is expected to succeed before the opener is swapped in.
    ASSERT_TRUE(m_Clicks.Init(nullptr, nullptr, nullptr, nullptr));
    m_Clicks.SetOpener(RecordingOpener);
  }
  void TearDown() override {
    // Both hooks are global, so leaving them set would change how dialogs run and how spots find
    // their bounds in later tests.
    Dialog_SetTestDriver(nullptr);
    CZepClicks::SetControlBoundsFunc(nullptr);
  }
  CZepClicks m_Clicks;
};

TEST_F(ZepClicksTest, ThirtyThirdSpotIsRefusedAndChangesNothing) {
  // Spot i covers x from i*10 to i*10+9, so x = 315 lies in spot 31 (310..319) and x = 1005 lies
  // in none.
  for (int i = 0; i < 32; ++i) {
    ASSERT_TRUE(m_Clicks.AddSpot(Rect(i * 10, 0, i * 10 + 9, 9), "http://a.example/", 0)) << i;
  }
  EXPECT_FALSE(m_Clicks.AddSpot(Rect(1000, 0, 1010, 10), "http://b.example/", 0));
  EXPECT_FALSE(m_Clicks.AddSpot(7, "http://c.example/"));
  EXPECT_EQ(m_Clicks.GetNumSpots(), 32);
  EXPECT_EQ(m_Clicks.SetCursor(1005, 5, 0), -1);
  EXPECT_EQ(m_Clicks.SetCursor(315, 5, 0), 31);
}

TEST_F(ZepClicksTest, EdgesAreInsideAndOverlapsGoToTheFirst) {
  ASSERT_TRUE(m_Clicks.AddSpot(Rect(10, 20, 30, 40), "http://first.example/", 0));
  ASSERT_TRUE(m_Clicks.AddSpot(Rect(25, 35, 60, 80), "http://second.example/", 0));
  struct Case {
    int x, y, nSpot;
  } cases[] = {
      {10, 20, 0},  {30, 40, 0},  {30, 20, 0}, {10, 40, 0},  // all four corners
      {9, 20, -1},  {31, 25, -1}, {15, 41, -1},             // just outside
      {27, 37, 0},                                          // overlap: first added
      {60, 80, 1},  {31, 41, 1},  {61, 80, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_Clicks.SetCursor(c.x, c.y, 0), c.nSpot) << c.x << "," << c.y;
  }
  // An unplaced spot (no dialog yet) holds no point at all.
  ASSERT_TRUE(m_Clicks.AddSpot(5, "http://later.example/"));
  // Control 5 has no dialog to be placed in, so its spot must match no point, even a far-off one.
  EXPECT_EQ(m_Clicks.SetCursor(-9999, 0, 0), -1);
}

TEST_F(ZepClicksTest, MouseMessagesSetCursorAndReleaseOpensTheSpot) {
  ASSERT_TRUE(m_Clicks.AddSpot(Rect(100, 100, 200, 150), "http://games.example/more", 0));
  ASSERT_TRUE(m_Clicks.AddSpot(Rect(0, 0, 50, 50), "mailto:help@example.com", 0));

  EXPECT_TRUE(m_Clicks.OnMessage(WM_MOUSEMOVE, 0, Point(150, 120)));
  EXPECT_EQ(m_Clicks.GetCursorKind(), CZepClicks::CURSOR_HAND);
  // A wParam of 1 means the left button is held, which turns the hand into the pressed cursor.
  EXPECT_TRUE(m_Clicks.OnMessage(WM_MOUSEMOVE, 1, Point(150, 120)));  // button held
  EXPECT_EQ(m_Clicks.GetCursorKind(), CZepClicks::CURSOR_PRESSED);
  EXPECT_TRUE(m_Clicks.OnMessage(WM_LBUTTONDOWN, 1, Point(150, 120)));
  EXPECT_TRUE(g_opened.empty());  // pressing opens nothing
  // (200,150) is the first spot's bottom-right corner, still inside, so the release opens that
  // spot's address.
  EXPECT_TRUE(m_Clicks.OnMessage(WM_LBUTTONUP, 0, Point(200, 150)));
  EXPECT_EQ(g_opened, std::vector<std::string>{"http://games.example/more"});
  EXPECT_EQ(m_Clicks.GetCursorKind(), CZepClicks::CURSOR_HAND);

  // Release outside every spot: arrow, nothing opened.
  EXPECT_TRUE(m_Clicks.OnMessage(WM_LBUTTONUP, 0, Point(201, 150)));
  EXPECT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(m_Clicks.GetCursorKind(), CZepClicks::CURSOR_ARROW);

  // y is the signed high word: (10, -1) is above the second spot.
  EXPECT_TRUE(m_Clicks.OnMessage(WM_LBUTTONUP, 0, Point(10, -1)));
  EXPECT_EQ(g_opened.size(), 1u);

  // A message that is not a mouse message returns false and opens nothing.
  EXPECT_FALSE(m_Clicks.OnMessage(WM_KEYDOWN, 0, Point(10, 10)));
  EXPECT_EQ(g_opened.size(), 1u);
}

TEST_F(ZepClicksTest, LaunchSpotURLChecksTheIndexAndReportsFailure) {
  ASSERT_TRUE(m_Clicks.AddSpot(Rect(0, 0, 9, 9), "https://survey.example/", 0));
  EXPECT_FALSE(m_Clicks.LaunchSpotURL(1, "Caption", "Message"));
  EXPECT_FALSE(m_Clicks.LaunchSpotURL(-1, "Caption", "Message"));
  EXPECT_TRUE(g_opened.empty());
  EXPECT_TRUE(m_Clicks.LaunchSpotURL(0, "Caption", "Message"));
  EXPECT_EQ(g_opened, std::vector<std::string>{"https://survey.example/"});

  // With the opener failing, LaunchSpotURL shows exactly one exclamation box with the caption and
  // text it was given.
  g_bOpenerResult = FALSE;
  const int nBoxes = MessageBox_GetLast().nCount;
  EXPECT_FALSE(m_Clicks.LaunchSpotURL(0, "No browser", "Could not open the page."));
  EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);
  EXPECT_EQ(MessageBox_GetLast().sCaption, "No browser");
  EXPECT_EQ(MessageBox_GetLast().sText, "Could not open the page.");
  EXPECT_EQ(MessageBox_GetLast().uFlags, static_cast<UINT>(MB_ICONEXCLAMATION));
  // A failing release shows no box.
  m_Clicks.OnLButtonUp(5, 5, 0);
  // OnLButtonUp passes no caption or text, so its failed open adds no box.
  EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);
}

TEST_F(ZepClicksTest, DefaultOpenerRefusesOtherSchemes) {
  // With no opener set, the default is used, and it must refuse a file: address.
  m_Clicks.SetOpener(nullptr);  // LaunchURL
  ASSERT_TRUE(m_Clicks.AddSpot(Rect(0, 0, 9, 9), "file:///etc/passwd", 0));
  EXPECT_FALSE(m_Clicks.LaunchSpotURL(0, "c", "m"));
}

// Control-tied spots, placed when the dialog opens.
CZepClicks* g_pClicks = nullptr;
BOOL g_bInitResult = FALSE;

// Places control nID at (nID,nID)-(nID+10,nID+10) if the dialog has it: control 100 covers
// 100..110, control 200 covers 200..210, and button 1 covers 1..11.
BOOL TestBounds(HWND hDlg, int nID, RECT* pRect) {
  if (!GetDlgItem(hDlg, nID)) return FALSE;
  SetRect(pRect, nID, nID, nID + 10, nID + 10);
  return TRUE;
}

INT_PTR ClickProc(HWND hDlg, UINT nMsg, WPARAM, LPARAM) {
  // OnInitDialog runs on whichever object g_pClicks points to, and its result is kept for the
  // checks after DialogBox returns.
  if (nMsg == WM_INITDIALOG) g_bInitResult = g_pClicks->OnInitDialog(hDlg);
  return 0;
}

const DialogControlDesc kControls[] = {
    {1, kDlgButton, "OK", 0, 0},
    {100, kDlgStatic, "http://from.control/", 0, 0},
    {200, kDlgStatic, "http://other.control/", 0, 0},
};

TEST_F(ZepClicksTest, ControlSpotsTakeBoundsAndTextWhenTheDialogOpens) {
  ASSERT_TRUE(RegisterDialogLayout("CLICKS_TEST", "Links", kControls, 3, 1));
  CZepClicks::SetControlBoundsFunc(TestBounds);
  g_pClicks = &m_Clicks;
  // Control 100 has no address of its own, so it takes the static's text when the dialog opens.
  ASSERT_TRUE(m_Clicks.AddSpot(100));                          // text taken at open
  ASSERT_TRUE(m_Clicks.AddSpot(200, "http://own.address/"));  // keeps its own

  Dialog_SetTestDriver([this](HWND hDlg) {
    EXPECT_EQ(m_Clicks.GetDialog(), hDlg);
    // Added after the dialog opened: placed at once.
    EXPECT_TRUE(m_Clicks.AddSpot(1, "http://button.example/"));
    // The dialog has no control 999, so TestBounds fails and the spot is refused, leaving three.
    EXPECT_FALSE(m_Clicks.AddSpot(999, "http://missing.example/"));
    EXPECT_EQ(m_Clicks.GetNumSpots(), 3);
    // These points fall in the spots of controls 100, 200 and 1, in that order, which gives the
    // order expected in g_opened.
    m_Clicks.OnLButtonUp(110, 110, 0);
    m_Clicks.OnLButtonUp(205, 200, 0);
    m_Clicks.OnLButtonUp(11, 1, 0);
    // Clicking OK ends the dialog so that DialogBox returns.
    Dialog_Click(hDlg, 1);
  });
  DialogBox(nullptr, "CLICKS_TEST", nullptr, ClickProc);
  EXPECT_TRUE(g_bInitResult);
  EXPECT_EQ(g_opened, (std::vector<std::string>{"http://from.control/", "http://own.address/",
                                                "http://button.example/"}));

  // A spot naming a control the dialog lacks makes OnInitDialog fail.
  CZepClicks other;
  other.Init(nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(other.AddSpot(555, "http://x.example/"));
  g_pClicks = &other;
  Dialog_SetTestDriver([](HWND hDlg) { Dialog_Click(hDlg, 1); });
  DialogBox(nullptr, "CLICKS_TEST", nullptr, ClickProc);
  EXPECT_FALSE(g_bInitResult);
  // The spot naming control 555 was never placed, so it stays invalid.
  EXPECT_FALSE(other.GetSpot(0)->IsValid());
}

TEST(ZepClickSpotTest, AddressKeepsAtMost127Characters) {
  CZepClickSpot spot;
  EXPECT_FALSE(spot.IsValid());
  // The address is 307 characters long; only the first 127 are kept.
  const std::string sLong = "http://" + std::string(300, 'a');
  spot.Init(Rect(0, 0, 1, 1), sLong.c_str(), 3);
  EXPECT_EQ(std::string(spot.GetURL()), sLong.substr(0, 127));
  EXPECT_EQ(spot.GetControlID(), 3);
  spot.Clear();
  // A cleared spot holds no point and no address.
  EXPECT_FALSE(spot.IsPointInSpot(-9999, 0));
  EXPECT_STREQ(spot.GetURL(), "");
}

}  // namespace
