// Every box the game opens, drawn by the real game on its window with the
// longest texts it is given: its buttons, check boxes, sliders (the knob at
// either end of its track), typing fields and the texts it draws stand
// clear of one another, with the panel showing between them; the buttons
// of its row are one width; and typed text keeps a margin inside its
// field.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/BaseState.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/screens/AddEmailState.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/MenuState.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/ModeState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/QuitState.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/UserListState.h"
#include "game/screens/UserNameState.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/WindowShot.h"

namespace {
namespace boxlayout {

typedef gwtest::WindowShot Shot;
using gwtest::GameWindow;

// Panel that must show between two parts, in pixels.
const int kPartGap = 3;

// One thing a box draws: where its ink lies on the screen (right and
// bottom outside), and which control or field it belongs to.
struct Part {
  std::string sName;
  RECT rc;
  int nOwner;
};

std::string Describe(const RECT& rc) {
  std::ostringstream s;
  s << "(" << rc.left << "," << rc.top << ")-(" << rc.right << "," << rc.bottom << ")";
  return s.str();
}

// Pixels of panel between two rectangles (negative: they overlap).
int Gap(const RECT& a, const RECT& b) {
  return std::max(std::max(b.left - a.right, a.left - b.right), std::max(b.top - a.bottom, a.top - b.bottom));
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Where frame nFrame of a set, drawn centred on (cx, cy) as the box's
// controls are, puts its ink (alpha of at least half); false when the
// frame is missing or empty.
bool InkAt(CImageSet* pSet, int nFrame, int cx, int cy, RECT* pInk) {
  CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
  CDirectSurf* pSurf = pImage ? pImage->GetSurface() : nullptr;
  if (!pSurf) return false;
  const int w = pSurf->GetWidth(), h = pSurf->GetHeight();
  BYTE* p = pSurf->LockBytes(nullptr);
  if (!p) return false;
  RECT rc = {w, h, 0, 0};
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (p[pSurf->GetIndex(x, y) + 3] >= 128) {
        rc.left = std::min<LONG>(rc.left, x);
        rc.top = std::min<LONG>(rc.top, y);
        rc.right = std::max<LONG>(rc.right, x + 1);
        rc.bottom = std::max<LONG>(rc.bottom, y + 1);
      }
  pSurf->Unlock();
  if (rc.right <= rc.left) return false;
  const int l = cx - w / 2, t = cy - h / 2;
  *pInk = RECT{l + rc.left, t + rc.top, l + rc.right, t + rc.bottom};
  return true;
}

bool InkOfSetAt(const char* sSet, int nFrame, int cx, int cy, RECT* pInk) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  return InkAt(pImages ? pImages->GetImageSet(sSet) : nullptr, nFrame, cx, cy, pInk);
}

// The controls of the box as they are drawn: a button's or check box's
// picture, a slider's knob over its whole travel.
std::vector<Part> ControlParts(CMessageBoxState& box) {
  std::vector<Part> parts;
  CZepGuiMgr& gui = box.GetGuiMgr();
  int nOwner = 0;
  for (CZepGuiCtrl* pCtrl = gui.GetFirstControl(); pCtrl; pCtrl = gui.GetNextControl()) {
    nOwner++;
    RECT rc;
    if (CMessageBoxSliderCtrl* pSlider = dynamic_cast<CMessageBoxSliderCtrl*>(pCtrl)) {
      const int nValue = pSlider->GetVal();
      pSlider->SetVal(INT_MIN);
      RECT rcLow, rcHigh;
      const bool bLow = InkAt(pSlider->GetImageSet(), 1, pSlider->GetThumbX(), pSlider->GetThumbY(), &rcLow);
      pSlider->SetVal(INT_MAX);
      const bool bHigh = InkAt(pSlider->GetImageSet(), 1, pSlider->GetThumbX(), pSlider->GetThumbY(), &rcHigh);
      pSlider->SetVal(nValue);
      if (!bLow || !bHigh) continue;
      parts.push_back(Part{"slider " + std::to_string(pCtrl->GetID()) + " at y " + std::to_string(pCtrl->GetCenterY()),
                           Union(rcLow, rcHigh), nOwner});
    } else if (CZepGuiTrov32ButtonCtrl* pButton = dynamic_cast<CZepGuiTrov32ButtonCtrl*>(pCtrl)) {
      if (!InkAt(pButton->GetImageSet(), 1, pCtrl->GetCenterX(), pCtrl->GetCenterY(), &rc)) continue;
      parts.push_back(Part{"button " + std::to_string(pButton->GetCommand()), rc, nOwner});
    } else if (CZepGuiTrov32RadioCtrl* pRadio = dynamic_cast<CZepGuiTrov32RadioCtrl*>(pCtrl)) {
      // The picture stands at the left of the control's rectangle (a widened
      // clickable area reaches over its label).
      const RECT rcCtrl = pCtrl->GetRect();
      CImage* pFirst = pRadio->GetImageSet() ? pRadio->GetImageSet()->GetImage(1) : nullptr;
      if (!pFirst) continue;
      const int cx = rcCtrl.left + pFirst->GetWidth() / 2, cy = pCtrl->GetCenterY();
      if (!InkAt(pRadio->GetImageSet(), 1, cx, cy, &rc)) continue;
      parts.push_back(Part{"check box at y " + std::to_string(cy), rc, nOwner});
    }
  }
  return parts;
}

// Light text on a box's dark panel: the white letters the box draws and
// the cream ones of its picture, as rectangles of letters joined into words
// and lines. Pixels inside a part are the part's own; a solid light fill (a
// paper panel, a field's slot) is no text.
bool IsLetter(const gwtest::Rgb& p) {
  const int lo = std::min(p[0], std::min(p[1], p[2])), hi = std::max(p[0], std::max(p[1], p[2]));
  return lo >= 205 && hi - lo <= 45;
}

bool IsWhite(const gwtest::Rgb& p) { return std::min(p[0], std::min(p[1], p[2])) >= 235; }

std::vector<RECT> TextRuns(const Shot& shot, const RECT& rcBox, const std::vector<Part>& parts) {
  const int w = rcBox.right - rcBox.left, h = rcBox.bottom - rcBox.top;
  std::vector<char> ink(size_t(w) * h, 0), near(size_t(w) * h, 0), seen(size_t(w) * h, 0);
  auto inPart = [&](int x, int y) {
    for (const Part& p : parts)
      if (x >= p.rc.left && x < p.rc.right && y >= p.rc.top && y < p.rc.bottom) return true;
    return false;
  };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (IsLetter(shot.At(rcBox.left + x, rcBox.top + y)) && !inPart(rcBox.left + x, rcBox.top + y))
        ink[size_t(y) * w + x] = 1;
  // Letters a few pixels apart belong to one run.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (ink[size_t(y) * w + x])
        for (int dy = -3; dy <= 3; dy++)
          for (int dx = -6; dx <= 6; dx++) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && nx < w && ny >= 0 && ny < h) near[size_t(ny) * w + nx] = 1;
          }
  std::vector<RECT> runs;
  std::vector<int> stack;
  for (int start = 0; start < w * h; start++) {
    if (!near[start] || seen[start]) continue;
    RECT rc = {w, h, 0, 0};
    int nInk = 0;
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      if (ink[i]) {
        nInk++;
        rc = RECT{std::min<LONG>(rc.left, x), std::min<LONG>(rc.top, y), std::max<LONG>(rc.right, x + 1),
                  std::max<LONG>(rc.bottom, y + 1)};
      }
      const int aryNext[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& d : aryNext) {
        const int nx = x + d[0], ny = y + d[1];
        if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
        const int j = ny * w + nx;
        if (near[j] && !seen[j]) {
          seen[j] = 1;
          stack.push_back(j);
        }
      }
    }
    // A stray light pixel of a picture is not a text, nor is a fill.
    const int nArea = (rc.right - rc.left) * (rc.bottom - rc.top);
    if (nInk >= 12 && (nArea < 600 || nInk * 10 < nArea * 7))
      runs.push_back(RECT{rcBox.left + rc.left, rcBox.top + rc.top, rcBox.left + rc.right, rcBox.top + rc.bottom});
  }
  return runs;
}

// The key of the longest of the texts the game shows in its plain boxes.
std::string LongestBoxTextKey() {
  const char* const kKeys[] = {"ERROR_LOADGAME",
                               "ERROR_SAVEGAME",
                               "CANTSAVERIGHTNOW",
                               "ZPS_SAVE_GAME_WARNING_BODY",
                               "ZPS_USER_MGR_FULL",
                               "ZPS_USER_MGR_ONE",
                               "ZPS_TELL_FRIEND_BAD_VALS",
                               "ZPS_TELL_FRIEND_COMM_ERROR",
                               "ZPS_ENDLESS_LOCKED_BODY",
                               "MSG_RESETHOMERECORDSCONFIRMATON",
                               "ZPS_ERROR_CANTLAUNCHWEBLINK",
                               "MSG_QUITCONFIRMATION_PLAY"};
  std::string sKeyOfLongest;
  size_t nLongest = 0;
  for (const char* sKey : kKeys) {
    char s[1024] = "";
    ZepInfoLoadString(sKey, s, sizeof(s), "");
    if (std::strlen(s) > nLongest) {
      nLongest = std::strlen(s);
      sKeyOfLongest = sKey;
    }
  }
  return sKeyOfLongest;
}

struct BoxCase {
  const char* sName;
  std::function<void()> open;
  // The box's own typing fields, where their pictures lie.
  std::function<std::vector<RECT>(CMessageBoxState&)> fields;
  // Buttons in the box's row at its foot.
  int nRowButtons;
};

class BoxLayoutWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  void Close() {
    // Straight back to the title, as the boxes' own closing does, without
    // what their answers would open next.
    if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
    g_StateMgr.PopState();
    for (int i = 0; i < 4; i++) Frame();
  }
  void Type(const std::string& s) {
    for (char c : s) {
      gwtest::InjectText(GameWindow(), std::string(1, c));
      Frame();
    }
    for (int i = 0; i < 3; i++) Frame();
  }
};

std::vector<RECT> NoFields(CMessageBoxState&) { return {}; }

TEST_F(BoxLayoutWindowTest, EveryBoxsPartsStandClearOfOneAnother) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());
  static std::string s_sKey, s_sBody;
  s_sKey = LongestBoxTextKey();
  char sBody[1024] = "";
  ZepInfoLoadString(s_sKey.c_str(), sBody, sizeof(sBody), "");
  s_sBody = sBody;
  ASSERT_GT(s_sBody.size(), 40u) << "the pack's box texts";
  const BoxCase kCases[] = {
      {"question", [] { Boxes_DoZifBox(4242, "GAME_MESSAGEBOXHEADERS_DEFAULT", s_sKey.c_str(), MBCMD_YES, MBCMD_NO); },
       NoFields, 2},
      {"message",
       [] {
         CMessageBoxState::Do(4242, "A Title For The Box", s_sBody.c_str(), MBCMD_OK, MBCMD_CANCEL, 0, 0, false, 16,
                              false);
       },
       NoFields, 2},
      {"options", [] { COptionsState::Do(true); }, NoFields, 2},
      {"name", [] { CUserNameState::Do(true); },
       [](CMessageBoxState& box) { return std::vector<RECT>{dynamic_cast<CUserNameState&>(box).GetFieldRect()}; }, 2},
      {"profiles", [] { CUserListState::Do(true); }, NoFields, 0},
      {"mode", [] { CModeState::Do(true); }, NoFields, 0},
      {"quit", [] { CQuitState::Do(true); }, NoFields, 0},
      {"menu", [] { CMenuState::Do(true); }, NoFields, 0},
      {"no net", [] { CNoNetState::Do(true); }, NoFields, 0},
      {"add e-mail", [] { CAddEmailState::Do(true); },
       [](CMessageBoxState& box) { return std::vector<RECT>{dynamic_cast<CAddEmailState&>(box).GetFieldRect()}; }, 2},
      {"tell a friend", [] { CTellFriendState::Do(true); },
       [](CMessageBoxState& box) {
         CTellFriendState& tell = dynamic_cast<CTellFriendState&>(box);
         std::vector<RECT> rects;
         for (int i = 0; i < CTellFriendState::kNumFields; i++) {
           const POINT c = tell.GetFieldCenter(i);
           RECT rc;
           if (InkOfSetAt("TELLFRIEND_EDIT", tell.GetField(i).IsFocus() ? 2 : 1, c.x, c.y, &rc)) rects.push_back(rc);
         }
         return rects;
       },
       2},
  };
  for (const BoxCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    c.open();
    for (int i = 0; i < 8 && !g_StateMgr.ExistSaveState(); i++) Frame();
    for (int i = 0; i < 4; i++) Frame();
    CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
    ASSERT_NE(nullptr, pBox);
    if (std::strcmp(c.sName, "name") == 0) Type(std::string(CUserNameState::kMaxNameLength, 'W'));

    std::vector<Part> parts = ControlParts(*pBox);
    ASSERT_FALSE(parts.empty());
    int nOwner = 1000;
    for (const RECT& rc : c.fields(*pBox)) parts.push_back(Part{"field", rc, nOwner++});
    const Shot shot = gwtest::CaptureWindow(GameWindow());
    gwtest::KeepShot(shot, (std::string("layout-") + c.sName).c_str());
    const RECT rcBox = pBox->GetBoxRect();

    // Each part whole on the box, and clear of every other.
    for (size_t i = 0; i < parts.size(); i++) {
      const Part& a = parts[i];
      EXPECT_TRUE(a.rc.left >= rcBox.left && a.rc.top >= rcBox.top && a.rc.right <= rcBox.right &&
                  a.rc.bottom <= rcBox.bottom)
          << a.sName << " " << Describe(a.rc) << " on the box " << Describe(rcBox);
      for (size_t j = i + 1; j < parts.size(); j++) {
        const Part& b = parts[j];
        if (a.nOwner == b.nOwner) continue;
        EXPECT_GE(Gap(a.rc, b.rc), kPartGap)
            << a.sName << " " << Describe(a.rc) << " and " << b.sName << " " << Describe(b.rc);
      }
    }
    // The texts it draws keep clear of every part.
    for (const RECT& rcText : TextRuns(shot, rcBox, parts))
      for (const Part& p : parts)
        EXPECT_GE(Gap(rcText, p.rc), kPartGap)
            << "text " << Describe(rcText) << " and " << p.sName << " " << Describe(p.rc);

    // The buttons of the box's row, one width.
    const int yRow = rcBox.bottom - CMessageBoxState::kButtonRowAboveFoot;
    int nRowWidth = 0, nRowButtons = 0;
    for (CZepGuiCtrl* pCtrl = pBox->GetGuiMgr().GetFirstControl(); pCtrl; pCtrl = pBox->GetGuiMgr().GetNextControl()) {
      CZepGuiButtonCtrl* pButton = dynamic_cast<CZepGuiButtonCtrl*>(pCtrl);
      // (A centre is the middle of the button's rectangle, a pixel either way.)
      if (!pButton || std::abs(pCtrl->GetCenterY() - yRow) > 1 ||
          CMessageBoxState::ButtonTypeToButtonIndex(pButton->GetCommand()) == 0)
        continue;
      nRowButtons++;
      const RECT rc = pCtrl->GetRect();
      const int w = rc.right - rc.left;
      if (nRowWidth == 0) nRowWidth = w;
      EXPECT_EQ(nRowWidth, w) << "button " << pButton->GetCommand() << " in the row";
    }
    EXPECT_EQ(c.nRowButtons, nRowButtons) << "buttons in the row";
    Close();
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  }
}

// Text typed in a box's dark field (a new player's name, an e-mail
// address): its letters start well inside the field's left edge and, at
// the longest text, end inside its right edge.
struct TypedCase {
  const char* sName;
  std::function<void()> open;
  std::function<RECT(CMessageBoxState&)> field;
  std::function<CBasicEditCtrl&(CMessageBoxState&)> edit;
  int nMax;
};

TEST_F(BoxLayoutWindowTest, TypedTextKeepsAMarginInsideItsField) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());
  const TypedCase kCases[] = {
      {"name", [] { CUserNameState::Do(true); },
       [](CMessageBoxState& box) { return dynamic_cast<CUserNameState&>(box).GetFieldRect(); },
       [](CMessageBoxState& box) -> CBasicEditCtrl& { return dynamic_cast<CUserNameState&>(box).GetEdit(); },
       CUserNameState::kMaxNameLength},
      {"e-mail", [] { CAddEmailState::Do(true); },
       [](CMessageBoxState& box) { return dynamic_cast<CAddEmailState&>(box).GetFieldRect(); },
       [](CMessageBoxState& box) -> CBasicEditCtrl& { return dynamic_cast<CAddEmailState&>(box).GetEdit(); },
       CAddEmailState::kMaxChars},
  };
  // The well inside the field's rim.
  const int nRim = 4;
  for (const TypedCase& c : kCases) {
    SCOPED_TRACE(c.sName);
    c.open();
    for (int i = 0; i < 8 && !g_StateMgr.ExistSaveState(); i++) Frame();
    for (int i = 0; i < 3; i++) Frame();
    CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
    ASSERT_NE(nullptr, pBox);
    const RECT rcField = c.field(*pBox);
    for (const std::string& sText : {std::string("Wally"), std::string(c.nMax, 'W')}) {
      SCOPED_TRACE(sText);
      while (c.edit(*pBox).GetLength() > 0) {
        gwtest::InjectKey(GameWindow(), SDL_SCANCODE_BACKSPACE, true);
        gwtest::InjectKey(GameWindow(), SDL_SCANCODE_BACKSPACE, false);
        Frame();
      }
      Type(sText);
      ASSERT_EQ(sText, c.edit(*pBox).GetText());
      const Shot shot = gwtest::CaptureWindow(GameWindow());
      gwtest::KeepShot(shot, (std::string("typed-") + c.sName + "-" + std::to_string(sText.size())).c_str());
      // The focused field's letters are white; the paper round the field's
      // corners is cream.
      int nLeft = INT_MAX, nRight = INT_MIN;
      for (int y = rcField.top; y < rcField.bottom; y++)
        for (int x = rcField.left; x < rcField.right; x++)
          if (IsWhite(shot.At(x, y))) {
            nLeft = std::min(nLeft, x);
            nRight = std::max(nRight, x + 1);
          }
      ASSERT_LT(nLeft, nRight) << "the text on the field";
      EXPECT_GE(nLeft - (rcField.left + nRim), 8) << "field from " << rcField.left << ", text from " << nLeft;
      EXPECT_GE(rcField.right - nRim - nRight, 4) << "field to " << rcField.right << ", text to " << nRight;
    }
    Close();
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  }
}

}  // namespace boxlayout
}  // namespace
