/*
 * Runs the box shown after a game: it asks for the high-score name, or tells a cheater no score
 * counts, then exchanges the score boards with the records server while a working animation plays,
 * and turns into an error box with a records on/off check box if fetching fails. Init picks the
 * face from the state underneath: over play the name or cheater box, elsewhere the exchange at
 * once, or an immediate exit when server traffic is off. OK stores the name and switches the same
 * state to the working face; OnUpdate then polls UpdateGetHighScoreData each frame until it pops
 * silently or calls DisplayComError. The name is kept twice, as typed UTF-16 units and as UTF-8
 * for drawing and storing, and only the UTF-8 copy carries the blinking '_' cursor.
 */
#include "game/screens/ScoreNameState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/font/ZepText.h"
#include "lib/std/ZepTranslateCharsToUnicode.h"
#include "lib/std/ZepUTF.h"
#include "platform/WinMessages.h"
#include "platform/WinMisc.h"
#include "platform/WinTime.h"

// True between IME composition start and end; OnUpdate does not blink the cursor meanwhile.
bool m_bInIMEComposition = false;
// Reset to 0 at each composition start.
int g_nLastImePos = 0;

namespace {

const char* const kBoxImageSet = "GAME_MESSAGEBOXES";
const char* const kBoxImageFolder = "GAME_IMAGES_MESSAGEBOXES";
const char* const kScoreNameWorkingSet = "GAME_WORKING";
const char* const kWorkingAnimation = "GAME_WORKING_ANIMATION";
const int kCheaterFrame = 1;
const char* const kCheaterHeader = "GAME_MESSAGEBOXHEADERS_HIGHSCORES";
const int kErrorFrame = 12;
const int kNameFrame = 34;
const int kControlFlags = 128;
// The cursor toggles once more than this many milliseconds of game time have passed.
const int kCursorBlinkMs = 250;
const int kScoreNameKeyEnter = 13, kScoreNameKeyEscape = 27;

// Posted through the window, so the command arrives later through OnCommand instead of running
// now.
void ScoreNamePostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

void LoadBoxImage(int nFrame) {
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(kBoxImageSet, nFrame, g_pStateRezMgr, kBoxImageFolder);
}

CDirectSurf* ScoreNameBackSurface() {
  CPageMgr* pPages = g_pTrov && g_pTrov->IsValid() ? g_pTrov->GetPageMgr() : nullptr;
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  return pBack ? pBack->GetSurface() : nullptr;
}

// The network exchange runs on the game's clock in milliseconds.
int64_t NowMs() { return (int64_t)timeGetTime(); }

// Counts units up to the terminating 0, which must be present.
int WideLength(const unsigned short* p) {
  int n = 0;
  while (p[n]) n++;
  return n;
}

// Whether the unit is the first half of a surrogate pair.
bool IsHighSurrogate(unsigned ch) { return ch >= 0xD800 && ch <= 0xDBFF; }

}  // namespace

CScoreNameState::CScoreNameState()
    : m_nLeadByte(0),
      m_bCursorOn(false),
      m_dwCursorTime(0),
      m_bWorking(false),
      m_bGettingHighScoreData(false),
      m_bComError(false),
      m_bExitAtOnce(false),
      m_nWorkingFrame(5),
      m_llWorkingFrameTime(0),
      m_llGetStartTime(0),
      m_nBoardsStarted(0),
      m_bFlipping(true),
      m_bNoCursor(false) {
  m_szName[0] = 0;
  memset(m_wszName, 0, sizeof(m_wszName));
}

CScoreNameState::~CScoreNameState() {}

void CScoreNameState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_SCORENAME, 0, nullptr, 0);
}

void CScoreNameState::SetImeLocation(HWND, int, int) {}

void CScoreNameState::SetImeLocationDefault(HWND) {}

// ---------------------------------------------------------------------------
// Opening

BOOL CScoreNameState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // Every result of a previous box is cleared, including the last game's entry and ranks.
  m_bExitAtOnce = m_bCursorOn = m_bGettingHighScoreData = m_bComError = false;
  m_dwCursorTime = 0;
  m_nLeadByte = 0;
  memset(m_wszName, 0, sizeof(m_wszName));
  m_szName[0] = 0;
  m_bFlipping = true;
  g_pLastGameEntry = nullptr;
  g_nLastGameAllTimeRank = g_nLastGameDailyRank = g_nLastGameLocalRank = 0;
  // The daily and all-time boards are emptied so the exchange fills them fresh; MergeLastGame puts
  // the last game back in afterwards.
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) {
    g_aryHighScoresDaily[i].RemoveAllEntries();
    g_aryHighScoresAllTime[i].RemoveAllEntries();
  }
  m_nWorkingFrame = 5;
  m_llWorkingFrameTime = 0;
  m_nBoardsStarted = 0;
  m_szBoxImageSet[0] = 0;
  m_sTitleText[0] = 0;
  m_sBodyText[0] = 0;

  // The lower-case key wins; the upper-case one is only its default.
  m_bNoCursor = GetZepInfoBool("BUILD", "disablescorenamecursor",
                               GetZepInfoBool("BUILD", "DISABLE_SCORE_NAME_CURSOR", false));
  CZepGameState* pUnder = g_StateMgr.GetSaveState();
  // Only a box opened over play asks for a name; anywhere else it goes straight to the exchange.
  m_bWorking = !(pUnder && pUnder->GetID() == GAMESTATE_PLAY);

  if (m_bWorking) {
    if (g_bDisableRecordsServerCommunications) {
      // Nothing to exchange: the box shows nothing and leaves at its first
      // update.
      CBaseState::Init(dwID, nParam, pParam, dwFlags);
      m_dwSavedGameTime = g_dwGameTime;
      m_bExitAtOnce = true;
    } else {
      snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kScoreNameWorkingSet);
      m_nBoxFrame = 1;
      Setup(dwID, nParam, pParam, dwFlags);
      StartGetHighScoreData();
    }
  } else if (g_bCheater) {
    snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kBoxImageSet);
    m_nBoxFrame = kCheaterFrame;
    LoadBoxImage(kCheaterFrame);
    m_bTitleTextIsImageName = false;
    m_nTitleFontSize = 20;
    // Written as the language file has them, as every other box's words
    // are (not in capitals).
    ZepInfoLoadString("NO_HIGH_SCORE_CHEATER_TITLE", m_sTitleText, 254, "");
    ZepInfoLoadString("NO_HIGH_SCORE_CHEATER_BODY", m_sBodyText, 1023, "");
    Setup(dwID, nParam, pParam, dwFlags);
  } else {
    snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kBoxImageSet);
    m_nBoxFrame = kNameFrame;
    LoadBoxImage(kNameFrame);
    const char* sDefault = g_GameOptions.GetHighScoreDefaultName();
    // The stored default name is cut to 129 bytes of whole UTF-8 characters.
    ZepCopyUTF8Cut(m_szName, sDefault ? sDefault : "", 129);
    // A stored name that is not good UTF-8 is not offered: the two copies
    // of the name must always agree.
    if (!ZepConvertUTF8ToUTF16(m_szName, m_wszName, 130, strictConversion) || WideLength(m_wszName) > 128) {
      m_szName[0] = 0;
      memset(m_wszName, 0, sizeof(m_wszName));
    }
    if (!m_bNoCursor) {
      SetCursor(true);
      m_dwCursorTime = g_dwGameTime;
    }
    Setup(dwID, nParam, pParam, dwFlags);
  }
  m_bInIMEComposition = false;
  m_nDefaultCmd = MBCMD_OK;
  m_nCancelCmd = MBCMD_CANCEL;
  return 1;
}

void CScoreNameState::Term() {
  // An exchange still running when the box goes is cancelled on every board.
  CancelGetHighScoreData();
  Finish();
  SetImeLocationDefault(g_hWnd);
}

BOOL CScoreNameState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  // The working face draws its own animation; the error face has no name field.
  if (!m_bWorking && !m_bComError) DrawName(true);
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CScoreNameState::AddGuiControls() {
  if (m_bWorking) {
    // The working face shows only Cancel, 10 pixels higher than the base layout would put it.
    m_nButton1 = ButtonTypeToButtonIndex(MBCMD_CANCEL);
    m_nBoxHeight -= 10;
    AddGuiControls2("GAME_BUTTONS_CANCEL");
    m_nBoxHeight += 10;
    return 1;
  }
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_OK);
  if (!m_bComError) {
    // Height is lowered only while the base places its buttons, which raises them by 10 pixels;
    // the real height comes back at once.
    m_nBoxHeight -= 10;
    CMessageBoxState::AddGuiControls();
    m_nBoxHeight += 10;
    return 1;
  }
  // The error box: OK stands higher, over a check box that turns online
  // records off.
  m_nBoxHeight -= 48;
  CMessageBoxState::AddGuiControls();
  m_nBoxHeight += 48;
  CMessageBoxRadioCtrl* pCheck = new CMessageBoxRadioCtrl;
  if (pCheck->Init(2, m_nBoxLeft + 58, m_nBoxTop + 303, SCORENAMECMD_RECORDSON, SCORENAMECMD_RECORDSOFF, g_pTrov,
                   "GAME_CHECKBOXES", 0, kControlFlags)) {
    RECT rc = pCheck->GetRect();
    // Widened by 200 pixels to the right so clicks beside the box itself still toggle it.
    rc.right += 200;
    pCheck->SetRect(rc, false);
  }
  // A check box that is invalid or cannot join the GUI is deleted here.
  if (!pCheck->IsValid() || !m_GuiMgr.AddControl(pCheck, true)) delete pCheck;
  return 1;
}

bool CScoreNameState::AddGuiControls2(const char* sImageSet) {
  if (m_nButton1 <= 0) return false;
  // Term then Init throws away any controls from the previous face before the single button is
  // added.
  m_GuiMgr.Term();
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  const int nCommand = ButtonIndexToButtonType(m_nButton1);
  CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
  // Centred, 41 pixels above the box bottom.
  if (!pButton->Init(1, m_nBoxLeft + m_nBoxHalfWidth, m_nBoxTop + m_nBoxHeight - 41, nCommand, g_pTrov, sImageSet, 0,
                     kControlFlags) ||
      !m_GuiMgr.AddControl(pButton, true))
    delete pButton;
  // The button's command becomes the default for OK or Yes, or the cancel for Cancel or No.
  if (nCommand == MBCMD_OK || nCommand == MBCMD_YES) m_nDefaultCmd = nCommand;
  if (nCommand == MBCMD_CANCEL || nCommand == MBCMD_NO) m_nCancelCmd = nCommand;
  m_bControlsAdded = true;
  return true;
}

void CScoreNameState::DrawName(bool) {
  CDirectSurf* pTarget = ScoreNameBackSurface();
  if (!pTarget || m_nBoxWidth <= 0) return;
  const int l = m_nBoxLeft, t = m_nBoxTop, w = m_nBoxWidth, h = m_nBoxHeight;
  if (g_bCheater) {
    // The high scores' plaque over the top edge, as the other boxes hang
    // theirs; the heading and the words inside the frame, under it.
    DrawHeaderPlaque(kCheaterHeader);
    m_MBDraw.DrawColorText(pTarget, m_sTitleText, l + 50, t + 78, l + w - 50, t + 108, m_nTitleFontSize + 4, 1, 1,
                           "TAHOMA", &g_ZepText, 255, 128, 253, 242, 167);
    m_MBDraw.DrawText(pTarget, m_sBodyText, l + 30, t + 118, l + w - 30, t + h - 70, m_nBodyFontSize, 1, 1, "TAHOMA",
                      &g_ZepText, 255, 63);
  } else {
    RECT rcField = {l + 37, t + 168, l + 414, t + 199};
    // The field is filled first so the previous name and cursor disappear before the new one is
    // drawn.
    pTarget->FillRect(&rcField, 0xFF080808);
    CZepDrawTextZepFontDirSurf text;
    if (text.Init(pTarget, &g_ZepText)) {
      text.SetFont("comic");
      text.SetFontSize(18);
      text.SetTextColor(255, 255, 255);
      text.SetTextFormat(32);
      text.SetShadowOffset(0, 0);
      text.SetRect(l + 42, t + 169, l + 412, t + 200);
      text.SetClipToRect(true);
      text.SetTruePositioning(false);
      text.Draw(m_szName);
    }
  }
  m_MBDraw.SetNeedToUpdateDisplay(true);
}

// ---------------------------------------------------------------------------
// The name

void CScoreNameState::SetCursor(bool bOn) {
  // Only a change of state adds or removes a character.
  if (bOn == m_bCursorOn) return;
  const size_t n = strlen(m_szName);
  if (bOn) {
    // A full buffer gets no '_', but the cursor still counts as on.
    if (n + 1 < sizeof(m_szName)) {
      m_szName[n] = '_';
      m_szName[n + 1] = 0;
    }
  } else if (n > 0) {
    m_szName[n - 1] = 0;
  }
  m_bCursorOn = bOn;
}

bool CScoreNameState::SetNameFromUTF32(const uint32_t* pText) {
  char sUtf8[130];
  if (!ZepConvertUTF32ToUTF8(pText, sUtf8, sizeof(sUtf8), strictConversion)) return false;
  // Names longer than kMaxNameBytes bytes of UTF-8 are refused and the old name stays.
  if (strlen(sUtf8) > (size_t)kMaxNameBytes) return false;
  memcpy(m_szName, sUtf8, strlen(sUtf8) + 1);
  // A cursor that was on is added back after the new text.
  if (m_bCursorOn) {
    m_bCursorOn = false;
    SetCursor(true);
  }
  return true;
}

BOOL CScoreNameState::OnChar(UINT nChar, LPARAM lParam) {
  // Typed text arrives here one UTF-8 byte at a time and then whole through
  // OnUniChar: the bytes of a character beyond ASCII wait for that.
  if (nChar >= 128 && nChar <= 255) return IsNameFace() && !m_bExitAtOnce ? 1 : 0;
  return HandleUTF16Char(nChar, lParam);
}

BOOL CScoreNameState::OnUniChar(UINT nChar, LPARAM lParam) {
  // ASCII has already come through OnChar.
  if (nChar < 128) return 0;
  if (nChar <= 0xFFFF) return HandleUTF16Char(nChar, lParam);
  if (nChar > 0x10FFFF) return 0;
  // A character beyond the basic plane is typed as its two halves.
  const UINT v = nChar - 0x10000;
  if (!HandleUTF16Char(0xD800 + (v >> 10), lParam)) return 0;
  return HandleUTF16Char(0xDC00 + (v & 0x3FF), lParam);
}

BOOL CScoreNameState::OnImeChar(UINT nChar, LPARAM lParam) { return HandleUTF16Char(nChar, lParam); }

BOOL CScoreNameState::HandleUTF16Char(UINT ch, LPARAM) {
  // Only the name face takes typing.
  if (m_bExitAtOnce || m_bWorking || m_bComError || g_bCheater) return 0;
  if (g_pTranslateInput) ch = g_pTranslateInput->ToUniCode(ch);
  ch &= 0xFFFF;
  const int n = WideLength(m_wszName);
  // More than 128 units: the key is swallowed and nothing changes.
  if (n > 128) return 1;

  UTF16 aryTrial[131];
  memset(aryTrial, 0, sizeof(aryTrial));
  for (int i = 0; i < n; i++) aryTrial[i] = m_wszName[i];
  aryTrial[n] = (UTF16)ch;
  UTF32 aryText[132];
  bool bChanged = false;
  bool bStored = false;
  // Strict conversion fails on a half pair, such as a first half still waiting or a second half
  // alone.
  if (!ZepConvertUTF16ToUTF32(aryTrial, aryText, 132, strictConversion)) {
    // Only the first half of a pair may wait for its second half.
    if (n <= kMaxNameBytes && IsHighSurrogate(ch)) {
      m_wszName[n] = (unsigned short)ch;
      m_wszName[n + 1] = 0;
    }
    return 1;
  }
  int nChars = 0;
  while (aryText[nChars]) nChars++;
  const UTF32 c = nChars > 0 ? aryText[nChars - 1] : 0;
  // Backspace arrives as the last code point. Ending the text two code points back removes both it
  // and the character before it, a whole pair included. Example: "ab" and 8 give [a, b, 8], and
  // cutting at index 1 leaves "a". On an empty name nothing is removed, but the redraw and tick
  // still happen.
  if (c == 8) {
    if (nChars > 1) {
      aryText[nChars - 2] = 0;
      UTF16 aryBack[130];
      ZepConvertUTF32ToUTF16(aryText, aryBack, 130, strictConversion);
      memset(m_wszName, 0, sizeof(m_wszName));
      for (int i = 0; i < 129 && aryBack[i]; i++) m_wszName[i] = aryBack[i];
    }
    bChanged = true;
  } else if (c > 31 && n <= kMaxNameBytes && Utils_IsTypeableChar(c)) {
    // The unit is stored as typed; for a pair this is the second half, joining the waiting first
    // half.
    m_wszName[n] = (unsigned short)ch;
    m_wszName[n + 1] = 0;
    bChanged = bStored = true;
  } else if (c > 31 && n > 0 && IsHighSurrogate(m_wszName[n - 1])) {
    // A character the fonts do not draw: the first half that waited for
    // its second goes too.
    m_wszName[n - 1] = 0;
  }

  if (bChanged) {
    UTF32 aryNow[132];
    // The UTF-8 copy is rebuilt from the whole UTF-16 name, so the two copies agree after every
    // change.
    if (!ZepConvertUTF16ToUTF32(reinterpret_cast<const UTF16*>(m_wszName), aryNow, 132, strictConversion) ||
        !SetNameFromUTF32(aryNow)) {
      if (bStored) {
        // Refused: the character goes, and the first half of its pair with it.
        int nCut = n;
        if (nCut > 0 && IsHighSurrogate(m_wszName[nCut - 1]) && ch >= 0xDC00 && ch <= 0xDFFF) nCut--;
        m_wszName[nCut] = 0;
      }
      bChanged = false;
    }
  }
  if (bChanged) {
    DrawName(false);
    // A change is drawn at once and ticks.
    if (g_pTrov && g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->PlaySound("GAME_TICK");
  }
  return 1;
}

BOOL CScoreNameState::OnImeStartComposition(void*, WPARAM, LPARAM) {
  m_bInIMEComposition = true;
  g_nLastImePos = 0;
  // The cursor is hidden while a composition is on, so it is not mixed into the composed text.
  if (m_bCursorOn) {
    SetCursor(false);
    DrawName(false);
    m_dwCursorTime = g_dwGameTime;
  }
  UpdateMBDisplay(true);
  return 0;
}

BOOL CScoreNameState::OnImeEndComposition(void*, WPARAM, LPARAM) {
  UpdateMBDisplay(true);
  m_bInIMEComposition = false;
  return 0;
}

// ---------------------------------------------------------------------------
// Keys and commands

BOOL CScoreNameState::OnKeyDown(UINT nKey, LPARAM) {
  if (m_bExitAtOnce) return 0;
  if (nKey == kScoreNameKeyEnter) {
    // Enter in the working face does nothing.
    if (!m_bWorking) ScoreNamePostCommand(MBCMD_OK, m_nID);
  } else if (nKey == kScoreNameKeyEscape) {
    // Esc confirms the name; in the working box it cancels the exchange.
    ScoreNamePostCommand(m_bWorking ? MBCMD_CANCEL : MBCMD_OK, m_nID);
  }
  return 1;
}

BOOL CScoreNameState::OnCommand(int, int nID, LPARAM) {
  if (m_bExitAtOnce) return 0;
  switch (nID) {
    case MBCMD_OK:
      // OK on the error box closes it.
      if (m_bComError) return Close(MBCMD_OK);
      // A second OK that was on its way while the box turned into the
      // working box must not enter the game twice.
      if (m_bWorking) return 1;
      if (!g_bCheater) {
        // The name is saved without the cursor, as the score's name and as the next box's default.
        SetCursor(false);
        m_dwCursorTime = g_dwGameTime;
        Utils_AddScoreName(m_szName, false);
        g_GameOptions.SetHighScoreDefaultName(m_szName);
      }
      // With server traffic off, the box closes right after the name is stored.
      if (g_bDisableRecordsServerCommunications) return Close(MBCMD_OK);
      m_bWorking = true;
      StartGetHighScoreData();
      snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kScoreNameWorkingSet);
      m_nBoxFrame = 1;
      Sounds_WorkingDialog();
      // Clearing the flag has the controls rebuilt for the working face, with only Cancel.
      m_bControlsAdded = false;
      BuildBox(true);
      return 0;
    case MBCMD_CANCEL:
      return Close(MBCMD_CANCEL);
    case SCORENAMECMD_RECORDSON:
      // The check box changes the setting only when online records are not forced off.
      if (!g_bForceDisableInternetHighScores) g_bDisableRecordsServerCommunications = false;
      return 1;
    case SCORENAMECMD_RECORDSOFF:
      if (!g_bForceDisableInternetHighScores) g_bDisableRecordsServerCommunications = true;
      return 1;
    default:
      return 0;
  }
}

BOOL CScoreNameState::Close(int nCommand) {
  SetImeLocationDefault(g_hWnd);
  // In the working face Cancel does not close: it stops the exchange and shows the error box.
  if (m_bWorking) {
    // Cancelling the exchange shows the error box.
    CancelGetHighScoreData();
    DisplayComError();
    return 0;
  }
  m_nButtonPressed = nCommand;
  OnUpdate();
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  ScoreNamePostCommand(SCORENAMECMD_CLOSED, m_nButtonPressed);
  return 1;
}

// ---------------------------------------------------------------------------
// The exchange of the boards

bool CScoreNameState::StartGetHighScoreData() {
  if (g_bDisableRecordsServerCommunications) return false;
  // Boards are started one at a time by UpdateGetHighScoreData, counted from now.
  m_bGettingHighScoreData = true;
  m_llGetStartTime = NowMs();
  m_nBoardsStarted = 0;
  return true;
}

void CScoreNameState::UpdateGetHighScoreData() {
  if (g_bDisableRecordsServerCommunications || !m_bGettingHighScoreData) return;
  int s[kNumBoards];
  // Every board is polled each frame, including boards not yet started.
  for (int i = 0; i < kNumBoards; i++) s[i] = g_aryHighScoresAllTypes[i]->CommUpdate();
  if (m_nBoardsStarted < kNumBoards) {
    const int k = m_nBoardsStarted;
    // Board k starts once k × kBoardIntervalMs have passed since the start, or as soon as board k
    // − 1 is idle or done, whichever comes first. At most one board starts per call.
    const bool bDue = m_llGetStartTime + (int64_t)kBoardIntervalMs * k <= NowMs() ||
                      (k > 0 && (s[k - 1] == HIGHSCORE_COMM_IDLE || s[k - 1] == HIGHSCORE_COMM_DONE));
    if (bDue) {
      CHighScoreMgr* pBoard = g_aryHighScoresAllTypes[k];
      // Boards below HIGHSCORE_NUM_MAPS send entries; the rest fetch them.
      const bool bStarted = k < HIGHSCORE_NUM_MAPS ? pBoard->BeginPutEntriesToServer()
                                                   : pBoard->BeginGetEntriesFromServer();
      s[k] = bStarted ? HIGHSCORE_COMM_WORKING : HIGHSCORE_COMM_FAILED;
      m_nBoardsStarted++;
    } else {
      // A board that has not started counts as working, so the exchange cannot end before every
      // board has started.
      s[k] = HIGHSCORE_COMM_WORKING;
    }
  }
  bool bWorking = false, bError = false;
  for (int i = 0; i < kNumBoards; i++) {
    if (s[i] == HIGHSCORE_COMM_WORKING) bWorking = true;
    // A local board that could not send is tried again next time.
    if (i >= HIGHSCORE_NUM_MAPS && s[i] == HIGHSCORE_COMM_FAILED) bError = true;
  }
  // Still running and nothing has failed to fetch: wait for the next frame.
  if (!bError && bWorking) return;

  m_bGettingHighScoreData = false;
  m_bWorking = false;
  // One failed fetch cancels every board and turns the box into the error box.
  if (bError) {
    for (int i = 0; i < kNumBoards; i++) g_aryHighScoresAllTypes[i]->CommCancel();
    DisplayComError();
    return;
  }
  // An index outside the map range merges nothing; the exchange still ends.
  const int nIndex = Utils_GetScoresIndexForMode(g_nPlayMode, g_nLevel);
  if (nIndex < 0 || nIndex >= HIGHSCORE_NUM_MAPS) return;
  MergeLastGame(&g_aryHighScoresDaily[nIndex], g_nLastGameDailyRank);
  MergeLastGame(&g_aryHighScoresAllTime[nIndex], g_nLastGameAllTimeRank);
}

void CScoreNameState::MergeLastGame(CHighScoreMgr* pBoard, int nRank) {
  // Only ranks 1–20 are merged. Example: rank 3 is compared with the entry at index 2.
  if (!g_pLastGameEntry || nRank < 1 || nRank > 20) return;
  CHighScoreEntry* pAt = pBoard->GetEntryAtIndex(nRank - 1);
  // The downloaded board already holds this game at its rank, so it is not added twice.
  if (pAt && pAt->IsSame(g_pLastGameEntry)) return;
  // A full board loses its lowest entry to make room.
  if (pBoard->IsFull()) pBoard->RemoveLowestEntry();
  pBoard->AddEntry(g_pLastGameEntry);
}

void CScoreNameState::CancelGetHighScoreData() {
  // Does nothing when no exchange is running.
  if (!m_bGettingHighScoreData) return;
  for (int i = 0; i < kNumBoards; i++) g_aryHighScoresAllTypes[i]->CommCancel();
  m_bGettingHighScoreData = false;
}

void CScoreNameState::DisplayComError() {
  m_bWorking = false;
  m_bComError = true;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kBoxImageSet);
  m_nBoxFrame = kErrorFrame;
  LoadBoxImage(kErrorFrame);
  // Clearing the flag has the controls rebuilt as OK with the check box.
  m_bControlsAdded = false;
  Sounds_WorkingDialog();
  // The work page still holds the screen under the box.
  BuildBox(true);
}

void CScoreNameState::UpdateWorkingDisplay() {
  const int64_t now = NowMs();
  if (now - m_llWorkingFrameTime < m_nWorkingAnimationPeriodMS) return;
  m_llWorkingFrameTime = now;
  // Frames run up to m_nWorkingAnimationNumFrames and then return to the start frame. Example:
  // start 1 and 8 frames go 7, 8, 1. The animation is drawn at a fixed 409, 373.
  m_nWorkingFrame = m_nWorkingFrame >= m_nWorkingAnimationNumFrames ? m_nWorkingAnimationStartFrame
                                                                    : m_nWorkingFrame + 1;
  if (ScoreNameBackSurface()) m_MBDraw.Draw(409, 373, kWorkingAnimation, m_nWorkingFrame);
}

// ---------------------------------------------------------------------------
// Frames

BOOL CScoreNameState::OnUpdate() {
  // The empty box made when server traffic is off leaves here, at its first update.
  if (m_bExitAtOnce) {
    m_GuiMgr.Draw(true);
    g_StateMgr.PopState();
    return 1;
  }
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  if (m_bWorking) {
    UpdateGetHighScoreData();
    if (!m_bComError) {
      UpdateWorkingDisplay();
      // The exchange ended without an error.
      if (!m_bWorking) {
        // The exchange is over: the box leaves without a word.
        g_StateMgr.PopState();
        return 1;
      }
    }
  } else if (!m_bComError && !g_bCheater && !m_bNoCursor && !m_bInIMEComposition) {
    // Skipped while working, on the error face, for cheaters, with the cursor turned off, and
    // during IME composition.
    if (m_dwCursorTime + kCursorBlinkMs < g_dwGameTime) {
      SetCursor(!m_bCursorOn);
      DrawName(false);
      m_dwCursorTime = g_dwGameTime;
    }
  }
  UpdateMBDisplay(false);
  return 0;
}

BOOL CScoreNameState::OnRePaint(bool) {
  if (m_bExitAtOnce || !g_pTrov || !g_pTrov->GetPageMgr()) return 0;
  // The screen under the box is repainted first, then the dynamic objects, then the box is rebuilt
  // over them.
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  g_pTrov->DrawDynamicObjects();
  BuildBox(true);
  return 1;
}
