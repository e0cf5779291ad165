#include "game/app/GameMgr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "engine/core/AniMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/dsound/DirectSoundMgrStream.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameLinks.h"
#include "game/app/GameOptions.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/Logics.h"
#include "game/app/OggVorbisDecoder.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "lib/font/MessageBoxDrawZepFontTrov32.h"
#include "lib/font/ZepFont.h"
#include "lib/font/ZepText.h"
#include "lib/framework/ZepEventLoop.h"
#include "lib/framework/ZepGameApp.h"
#include "lib/framework/ZepGameWnd.h"
#include "engine/ddraw/DirectSurf.h"
#include "lib/image/ZepReColorMgr.h"
#include "lib/image/ZepZimDecoder.h"
#include "lib/image/ZimProcessor.h"
#include "lib/std/ZepGetWindowsVersion.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepStringUtils.h"
#include "lib/std/ZepTime.h"
#include "lib/std/ZepTranslateCharsToUnicode.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"
#include "platform/host/HostDisplayLoss.h"
#include "platform/host/HostWindow.h"

DWORD g_dwClockTime = 0;
int g_nWindowsVersion = 0;
bool g_bLanguageIsEnglish = true;
char g_sImageGridServerBase[1024] = "";
CZepTranslateCharsToUniCode* g_pTranslateInput = nullptr;
CSoundDecoderBase* g_pOggVorbisDecoder = nullptr;
CDirectSurfCustomImageDecoderBase* g_pZepZimDirectSurfCustomImageDecoder = nullptr;
CGameLinks* g_pGameLinks = nullptr;

// The leaderboard and image servers (configuration; section "servers" of the
// information files replaces them).
#define GAME_DEFAULT_HIGHSCORE_SERVER "scores.vantorr.example"
#define GAME_DEFAULT_IMAGEGRID_SERVER "images.vantorr.example"
// What the build records as its time.
#define GAME_BUILD_TIME __DATE__ " " __TIME__

namespace {

bool s_bTermDone = false;
// Init ran in this process. A game that never started (the start-up dialog
// cancelled) has nothing to shut down when the manager is destroyed at exit,
// when the libraries it would stop may already be gone.
bool s_bInitCalled = false;
// Whether this run read the options and the profiles: only what was read is
// written back (a start that stopped early must not overwrite them with
// defaults).
bool s_bOptionsLoaded = false;
bool s_bUsersLoaded = false;

// Boxes answered without being shown (tests) write their text to the log.
void LogBoxText(const char* pLine) {
  if (g_Log.IsInitialized()) g_Log.printf("%s\n", pLine);
}

// Copies at most size - 1 bytes, never ending inside a UTF-8 character.
void CopyText(char* pDst, const char* pSrc, size_t nSize) { Utils_CopyUTF8(pDst, pSrc ? pSrc : "", nSize); }

// Two kinds of log line: those of the application log, written while logging
// is on ...
#define LOG Utils_LogTrace
// ... and those written straight to the log file when it was opened.
template <class... Args>
void LogFile(const char* format, Args... args) {
  if (g_Log.IsInitialized()) g_Log.printf(format, args...);
}
void LogFile(const char* text) {
  if (g_Log.IsInitialized()) g_Log.printString(text);
}

// What the options save of the running engine: the display mode, the sound
// switch and the effects volume.
class CTrovOptionsEngine : public CGameOptionsEngine {
 public:
  bool IsEngineRunning() override { return g_Trov.IsValid() != 0; }
  bool IsSoundOff() override { return g_Trov.GetSoundMgr() && !g_Trov.GetSoundMgr()->IsSoundOn(); }
  int GetMasterVolume() override {
    int volume = g_Trov.GetSoundMgr() ? g_Trov.GetSoundMgr()->GetMasterVolume() : 100;
    return volume < 0 ? 0 : volume > 100 ? 100 : volume;
  }
  bool IsFullScreen() override { return g_Trov.IsFullScreen() != 0; }
};
CTrovOptionsEngine s_OptionsEngine;

// A close, Ctrl+Q or the system's request to end while the game starts: the
// events that came in are handled (a close only asks the loop to quit while
// Init runs), and the answer is whether the game should stop starting.
bool QuitDuringStartup() {
  // Twice: Ctrl+Q becomes a close that is handled on the next pass.
  CZepEventLoop::RunFor(0);
  CZepEventLoop::RunFor(0);
  return CZepEventLoop::IsQuitRequested() != 0;
}

// Loading the global resources is one long engine call: its progress
// callback (the loading screen's, chained) also looks for a quit, at most
// every 40 ms. The engine cannot stop halfway, so a quit there shuts the
// game down at once and ends the process without returning into the engine.
CTrov::LoadProgressFunc s_pScreenProgress = nullptr;
DWORD s_dwLastQuitPoll = 0;

int LoadProgressWithQuit(CTrov* pTrov) {
  int nAnswer = s_pScreenProgress ? s_pScreenProgress(pTrov) : 0;
  DWORD dwNow = GetTickCount();
  if (dwNow - s_dwLastQuitPoll < 40) return nAnswer;
  s_dwLastQuitPoll = dwNow;
  if (!QuitDuringStartup()) return nAnswer;
  Utils_LogTrace("CGameMgr::Init() - closed while loading, shutting down\n");
  if (CZepGameApp* pApp = g_GameMgr.GetGameApp()) pApp->Term();
  // What start-up and the shutdown wrote is held by Init's batch, which
  // never ends now.
  Profile_EndBatch();
  fflush(nullptr);
  _exit(0);
}

// Loads a loose information file, else the one of that name in the archives'
// "info" folder; true when one was read.
bool LoadLooseThenArchived(const char* pName) {
  if (g_ZepInfo.Load(pName)) return true;
  char sPath[300];
  snprintf(sPath, sizeof(sPath), "info\\%s", pName);
  return g_ZepInfo.Load(sPath, g_pZepRez) != 0;
}

}  // namespace

CGameMgr::CGameMgr() { Clear(); }

CGameMgr::~CGameMgr() { Term(); }

void CGameMgr::Clear() {
  m_bMuteSound = false;
  m_nNumRuns = 0;
  m_nNumScoreSubmits = 0;
  m_bStartFullScreen = 1;
  m_nDesktopWidth = 0;
  m_nDesktopHeight = 0;
  for (int i = 0; i < 2; i++) m_aryLastLevel[i] = m_aryMaxLevel[i] = m_aryModeRuns[i] = 0;
  CopyText(m_sWindowTitle, GAME_FULL_TITLE, sizeof(m_sWindowTitle));
  CZepGameMgr::Clear();
}

void CGameMgr::ResetTermOnceForTests() {
  s_bTermDone = false;
  s_bInitCalled = false;
  s_bOptionsLoaded = false;
  s_bUsersLoaded = false;
}

void CGameMgr::ReadDesktopSize(unsigned* pWidth, int* pHeight) {
  // The screen as the host layer measures it for the engine too (a test
  // fixes it there); kept as it was when there is no display to ask.
  int nWidth = 0, nHeight = 0;
  HostWindow_GetScreenSize(&nWidth, &nHeight);
  if (nWidth > 0 && nHeight > 0) {
    *pWidth = (unsigned)nWidth;
    *pHeight = nHeight;
  }
}

BOOL CGameMgr::InitTrov(int nDepth, DWORD dwFlags) {
  return g_Trov.Init(g_hWnd, GAME_WINDOW_WIDTH, GAME_WINDOW_HEIGHT, nDepth, dwFlags);
}

int CGameMgr::ShowZifMessageBox(const char* pTextKey, UINT flags) {
  char sText[256], sCaption[256];
  ZepInfoLoadString(pTextKey, sText, sizeof(sText), pTextKey);
  ZepInfoLoadString("GAME_TITLE", sCaption, sizeof(sCaption), GAME_FULL_TITLE);
  return MessageBox(g_hWnd, sText, sCaption, flags);
}

// ---------------------------------------------------------------------------
// Start-up

bool CGameMgr::OpenArchives() {
  LOG("Initializing RezMgr by opening the main rez file...\n");
  if (!g_RezMgr.OpenFromResource(g_hInst, "MAIN")) {
    char sPath[600];
    snprintf(sPath, sizeof(sPath), "%s%s.rez", g_sExePath, "GABLEWOOD2");
    if (!g_RezMgr.Open(sPath, 1, 0)) {
      Zep_Trace("ERROR - Can't open MAIN rez file: %s\n", sPath);
      LOG("Unable to add external main rez file.\n");
      MessageBox(g_hWnd, "ERROR - Can't load main data file. Please re-install the game.", GAME_FULL_TITLE,
                 MB_ICONSTOP);
      return false;
    }
  }
  LOG("Added MAIN rez file\n");
  g_pZepRez = &g_ZepRezWrapRezMgr;

  struct Optional {
    const char* pLabel;
    const char* pResource;
  };
  // The localisation archive's resource is the maker's short name and "L".
  static const Optional s_aryOptional[] = {{"PARTNER", "PARTNER"}, {"LOCALIZE", "FernquillL"}, {"EXTRA", "EXTRA"}};
  for (const Optional& o : s_aryOptional) {
    LOG("Attempting to add optional %s rez file...\n", o.pLabel);
    if (g_RezMgr.OpenAdditionalFromResource(g_hInst, o.pResource, 1))
      LOG("Added %s rez file\n", o.pLabel);
    else
      LOG("%s rez file not found\n", o.pLabel);
  }
  return true;
}

bool CGameMgr::LoadInfoFiles() {
  LOG("Loading zif files...\n");
  g_ZepInfo.SetLog(&g_Log);
  static const char* const s_aryFiles[] = {"game.zif",    "build.zif",    "config.zif",
                                           "partner.zif", "localize.zif", "ingamead.zif"};
  for (const char* pName : s_aryFiles) {
    LoadLooseThenArchived(pName);
    if (QuitDuringStartup()) return false;
  }

  if (g_ZepInfo.Load("language.zif"))
    LogFile("loaded info\\language.zif from file in exe directory\n");
  else if (g_ZepInfo.Load("info\\language.zif", g_pZepRez))
    LogFile("loaded info\\language.zif\n");
  else
    LogFile("failed to load info\\language.zif\n");

  g_ZepInfo.Load("info\\recolor.zif", g_pZepRez);
  g_ZepReColorMgr.Init(&g_ZepInfo);

  // Language texts: a loose meta file, a loose language file, the archived
  // meta file, the archived language file; the first that loads wins.
  CopyText(g_sLanguage, g_ZepInfo.GetValString("language", nullptr, nullptr, "default", "english"), 1023);
  g_bLanguageIsEnglish = strcasecmp(g_sLanguage, "english") == 0;
  char sMeta[1100], sLangFile[1100], sSection[1200];
  snprintf(sMeta, sizeof(sMeta), "meta-%s.zif", g_sLanguage);
  snprintf(sLangFile, sizeof(sLangFile), "lang-%s.zif", g_sLanguage);
  snprintf(sSection, sizeof(sSection), "info\\%s", sLangFile);
  if (g_ZepInfo.Load(sSection, nullptr, sMeta)) {
    CopyText(g_sZepMetaFile, sMeta, sizeof(g_sZepMetaFile));
    g_bZepMetaFileOutsideRez = true;
    LogFile("loaded %s section from meta file %s in exe directory\n", sLangFile, sMeta);
  } else {
    snprintf(g_sZepMetaFile, sizeof(g_sZepMetaFile), "info\\%.1000s", sMeta);
    g_bZepMetaFileOutsideRez = false;
    if (g_ZepInfo.Load(sLangFile)) {
      LogFile("loaded %s from file in exe directory\n", sLangFile);
    } else if (g_ZepInfo.Load(sSection, g_pZepRez, g_sZepMetaFile)) {
      LogFile("loaded %s section from meta file %s\n", sLangFile, g_sZepMetaFile);
    } else {
      g_sZepMetaFile[0] = 0;
      if (g_ZepInfo.Load(sSection, g_pZepRez))
        LogFile("loaded %s\n", sSection);
      else
        LogFile("failed to load %s\n", sSection);
    }
  }

  if (QuitDuringStartup()) return false;
  g_ZepInfo.DumpToLog();
  CopyText(g_sRegion, g_ZepInfo.GetValString("locale", nullptr, nullptr, "region", "northamerica"),
           sizeof(g_sRegion));
  CopyText(g_sHighScoreServerBase,
           g_ZepInfo.GetValString("servers", nullptr, nullptr, "highscore", GAME_DEFAULT_HIGHSCORE_SERVER),
           sizeof(g_sHighScoreServerBase));
  CopyText(g_sImageGridServerBase,
           g_ZepInfo.GetValString("servers", nullptr, nullptr, "imagegrid", GAME_DEFAULT_IMAGEGRID_SERVER),
           sizeof(g_sImageGridServerBase));

  // Text check mode: every text shows as X's, so untranslated texts stand out.
  if (g_ZepInfo.GetValBool("debug", nullptr, nullptr, "relpacexchartest", false)) {
    g_ZepInfo.ReplaceCharsWithString("text", "val", 'X', " ");
    g_ZepInfo.ReplaceCharsWithString("string", "val", 'X', " ");
  }

  LOG("Loading build parameter overrides...\n");
  g_GameOptions.ReadBuildParameters();
  return true;
}

void CGameMgr::BuildVersionStrings() {
  LOG("Looking for a custom channel id...\n");
  if (CC_LookForCustomChannelID())
    LOG("Custom channel id found: %s\n", g_sChannelID);
  else
    LOG("Custom channel id not found\n");
  LOG("Loading build parameter overrides from the registry...\n");
  char sChannel[128];
  if (Utils_GetRegString("ChannelID", g_sRegistryFolder, sChannel, sizeof(sChannel)))
    CopyText(g_sChannelID, sChannel, sizeof(sChannel));

  // "v1.2", then the partner, version and localisation suffixes that are set.
  std::string sVersion = "v1.2";
  for (const char* pSuffix : {(const char*)g_sPartnerVersionSuffix, (const char*)g_sVersionSuffix,
                              (const char*)g_sLocalizeVersionSuffix}) {
    if (pSuffix[0]) {
      sVersion += ".";
      sVersion += pSuffix;
    }
  }
  CopyText(g_sVersionString, sVersion.c_str(), 1023);
  LOG("Version string is %s...\n", g_sVersionString);
  snprintf(g_sVersionStringWithTimeStamp, 2048, "%s (%s)", g_sVersionString, GAME_BUILD_TIME);
  LOG("Version string with time stamp is %s\n", g_sVersionStringWithTimeStamp);
  if (g_sChannelID[0])
    LOG("Channel ID is %s\n", g_sChannelID);
  else
    LOG("Channel ID is empty");
}

void CGameMgr::PerformVersionAdjustments() {
  char sTitle[100];
  ZepInfoLoadString("GAME_TITLE", sTitle, sizeof(sTitle), GAME_FULL_TITLE);
  CopyText(m_sWindowTitle, sTitle, sizeof(m_sWindowTitle));
  if (m_pGameWnd && m_pGameWnd->GetNativeWindow()) HostWindow_SetTitle(m_pGameWnd->GetNativeWindow(), m_sWindowTitle);
  if (g_StateMgr.GetCurStateID() == GAMESTATE_TITLE && g_hWnd) PostMessage(g_hWnd, WM_COMMAND, GAMECMD_TITLE, 0);
}

bool CGameMgr::CheckDisplay() {
  LOG("Checking for valid window mode settings...\n");
  if (!m_bStartFullScreen && m_nDesktopHeight <= 767) {
    if (ShowZifMessageBox("ERROR_DESKTOP_RESOLUTION", MB_YESNO | MB_ICONQUESTION) == IDYES) {
      m_bStartFullScreen = 1;
    } else {
      if (g_hWnd) PostMessage(g_hWnd, WM_CLOSE, 0, 0);
      return false;
    }
  }
  return true;
}

bool CGameMgr::StartEngine() {
  DWORD dwFlags = m_bStartFullScreen ? 0x400 : 0x600;
  if (g_bDisableSysMemToVid) dwFlags &= ~0x400u;
  if (g_bPreLoadAllImages) dwFlags |= 0x800;
  dwFlags |= 0x1080;
  int nDepth = g_bFullScreen32Bit ? 32 : 16;
  LOG("Initializing TROV with Flags value = %i\n", (int)dwFlags);
  LOG("StartFullScreen = %s\n", m_bStartFullScreen ? "true" : "false");

  BOOL bOk = InitTrov(nDepth, dwFlags);
  if (!bOk && m_bStartFullScreen && nDepth != 16) {
    LOG("Trying to initialize TROV again but in full-screen 16-bit color this time...\n");
    bOk = InitTrov(16, dwFlags);
    if (!bOk) bOk = InitTrov(16, dwFlags | 0x200);
  }
  if (!bOk) {
    LOG("ERROR - Can't initialize TROV32!\n");
    ShowZifMessageBox("ERROR_CANTINITTROV", MB_ICONSTOP);
    return false;
  }

  CTrov::SetRestorationHandler(CGameMgr::RestorationHandler);
  if (g_Trov.GetImageMgr()) g_Trov.GetImageMgr()->SetSourceColorKey(255, 0, 255, g_Trov.GetBitDepth());
  // The archive stays open for the whole run: each picture is decoded when
  // a screen first asks for it, not all of them while the game starts.
  if (g_Trov.GetImageMgr()) g_Trov.GetImageMgr()->SetDecodeOnFirstUse(1);
  CSoundMgr* pSound = g_Trov.GetSoundMgr();
  if (pSound) pSound->SetMasterVolume(g_nTempEffectsVol);
  if (g_bDisableAllAudio) {
    LogFile("All audio is disabled.\n");
    if (pSound) pSound->SetSoundOff();
  } else if (CDirectSoundMgrStreamRez* pDevice = g_Trov.GetDirectSoundMgr()) {
    const char* pName = pDevice->GetDeviceName();
    if (pName)
      LogFile("Sound Device Name is %s\n", pName);
    else
      LogFile("Sound Device Name is NULL\n");
    if (g_bDisableFreqControl || (pName && strcasecmp(pName, "Emu10k1m.sys") == 0)) {
      LogFile("Frequency control is disabled.\n");
      pDevice->SetDisableControlFrequency(true);
    }
  }
  LOG("TROV has been successfully initialized.\n");
  return true;
}

void CGameMgr::LoadGlobalResources() {
  Zep_Trace("Loading the global resources\n");
  LOG("Loading global images...\n");
  CRezDir* pDir = g_RezMgr.GetDirFromPath("GAME_IMAGES");
  if (pDir) {
    int n = g_Trov.GetImageMgr() ? g_Trov.GetImageMgr()->AddImageSets(pDir, "GAME", "_") : 0;
    Zep_Trace("Added %i global game image sets\n", n);
  } else {
    Zep_Trace("No GAME_IMAGES sub-dir found in the rez file\n");
  }
  // The cover sprite set is one of the play screen's sprite lists.
  if (!g_pCoverSpriteSet && g_pFrameLinks) g_pCoverSpriteSet = g_pFrameLinks->MakeCoverSpriteSet();
  g_nCoverSpriteLevel = -1;

  LOG("Loading global sounds...\n");
  pDir = g_RezMgr.GetDirFromPath("GAME_SOUNDS");
  if (pDir) {
    int n = g_Trov.GetSoundMgr() ? g_Trov.GetSoundMgr()->AddSounds(pDir, "GAME", "_") : 0;
    Zep_Trace("Added %i global game sounds\n", n);
  } else {
    Zep_Trace("No GAME_SOUNDS sub-dir found in the rez file\n");
  }

  LOG("Loading global animations...\n");
  pDir = g_RezMgr.GetDirFromPath("GAME_ANIS");
  if (pDir) {
    int n = g_Trov.GetAniMgr() ? g_Trov.GetAniMgr()->AddAnis(pDir, "GAME", "_") : 0;
    Zep_Trace("Added %i global game anis\n", n);
  } else {
    Zep_Trace("No GAME_ANIS sub-dir found in the rez file\n");
  }
}

void CGameMgr::SetupSounds() {
  CSoundMgr* pSound = g_Trov.GetSoundMgr();
  if (pSound && pSound->SetPrimaryBufferFormat(1, 0))
    LOG("Successfully set primary audio buffer format to first sound's settings\n");
  else
    LOG("WARNING - Unable to set the primary buffer format for the sounds!\n");
  struct NoReplay {
    const char* pName;
    DWORD dwMs;
  };
  static const NoReplay s_aryNoReplay[] = {{"GAME_A_SHORT_SOUND", 33},       {"GAME_HOUSE_COLLECTRENT1", 100},
                                           {"GAME_HOUSE_COLLECTRENT2", 100}, {"GAME_BAR_GOALCHECK", 100},
                                           {"GAME_BAR_GOALUNCHECK", 100},    {"GAME_HOUSE_DAMAGEAPPEAR", 100}};
  if (pSound)
    for (const NoReplay& r : s_aryNoReplay)
      if (CSound* pItem = pSound->GetSound(r.pName)) pItem->SetNoReplayTime(r.dwMs);
}

BOOL CGameMgr::Init(CZepGameWnd* pWnd, const char* path) {
  s_bInitCalled = true;
  // 1. Defaults of this run.
  g_bUseAppLog = false;
  g_bEnableLogging = false;
  g_bUsePNGAlphaMasksInZims = true;
  g_bLoadPngAlphaMasks = 1;
  g_nWindowsVersion = ZepGetWindowsVersion();

  // 2. Data folder: saved games and the log live there and nowhere else
  // (the player is told, once the texts are loaded, when it cannot be made).
  CPlayerFiles::FindDataFolder();
  // A preferences file without one of the game's settings is not read,
  // nor one the game cannot have written whole (empty, cut short).
  Profile_SetKnownKeyTest(CPlayerFiles::IsGameKey);
  Profile_SetWholeFileTest(CPlayerFiles::WhyPreferencesNotWhole);
  snprintf(g_sIniFile, sizeof(g_sIniFile), "%s%s", g_sUserDataPath, GAME_INI_NAME);

  // 3. The log: this run's, with the one before kept beside it when it grew.
  if (GetPrivateProfileInt("Internal", "EnableLogging", 0, g_sIniFile) && g_sUserDataPath[0]) {
    g_bUseAppLog = true;
    g_bEnableLogging = true;
    char sLog[PATH_MAX + 32];
    snprintf(sLog, sizeof(sLog), "%s%s.log", g_sUserDataPath, "GABLEWOOD2");
    CPlayerFiles::PrepareLog(sLog);
    g_Log.Init(sLog, true, false);
    g_Log.SetMaxSize(CPlayerFiles::kLogMaxBytes);
    MessageBox_SetLogSink(LogBoxText);
    g_Log.printf("Application started.\n");
  }
  LOG("CGameMgr::Init() - Enter\n");

  // 4-6. Framework, frame limiter, clocks.
  if (!CZepGameMgr::Init(pWnd, path)) return 0;
  // A lost display ends the game, but not before the last memory image of
  // play and the preferences are written.
  HostDisplay_SetLostHandler(CGameMgr::OnDisplayLost);
  SetUsingSleep(GetPrivateProfileInt("Internal", "EnableSleep", 0, g_sIniFile) != 0);
  g_hWnd = pWnd->GetHandle();
  g_int64AppStartTime = (int64_t)Zep_GetSystemTime();
  g_dwClockTime = GetTickCount();
  ReadDesktopSize(&m_nDesktopWidth, &m_nDesktopHeight);
  SetFpsLimit(60);
  Zep_srand(GetTickCount());
  // Everything written to the preferences while starting goes to the file
  // in one replacement, when Init ends.
  CProfileBatch batch;
  if (QuitDuringStartup()) return StopStarting();

  // 7-8. Archives.
  if (!OpenArchives()) return 0;
  if (QuitDuringStartup()) return StopStarting();

  // 9. Fonts.
  LOG("Initializing FreeType library...\n");
  CZepFont::InitFreeTypeLibrary();

  // 10-16. Information files, language, build parameters.
  if (!LoadInfoFiles()) return StopStarting();
  // With the texts: what the player must know about the data folder and
  // the preferences before anything is written.
  CPlayerFiles::CheckAtStart();
  // 17-18. Channel and version.
  BuildVersionStrings();
  if (QuitDuringStartup()) return StopStarting();

  // 19. Text.
  LOG("Initializing ZepText...\n");
  g_ZepText.Init(&g_ZepInfo, &g_ZepRezWrapRezMgr, "c:\\windows\\fonts\\", true);
  if (QuitDuringStartup()) return StopStarting();

  // 20. Translation table of text input.
  int nLow = GetZepInfoInt("TRANSLATIONTABLE", "VERSION_LOW", 0);
  int nHigh = GetZepInfoInt("TRANSLATIONTABLE", "VERSION_HIGH", 0);
  const char* pTable = g_ZepInfo.GetValString("TRANSLATIONTABLE", nullptr, nullptr, "FILE", "");
  LogFile("translation table low = %i high = %i file = %s\n", nLow, nHigh, pTable);
  delete g_pTranslateInput;
  g_pTranslateInput = nullptr;
  if (nLow <= g_nWindowsVersion && g_nWindowsVersion <= nHigh && pTable && pTable[0]) {
    g_pTranslateInput = new CZepTranslateCharsToUniCode;
    if (g_pTranslateInput->LoadTable(g_pZepRez, pTable))
      LogFile("Translation table loaded successfully.\n");
    else
      LogFile("Translation table failed to load!\n");
  }

  // 21. Window title.
  LOG("Performing version adjustments...\n");
  PerformVersionAdjustments();

  // 22. Network and the server boards.
  LOG("Initializing network communications...\n");
  if (g_pGameLinks) {
    if (g_bEnableLogging) g_pGameLinks->ServerPostSetLog(&g_Log);
    g_pGameLinks->ServerPostInit();
  } else {
    LOG("Network communications are not part of this build\n");
  }
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) {
    char sName[64];
    snprintf(sName, sizeof(sName), "casual_%i_daily", i + 1);
    g_aryHighScoresDaily[i].Init(sName, false, 20);
    snprintf(sName, sizeof(sName), "casual_%i_alltime", i + 1);
    g_aryHighScoresAllTime[i].Init(sName, false, 20);
  }

  // 23. Options.
  LOG("Loading option settings...\n");
  g_GameOptions.LoadOptions();
  s_bOptionsLoaded = true;
  m_bMuteSound = g_GameOptions.IsMuteSound();
  m_nNumRuns = g_GameOptions.GetNumRuns();
  m_nNumScoreSubmits = g_GameOptions.GetNumScoreSubmits();
  m_bStartFullScreen = g_GameOptions.IsStartFullScreen() ? 1 : 0;
  for (int i = 0; i < 2; i++) {
    m_aryLastLevel[i] = g_GameOptions.GetLastLevel(i);
    m_aryMaxLevel[i] = g_GameOptions.GetMaxLevel(i);
    m_aryModeRuns[i] = g_GameOptions.GetNumModePlays(i);
  }

  // 24. Profiles; a build of another kind starts them afresh.
  LOG("Initializing and loading the user manager...\n");
  g_UserMgr.Init();
  g_UserMgr.Load(g_sIniFile);
  // A deletion a kill interrupted after the list without the profile was
  // written: its saved games go now.
  g_UserMgr.FinishDeletions();
  g_UserMgr.UpdateDefaultUser();
  s_bUsersLoaded = true;
  if (g_sLastVersionSuffix[0] && strcasecmp(g_sLastVersionSuffix, g_sVersionSuffix) != 0 &&
      strcasecmp(g_sLastVersionSuffix, "zep") != 0 && strcasecmp(g_sLastVersionSuffix, "int") != 0 &&
      strcasecmp(g_sVersionSuffix, "zep") != 0 && strcasecmp(g_sVersionSuffix, "int") != 0) {
    g_UserMgr.Init();
    g_UserMgr.UpdateDefaultUser();
  }

  if (QuitDuringStartup()) return StopStarting();

  // 25-28. Display and engine.
  if (!CheckDisplay()) return 0;
  if (!StartEngine()) return 0;
  g_GameOptions.SetEngine(&s_OptionsEngine);
  if (QuitDuringStartup()) return StopStarting();

  // 29. Decoders.
  LOG("Adding OggVorbis sound decoder...\n");
  if (!g_pOggVorbisDecoder) {
    g_pOggVorbisDecoder = new CZepOggVorbisDecoderTrov32;
    if (g_Trov.GetSoundMgr()) g_Trov.GetSoundMgr()->AddSoundFormat(g_pOggVorbisDecoder);
  }
  LOG("Adding Zim decoder...\n");
  if (!g_pZepZimDirectSurfCustomImageDecoder) {
    g_pZepZimDirectSurfCustomImageDecoder =
        new CZepZimDirectSurfCustomImageDecoder(&g_ZepRezWrapRezMgr, &g_ZepText);
    CImageMgr::AddCustomImageFormat(g_pZepZimDirectSurfCustomImageDecoder);
  }

  // 30. Logics and building models.
  LOG("Adding logics...\n");
  AddLogics(&g_Trov);
  LOG("Setting up house data...\n");
  if (g_pGameLinks) g_pGameLinks->SetupHouseData();

  // 31. States: the loading screen first.
  LOG("Initializing the State manager...\n");
  if (!g_StateMgr.Init(nullptr)) return 0;
  CZepEventLoop::RunFor(5);
  if (QuitDuringStartup()) return StopStarting();
  g_StateMgr.SetState(GAMESTATE_LOADING);

  // 32-36. Global resources, box drawing, sounds, music.
  s_pScreenProgress = g_Trov.GetLoadProgressFunc();
  s_dwLastQuitPoll = GetTickCount();
  g_Trov.SetLoadProgressFunc(LoadProgressWithQuit);
  LoadGlobalResources();
  if (g_Trov.GetLoadProgressFunc() == LoadProgressWithQuit) g_Trov.SetLoadProgressFunc(s_pScreenProgress);
  s_pScreenProgress = nullptr;
  if (QuitDuringStartup()) return StopStarting();
  LOG("Initializing message box draw statics...\n");
  CMessageBoxDrawZepFontTrov32::InitStatics(&g_Trov);
  SetupSounds();
  LOG("Initializing the music loader...\n");
  if (g_pGameLinks) g_pGameLinks->InitMusicLoader();
  if (QuitDuringStartup()) return StopStarting();

  // 37. The first screen.
  DWORD dwStart = g_bSkipLogo1 ? GAMESTATE_TITLE : GAMESTATE_LOGO;
  LOG("Setting starting state (%i)...\n", (int)dwStart);
  if (m_pGameApp) m_pGameApp->SetActive(true);
  if (!g_StateMgr.SetState(dwStart)) {
    LOG("The %s screen is not part of this build\n", CStateMgr::GetStateName(dwStart));
    return 0;
  }
  LOG("CGameMgr::Init() - Exit\n");
  // A quit during the first screen's start ends the event loop at once.
  return 1;
}

int CGameMgr::OnDisplayLost() {
  // File work only: the display, SDL and Xlib are not to be touched.
  Utils_LogTrace("The display is gone: the last memory image and the preferences are written\n");
  const int nErr = g_pSaveGameBody && s_bUsersLoaded ? g_pSaveGameBody->WriteOnLeaving(false) : 0;
  if (s_bInitCalled && !s_bTermDone) {
    CProfileBatch batch;
    if (s_bOptionsLoaded) g_GameOptions.SaveOptions();
    if (s_bUsersLoaded) g_UserMgr.SaveCurrentUser();
  }
  // The status says whether play was last left with its town unsaved, as
  // any other end does.
  const bool bUnsaved = nErr != 0 || CPlayerFiles::IsTownLeftUnsaved();
  Utils_LogTrace("The game ends: its display is gone%s\n", bUnsaved ? ", its town not saved" : "");
  return bUnsaved ? GAME_EXIT_TOWN_NOT_SAVED : GAME_EXIT_DISPLAY_LOST;
}

BOOL CGameMgr::StopStarting() {
  LOG("CGameMgr::Init() - closed during start-up\n");
  return 0;
}

// ---------------------------------------------------------------------------
// Shutdown

void CGameMgr::TermResourcesAndEngine() {
  DeleteCoverSprites();

  LOG("Terminating TROV...\n");
  g_GameOptions.SetEngine(nullptr);
  g_Trov.Term();
  g_ZepReColorMgr.Term();
  LOG("Closing RezMgr...\n");
  if (g_RezMgr.IsOpen()) g_RezMgr.Close();
  g_pZepRez = nullptr;
  LOG("Terminating ZepText...\n");
  g_ZepText.Term();
  LOG("Terminating the FreeType library...\n");
  CZepFont::TermFreeTypeLibrary();

  if (g_pOggVorbisDecoder) {
    LOG("Deleting the OggVorbis decoder...\n");
    delete g_pOggVorbisDecoder;
    g_pOggVorbisDecoder = nullptr;
  }
  if (g_pZepZimDirectSurfCustomImageDecoder) {
    LOG("Deleting the Zim decoder...\n");
    // The image manager forgets the decoder before it goes.
    if (g_pCustomImageDecoder == g_pZepZimDirectSurfCustomImageDecoder) {
      g_pCustomImageDecoder = nullptr;
      g_nCustomImageType = 0;
      memset(g_sCustomImageExtension, 0, sizeof(g_sCustomImageExtension));
    }
    delete g_pZepZimDirectSurfCustomImageDecoder;
    g_pZepZimDirectSurfCustomImageDecoder = nullptr;
  }
}

void CGameMgr::Term() {
  LOG("CGameMgr::Term() - Enter\n");
  LOG("Terminating the state manager...\n");
  g_StateMgr.Term();
  if (g_pGameLinks && g_pGameLinks->ExistPlayState()) {
    LOG("Terminating the play state...\n");
    g_pGameLinks->TermPlayState();
  }
  if (s_bTermDone || !s_bInitCalled) {
    LOG("CGameMgr::Term() - Exit (one-shot early return)\n");
    return;
  }
  s_bTermDone = true;

  {
    // Options, scores and profiles in one replacement of the preferences.
    CProfileBatch batch;
    LOG("Saving options...\n");
    if (s_bOptionsLoaded) g_GameOptions.SaveOptions();
    LOG("Saving users...\n");
    if (s_bUsersLoaded) g_UserMgr.SaveCurrentUser();
  }
  LOG("Terminating the User manager...\n");
  g_UserMgr.Term();
  LOG("Terminating the HighScores manager...\n");
  if (g_pGameLinks) g_pGameLinks->TermScoresServerNames();
  LOG("Terminating the music loader...\n");
  if (g_pGameLinks) g_pGameLinks->TermMusicLoader();

  static bool s_bSurveyOpened = false;
  if (g_bDoSurveyLink && !s_bSurveyOpened) {
    s_bSurveyOpened = true;
    Utils_BrowseWeb(g_sSurveyLink);
  }

  TermResourcesAndEngine();

  LOG("Terminating the leaderboards...\n");
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) {
    g_aryHighScoresDaily[i].Term();
    g_aryHighScoresAllTime[i].Term();
  }
  LOG("Terminating the network communications...\n");
  if (g_pGameLinks) g_pGameLinks->ServerPostTerm();
  LOG("Terminating the base class...\n");
  CZepGameMgr::Term();
  LOG("Terminating the log system - END\n");
  if (g_bEnableLogging) {
    MessageBox_SetLogSink(nullptr);
    g_Log.Term();
  }
}

#undef GAME_DEFAULT_HIGHSCORE_SERVER
#undef GAME_DEFAULT_IMAGEGRID_SERVER
#undef GAME_BUILD_TIME
#undef LOG
