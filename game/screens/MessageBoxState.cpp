/*
 * Implements the generic modal message box and the steps its subclasses reuse. A static Do or
 * DoZif call stores the setup in class statics and pushes the box state. Init then picks the frame
 * image and runs Setup, which repaints the suspended screen onto the work page and calls BuildBox.
 * BuildBox runs BuildBoxSetup (screen copy and frame), draws the title or header and the body,
 * then runs BuildBoxFinish (buttons, background copy, first draw, display). A button command pops
 * the state and posts GAMECMD_BOXANSWER with the box id. Finish, run by Term, releases the box,
 * restores the game clock to its opening value and resets the setup statics.
 */
#include "game/screens/MessageBoxState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "lib/font/ZepText.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "platform/Geometry.h"
#include "platform/WinMisc.h"

// Positions in this table are what m_nButton1..4 hold. Position 0 means no button, and
// ButtonTypeToButtonIndex never returns it for a real command.
const int CMessageBoxState::s_aryButtonIDs[kNumButtonTypes] = {
    0,     MBCMD_OK,       MBCMD_CANCEL,  MBCMD_YES,  MBCMD_NO,           MBCMD_NEXT,         MBCMD_BACK,
    MBCMD_MOREGAMES, MBCMD_NOTHANKS, MBCMD_SUBMIT, MBCMD_ONLINESUPPORT, MBCMD_SEND, MBCMD_CONTINUEGAME,
    MBCMD_NEWGAME};
// Parallel to s_aryButtonIDs: the image set of each position's button.
const char CMessageBoxState::s_aryButtonSets[kNumButtonTypes][64] = {
    "",
    "GAME_BUTTONS_OK",
    "GAME_BUTTONS_CANCEL",
    "GAME_BUTTONS_YES",
    "GAME_BUTTONS_NO",
    "GAME_BUTTONS_NEXT",
    "GAME_BUTTONS_BACK",
    "GAME_BUTTONS_MOREGAMES",
    "GAME_BUTTONS_DLGNOTHANKS",
    "GAME_BUTTONS_DLGSUBMIT",
    "GAME_BUTTONS_ONLINESUPPORT",
    "GAME_BUTTONS_SEND",
    "GAME_BUTTONS_CONTINUEGAME",
    "GAME_BUTTONS_NEWGAME"};

// The setup of the next box. Finish resets all of these except m_bDoDarken and m_nButtonPressed,
// so the answer stays readable after the box has closed.
int CMessageBoxState::m_nID = 0;
char CMessageBoxState::m_sTitleText[256] = "";
bool CMessageBoxState::m_bTitleTextIsImageName = false;
char CMessageBoxState::m_sBodyText[1024] = "";
// Position 1 is MBCMD_OK, so an unconfigured box shows a single OK button.
int CMessageBoxState::m_nButton1 = 1;
int CMessageBoxState::m_nButton2 = 0;
int CMessageBoxState::m_nButton3 = 0;
int CMessageBoxState::m_nButton4 = 0;
int CMessageBoxState::m_nBoxID = 1;
int CMessageBoxState::m_nTitleFontSize = 20;
int CMessageBoxState::m_nBodyFontSize = 16;
int CMessageBoxState::m_nTextYAdjust = 0;
int CMessageBoxState::m_nBoxXAdjust = 0;
int CMessageBoxState::m_nBoxYAdjust = 0;
bool CMessageBoxState::m_bDoDarken = false;
int CMessageBoxState::m_nButtonPressed = 0;

namespace {

const char* const kMessageBoxImageSet = "GAME_MESSAGEBOXES";
const char* const kMessageBoxImageFolder = "GAME_IMAGES_MESSAGEBOXES";
const char* const kBoxDefaultHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";
const int kMissingButtonWidth = 108;
// Control flags of the box buttons: light up under the pointer, with the
// hover sound.
const int kBoxButtonFlags = 640;
const int kBoxKeyEnter = 13, kBoxKeySpace = 32, kBoxKeyEscape = 27;

// Null unless the engine exists and reports itself valid; every page helper below goes through
// this.
CPageMgr* BoxPages() { return g_pTrov && g_pTrov->IsValid() ? g_pTrov->GetPageMgr() : nullptr; }

CDirectSurf* BoxBackSurface() {
  CPageMgr* pPages = BoxPages();
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  return pBack ? pBack->GetSurface() : nullptr;
}

CImageSet* BoxFindSet(const char* sName) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  return pImages && sName && sName[0] ? pImages->GetImageSet(sName) : nullptr;
}

// The state the box was pushed over, held by the state manager. The result is null when that state
// is not a CBaseState.
CBaseState* BoxSuspendedState() { return dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState()); }

// Posted, not sent, so the command is handled after the current handler has returned.
void BoxPostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

CMessageBoxState::CMessageBoxState() { CMessageBoxState::Clear(); }

// Clears the shared draw pointer only when it still names this box, so a newer box's pointer is
// left alone.
CMessageBoxState::~CMessageBoxState() {
  if (s_pMBDraw == &m_MBDraw) s_pMBDraw = nullptr;
}

void CMessageBoxState::Clear() {
  m_szBoxImageSet[0] = 0;
  m_nBoxFrame = 0;
  m_nSubState = 0;
  m_dwSubStateTime = 0;
  // Both Enter and Esc answer OK until AddGuiControls finds OK/YES or CANCEL/NO buttons.
  m_nDefaultCmd = MBCMD_OK;
  m_nCancelCmd = MBCMD_OK;
  m_nScreenWidth = m_nScreenHeight = 0;
  m_nBoxWidth = m_nBoxHeight = 0;
  m_nScreenCenterX = m_nScreenCenterY = 0;
  m_nBoxHalfWidth = m_nBoxHalfHeight = 0;
  m_nBoxLeft = m_nBoxTop = 0;
  SetRect(&m_rcBox, 0, 0, 0, 0);
  m_bControlsAdded = false;
  m_dwSavedGameTime = 0;
  CBaseState::Clear();
}

// ---------------------------------------------------------------------------
// Opening

int CMessageBoxState::ButtonTypeToButtonIndex(int nCommand) {
  // The search starts at 1, so command 0 and any unknown command both give 0. For example,
  // MBCMD_CANCEL gives 2.
  for (int i = 1; i < kNumButtonTypes; i++)
    if (s_aryButtonIDs[i] == nCommand) return i;
  return 0;
}

int CMessageBoxState::ButtonIndexToButtonType(int nIndex) {
  return nIndex >= 0 && nIndex < kNumButtonTypes ? s_aryButtonIDs[nIndex] : 0;
}

// Button commands are stored as table positions. A command missing from the table becomes 0, and a
// first button of 0 makes AddGuiControls add no buttons at all.
void CMessageBoxState::StoreSetup(int nID, const char* sTitle, const char* sBody, int nButton1, int nButton2,
                                  int nButton3, int nButton4, bool bTitleIsImage, int nBodyFontSize,
                                  bool bDarken) {
  m_nID = nID;
  m_bTitleTextIsImageName = bTitleIsImage;
  m_nBodyFontSize = nBodyFontSize;
  m_bDoDarken = bDarken;
  // Texts are cut on whole UTF-8 characters.
  Utils_CopyUTF8(m_sTitleText, sTitle ? sTitle : "", sizeof(m_sTitleText));
  // Only a text title is upper-cased, ASCII letters only. An image-name title is kept as given
  // because BuildBox looks it up as an image set name.
  if (!bTitleIsImage)
    for (char* p = m_sTitleText; *p; p++)
      if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
  Utils_CopyUTF8(m_sBodyText, sBody ? sBody : "", sizeof(m_sBodyText));
  m_nButton1 = ButtonTypeToButtonIndex(nButton1);
  m_nButton2 = ButtonTypeToButtonIndex(nButton2);
  m_nButton3 = ButtonTypeToButtonIndex(nButton3);
  m_nButton4 = ButtonTypeToButtonIndex(nButton4);
}

void CMessageBoxState::DoZif(int nID, const char* sTitle, const char* sBodyKey, int nButton1, int nButton2,
                             int nButton3, int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken) {
  // Only one state can be pushed. While one is, the request is dropped and the statics keep their
  // old values.
  if (g_StateMgr.ExistSaveState()) return;
  char sBody[1024] = "";
  if (sBodyKey) ZepInfoLoadString(sBodyKey, sBody, sizeof(sBody), "");
  StoreSetup(nID, sTitle, sBody, nButton1, nButton2, nButton3, nButton4, bTitleIsImage, nBodyFontSize, bDarken);
  g_StateMgr.PushState(GAMESTATE_MESSAGEBOX, 0, nullptr, 0);
}

void CMessageBoxState::Do(int nID, const char* sTitle, const char* sBodyText, int nButton1, int nButton2,
                          int nButton3, int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  StoreSetup(nID, sTitle, sBodyText, nButton1, nButton2, nButton3, nButton4, bTitleIsImage, nBodyFontSize,
             bDarken);
  g_StateMgr.PushState(GAMESTATE_MESSAGEBOX, 0, nullptr, 0);
}

void CMessageBoxState::Do(int nID, const char* sTitle, UINT nBodyStringID, int nButton1, int nButton2,
                          int nButton3, int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  char sBody[1023] = "";
  // A missing resource or a failed load leaves an empty body.
  if (LoadString(g_hInst, nBodyStringID, sBody, sizeof(sBody)) <= 0) sBody[0] = 0;
  StoreSetup(nID, sTitle, sBody, nButton1, nButton2, nButton3, nButton4, bTitleIsImage, nBodyFontSize, bDarken);
  g_StateMgr.PushState(GAMESTATE_MESSAGEBOX, 0, nullptr, 0);
}

void CMessageBoxState::Do(int nID, UINT nTitleStringID, UINT nBodyStringID, int nButton1, int nButton2,
                          int nButton3, int nButton4, bool bTitleIsImage, int nBodyFontSize, bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  char sTitle[254] = "";
  if (LoadString(g_hInst, nTitleStringID, sTitle, sizeof(sTitle)) <= 0) sTitle[0] = 0;
  char sBody[1023] = "";
  if (LoadString(g_hInst, nBodyStringID, sBody, sizeof(sBody)) <= 0) sBody[0] = 0;
  StoreSetup(nID, sTitle, sBody, nButton1, nButton2, nButton3, nButton4, bTitleIsImage, nBodyFontSize, bDarken);
  g_StateMgr.PushState(GAMESTATE_MESSAGEBOX, 0, nullptr, 0);
}

// ---------------------------------------------------------------------------
// Set-up and composing

BOOL CMessageBoxState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // Starts every box with the reset flag down. It then chooses frame m_nBoxID of the message box
  // set and loads it before Setup needs its size.
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kMessageBoxImageSet);
  m_nBoxFrame = m_nBoxID;
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(m_szBoxImageSet, m_nBoxFrame, g_pStateRezMgr, kMessageBoxImageFolder);
  m_nDefaultCmd = m_nCancelCmd = MBCMD_OK;
  Setup(dwID, nParam, pParam, dwFlags);
  // Without pages the box is still current (and closes normally).
  return 1;
}

BOOL CMessageBoxState::SetupWithCommands(DWORD dwStateID, int nParam, void* pParam, DWORD dwFlags, int nDefaultCmd,
                                         int nCancelCmd) {
  m_nDefaultCmd = nDefaultCmd;
  m_nCancelCmd = nCancelCmd;
  const BOOL bOk = Setup(dwStateID, nParam, pParam, dwFlags);
  // Re-applied after Setup because AddGuiControls, run during Setup, replaces them whenever it
  // creates OK, YES, CANCEL or NO buttons. The caller's commands therefore win.
  m_nDefaultCmd = nDefaultCmd;
  m_nCancelCmd = nCancelCmd;
  return bOk;
}

BOOL CMessageBoxState::Setup(DWORD dwStateID, int nParam, void* pParam, DWORD dwFlags) {
  // What the box's own Init chose survives the base's Clear.
  char sBoxSet[sizeof(m_szBoxImageSet)];
  memcpy(sBoxSet, m_szBoxImageSet, sizeof(sBoxSet));
  const int nBoxFrame = m_nBoxFrame, nDefault = m_nDefaultCmd, nCancel = m_nCancelCmd;
  // Taken before any init; Finish writes it back to g_dwGameTime, so the time the box was up does
  // not count.
  const DWORD dwGameTime = g_dwGameTime;
  // Set before anything draws, so every control created for this box draws through this box's
  // drawing object.
  s_pMBDraw = &m_MBDraw;

  CPageMgr* pPages = BoxPages();
  // Without pages, only CZepGameState::Init runs and nothing is composed. The opening time is
  // still recorded so Finish can restore the clock.
  if (!pPages || !pPages->GetBackPage() || !BoxBackSurface()) {
    CZepGameState::Init(dwStateID, nParam, pParam, dwFlags);
    m_dwSavedGameTime = dwGameTime;
    return 0;
  }
  if (!CBaseState::Init(dwStateID, nParam, pParam, dwFlags)) return 0;
  memcpy(m_szBoxImageSet, sBoxSet, sizeof(sBoxSet));
  m_nBoxFrame = nBoxFrame;
  m_nDefaultCmd = nDefault;
  m_nCancelCmd = nCancel;
  m_dwSavedGameTime = dwGameTime;
  // The whole back page, until BuildBoxSetup narrows it to the frame.
  m_rcBox = BoxBackSurface()->GetRect();
  m_bControlsAdded = false;

  // The screen underneath, as it is now, on the work page.
  if (CBaseState* pSaved = BoxSuspendedState()) pSaved->OnRePaint(true);
  g_pTrov->DrawDynamicObjects();
  m_MBDraw.Init(g_pTrov, true, false, true);
  BuildBox(true);
  // No popup sound when the box is opened for the gameplay or mode state ids.
  if (dwStateID != GAMESTATE_GAMEPLAY && dwStateID != GAMESTATE_MODE) Sounds_DialogPopup();
  Zep_ForceShowCursor();
  return 1;
}

BOOL CMessageBoxState::BuildBoxSetup(bool bFromWorkPage) {
  CPageMgr* pPages = BoxPages();
  CDirectSurf* pBack = BoxBackSurface();
  if (!pPages || !pBack) return 0;
  // The copy happens before the frame image is checked. When the frame image is missing, the back
  // page keeps the plain screen and the call returns 0.
  if (bFromWorkPage)
    pPages->CopyWorkPageToBackPage();
  else
    pPages->CopyViewPageToBackPage();
  CImageSet* pSet = BoxFindSet(m_szBoxImageSet);
  CImage* pImage = pSet ? pSet->GetImage(m_nBoxFrame) : nullptr;
  if (!pImage || !pImage->GetSurface()) return 0;

  m_nScreenWidth = pBack->GetWidth();
  m_nScreenHeight = pBack->GetHeight();
  m_nBoxWidth = pImage->GetWidth();
  m_nBoxHeight = pImage->GetHeight();
  m_nScreenCenterX = m_nScreenWidth / 2;
  m_nScreenCenterY = m_nScreenHeight / 2;
  m_nBoxHalfWidth = m_nBoxWidth / 2;
  m_nBoxHalfHeight = m_nBoxHeight / 2;
  // For example, an 800x600 page, a 400x300 frame and no adjusts give left 400-200=200 and top
  // 300-150=150, so m_rcBox is (200,150,600,450).
  m_nBoxLeft = m_nScreenCenterX + m_nBoxXAdjust - m_nBoxHalfWidth;
  m_nBoxTop = m_nScreenCenterY + m_nBoxYAdjust - m_nBoxHalfHeight;
  m_MBDraw.Draw(m_nBoxLeft, m_nBoxTop, pSet, m_nBoxFrame);
  SetRect(&m_rcBox, m_nBoxLeft, m_nBoxTop, m_nBoxLeft + m_nBoxWidth, m_nBoxTop + m_nBoxHeight);
  return 1;
}

BOOL CMessageBoxState::BuildBoxFinish(bool) {
  // Order matters. The buttons are created first, then the copy is taken of the finished frame,
  // text and header but not yet the buttons, and then the controls draw and save their backgrounds
  // from that copy.
  AddGuiControls();
  // The controls keep what lies under them from this copy of the picture.
  MessageBox_TakePageCopy();
  m_GuiMgr.Draw(true);
  // Lowered after the first draw, so later draws restore their saved backgrounds instead of taking
  // new ones.
  s_bResetControlBackgrounds = false;
  UpdateMBDisplay(true);
  return 1;
}

BOOL CMessageBoxState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  // Raised while the box is recomposed. This class's AddGuiControls lowers it before creating its
  // new buttons, and BuildBoxFinish lowers it after their first draw.
  s_bResetControlBackgrounds = true;
  CDirectSurf* pTarget = BoxBackSurface();
  if (!pTarget) return 0;
  const int nLeft = m_nBoxLeft, nTop = m_nBoxTop, nRight = m_nBoxLeft + m_nBoxWidth;

  CImageSet* pHeader = nullptr;
  // An image-name title looks up that set, then the default header set. When neither exists, the
  // game title text, upper-cased, is drawn in their place.
  if (m_bTitleTextIsImageName) {
    pHeader = BoxFindSet(m_sTitleText);
    if (!pHeader) pHeader = BoxFindSet(kBoxDefaultHeader);
    if (!pHeader) {
      char sTitle[128];
      ZepInfoLoadString("GAME_TITLE", sTitle, sizeof(sTitle), "Gablewood 2: Valley Pride");
      for (char* p = sTitle; *p; p++)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
      m_MBDraw.DrawColorShadowText(pTarget, sTitle, nLeft + 50, nTop + 41, nRight - 50, nTop + 41, m_nTitleFontSize,
                                   2, 2, "Title", &g_ZepText, 255, 128, 255, 255, 255, 242, 101, 34);
    }
  } else {
    // A text title is drawn 6 sizes larger than m_nTitleFontSize.
    m_MBDraw.DrawColorShadowText(pTarget, m_sTitleText, nLeft + 50, nTop + 50, nRight - 50, nTop + 46,
                                 m_nTitleFontSize + 6, 2, 2, "Title", &g_ZepText, 255, 255, 255, 255, 255, 0, 0, 0);
  }
  // The body fills the box from 24 in on each side, between 60 below the top and 40 above the
  // foot, both shifted by m_nTextYAdjust.
  m_MBDraw.DrawColorShadowText(pTarget, m_sBodyText, nLeft + 24, nTop + m_nTextYAdjust + 60, nRight - 24,
                               nTop + m_nBoxHeight + m_nTextYAdjust - 40, m_nBodyFontSize, 1, 1, "Primary",
                               &g_ZepText, 255, 200, 255, 255, 255, 0, 0, 0);
  // The header goes over the top of the body.
  DrawHeaderPlaque(pHeader);
  return BuildBoxFinish(bFromWorkPage);
}

bool CMessageBoxState::DrawHeaderPlaque(CImageSet* pHeader) {
  // Uses the same frame number as the box frame, m_nBoxID.
  CImage* pHeaderImage = pHeader ? pHeader->GetImage(m_nBoxID) : nullptr;
  if (!pHeaderImage) return false;
  const int w = pHeaderImage->GetWidth(), h = pHeaderImage->GetHeight();
  // Worked example: on a 600-high page with a 300-high box and a 40-high header, y = 300-150-20+66
  // = 196. The header's centre sits 66 below the box's top edge, and x is centred on the screen,
  // less 2.
  m_MBDraw.Draw(m_nScreenCenterX - w / 2 - 2, m_nScreenCenterY - m_nBoxHalfHeight - h / 2 + 66, pHeader, m_nBoxID);
  return true;
}

bool CMessageBoxState::DrawHeaderPlaque(const char* sHeaderSet) { return DrawHeaderPlaque(BoxFindSet(sHeaderSet)); }

int CMessageBoxState::ButtonWidth(const char* sSetName) {
  CImageSet* pSet = BoxFindSet(sSetName);
  // Frame 1 is the button's normal face.
  CImage* pImage = pSet ? pSet->GetImage(1) : nullptr;
  return pImage ? pImage->GetWidth() : kMissingButtonWidth;
}

void CMessageBoxState::LayoutButtonRow(int nCount, int nBoxLeft, int nBoxWidth, int nFirstWidth, int nLastWidth,
                                       int* pX) {
  // Worked examples for a box at left 200, width 400, centre 400. Two buttons of width 100 get
  // centres 340 and 460. Three buttons with widths 100 and 120 get 280, 400 and 510. Four buttons
  // get 216, 338, 462 and 584.
  const int nCentre = nBoxLeft + nBoxWidth / 2;
  switch (nCount) {
    case 1:
      pX[0] = nCentre;
      break;
    case 2:
      // A pair centred on the box, its centres the first width and 20 apart
      // (the pairs the game shows are of one width).
      pX[0] = nCentre - (nFirstWidth + 20) / 2;
      pX[1] = pX[0] + (nFirstWidth + 20);
      break;
    case 3:
      pX[0] = nBoxLeft + 30 + nFirstWidth / 2;
      pX[1] = nCentre;
      pX[2] = nBoxLeft + nBoxWidth - 30 - nLastWidth / 2;
      break;
    case 4: {
      const int a = nBoxLeft + 16, d = nBoxLeft + nBoxWidth - 16, t = (d - a) / 3;
      pX[0] = a;
      pX[1] = a + t;
      pX[2] = d - t;
      pX[3] = d;
      break;
    }
    // Any other count leaves pX untouched; the caller zeroes it first.
    default:
      break;
  }
}

BOOL CMessageBoxState::AddGuiControls() {
  // With no first button, no controls are made and m_bControlsAdded stays false.
  if (m_nButton1 <= 0) return 0;
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  const int aryButtons[4] = {m_nButton1, m_nButton2, m_nButton3, m_nButton4};
  // The count is the first button plus each later slot holding a positive position.
  int nCount = 1;
  for (int i = 1; i < 4; i++)
    if (aryButtons[i] > 0) nCount++;
  int aryX[4] = {0, 0, 0, 0};
  const int nFirst = ButtonWidth(s_aryButtonSets[aryButtons[0]]);
  // The last button's position is bounds-checked before it indexes the set table.
  const int nLast = ButtonWidth(s_aryButtonSets[aryButtons[nCount - 1] < kNumButtonTypes ? aryButtons[nCount - 1] : 0]);
  LayoutButtonRow(nCount, m_nBoxLeft, m_nBoxWidth, nFirst, nLast, aryX);
  const int y = m_nBoxTop + m_nBoxHeight - kButtonRowAboveFoot;
  for (int i = 0; i < nCount; i++) {
    const int nPos = aryButtons[i] >= 0 && aryButtons[i] < kNumButtonTypes ? aryButtons[i] : 0;
    const int nCommand = s_aryButtonIDs[nPos];
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    // A button that fails Init or is refused by the manager is deleted here.
    if (!pButton->Init(1, aryX[i], y, nCommand, g_pTrov, s_aryButtonSets[nPos], 0, kBoxButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true))
      delete pButton;
    // Later buttons override earlier ones. A Yes/No box, for example, answers Enter with YES and
    // Esc with NO.
    if (nCommand == MBCMD_OK || nCommand == MBCMD_YES) m_nDefaultCmd = nCommand;
    if (nCommand == MBCMD_CANCEL || nCommand == MBCMD_NO) m_nCancelCmd = nCommand;
  }
  m_bControlsAdded = true;
  return 1;
}

// ---------------------------------------------------------------------------
// While up

BOOL CMessageBoxState::OnEnter(DWORD) { return 1; }

BOOL CMessageBoxState::OnExit(DWORD) { return 1; }

BOOL CMessageBoxState::OnUpdate() {
  m_GuiMgr.Update();
  // An unforced draw: controls reuse their saved backgrounds.
  m_GuiMgr.Draw(false);
  s_bResetControlBackgrounds = false;
  UpdateMBDisplay(true);
  return 1;
}

BOOL CMessageBoxState::OnPaint() {
  UpdateMBDisplay(true);
  return 1;
}

BOOL CMessageBoxState::OnRePaint(bool) {
  if (!g_pTrov || !g_pTrov->GetPageMgr()) return 0;
  // A full rebuild: the screen underneath is drawn again, then the box and new buttons are
  // composed over it.
  if (CBaseState* pSaved = BoxSuspendedState()) pSaved->OnRePaint(true);
  g_pTrov->DrawDynamicObjects();
  s_bResetControlBackgrounds = true;
  BuildBox(true);
  return 1;
}

bool CMessageBoxState::HasButton(int nCommand) const {
  const int nPos = ButtonTypeToButtonIndex(nCommand);
  // nPos > 0 keeps a command that is not in the table from matching empty slots, which hold 0.
  return nPos > 0 && (m_nButton1 == nPos || m_nButton2 == nPos || m_nButton3 == nPos || m_nButton4 == nPos);
}

BOOL CMessageBoxState::OnKeyDown(UINT nKey, LPARAM) {
  if (nKey == kBoxKeyEnter || nKey == kBoxKeySpace) {
    BoxPostCommand(m_nDefaultCmd, m_nID);
  } else if (nKey == kBoxKeyEscape) {
    BoxPostCommand(m_nCancelCmd, m_nID);
  } else if (nKey == 'Y' || nKey == 'y') {
    // The letter keys answer only a question that has that answer; the
    // small letter is the key without Shift.
    if (HasButton(MBCMD_YES)) BoxPostCommand(m_nDefaultCmd, m_nID);
  } else if (nKey == 'N' || nKey == 'n') {
    if (HasButton(MBCMD_NO)) BoxPostCommand(m_nCancelCmd, m_nID);
  }
  return 1;
}

BOOL CMessageBoxState::OnMouseMove(UINT nFlags, int x, int y) {
  return m_GuiMgr.OnMouseMove((unsigned short)nFlags, x, y);
}

BOOL CMessageBoxState::OnLButtonDown(UINT nFlags, int x, int y) {
  m_GuiMgr.OnLButtonDown((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CMessageBoxState::OnLButtonUp(UINT nFlags, int x, int y) {
  m_GuiMgr.OnLButtonUp((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CMessageBoxState::OnCommand(int, int nCommand, LPARAM) {
  // Only commands in the button table close the box; any other command is reported as not handled.
  if (nCommand == 0 || ButtonTypeToButtonIndex(nCommand) == 0) return 0;
  m_nButtonPressed = nCommand;
  // The pressed state is drawn and shown once more before the screen underneath repaints.
  OnUpdate();
  if (CBaseState* pSaved = BoxSuspendedState()) pSaved->OnRePaint(true);
  // Finish sets m_nID back to 0 when the box ends, so the id is copied before the pop.
  const int nID = m_nID;
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  // The answer arrives after the setup statics were reset; m_nButtonPressed is kept for the
  // receiver.
  BoxPostCommand(GAMECMD_BOXANSWER, nID);
  return 1;
}

void CMessageBoxState::SetSubState(int nSubState) {
  m_nSubState = nSubState;
  // Records when the substate changed, on the game clock.
  m_dwSubStateTime = g_dwGameTime;
}

// ---------------------------------------------------------------------------
// Closing

void CMessageBoxState::Term() { Finish(); }

void CMessageBoxState::Finish() {
  // Read first because Clear zeroes m_dwSavedGameTime.
  const DWORD dwOpened = m_dwSavedGameTime;
  CBaseState::Term();
  m_GuiMgr.Term();
  m_MBDraw.Term();
  MessageBox_DropPageCopy();
  // Only this box's own pointer is cleared.
  if (s_pMBDraw == &m_MBDraw) s_pMBDraw = nullptr;
  Clear();
  g_dwGameTime = dwOpened;
  m_nID = 0;
  m_sTitleText[0] = 0;
  m_bTitleTextIsImageName = false;
  m_sBodyText[0] = 0;
  // Position 1, the same OK-only default the statics start with.
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_OK);
  m_nButton2 = m_nButton3 = m_nButton4 = 0;
  m_nBoxID = 1;
  m_nTitleFontSize = 20;
  m_nBodyFontSize = 16;
  m_nTextYAdjust = 0;
  m_nBoxXAdjust = m_nBoxYAdjust = 0;
}
