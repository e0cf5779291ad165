/*
 * Loads and saves the game's preferences and reads its build parameters into globals and the
 * CGameOptions instance. LoadOptions reads the preferences file into level, audio, display, net,
 * counter and local high-score state, and SaveOptions writes that state back, plus version values
 * through the registry helpers. ReadBuildParameters fills the build globals from g_ZepInfo. It
 * must run before LoadOptions, because LoadOptions reads the stored e-mail fields only when
 * g_bDoEmailCapture is set and lets g_bForceDisableInternetHighScores override the stored records
 * setting. Both of those flags are set only by ReadBuildParameters.
 */
#include "game/app/GameOptions.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/UserMgr.h"
#include "lib/std/ZepStringUtils.h"
#include "platform/Profile.h"

// The single options object. Its constructor calls Clear, so every field starts at a known value
// before LoadOptions runs.
CGameOptions g_GameOptions;

bool g_bAlwaysDownload = false;
bool g_bNeverDownload = false;
int g_nMusicVolume = 100;
int g_nMusicTrack = 0;
int g_nTempEffectsVol = 100;
bool g_bDisableAllAudio = false;
bool g_bDisableLowMemDS = false;
bool g_bDisableFreqControl = false;
bool g_bForceAudioDS = false;
bool g_bConvertSounds44to22 = false;
bool g_bConvertSoundsTo8Bit = false;
bool g_bFullScreen32Bit = true;
bool g_bDisableSysMemToVid = false;
bool g_bDisableOptmizedBlits = false;
bool g_bPreLoadAllImages = false;
bool g_bEnableSleep = false;
bool g_bAlwaysNetConnected = false;
bool g_bDisableRecordsServerCommunications = false;
int64_t g_nLastGetContentTime = 0;
char g_sLastVersionSuffix[30] = "";

char g_sMoreGamesURL[1024] = "";
bool g_bMoreGamesButton = false;
bool g_bVantorrButton = false;
bool g_bDoEmailCapture = false;
bool g_bDidEmailDlg = false;
bool g_bEmailPosted = false;
char g_sEmail[256] = "";
bool g_bRedundantEmailPost = false;
char g_sEmailServer[1024] = "";
char g_sEmailFile[1024] = "";
char g_sEmailPostString[1024] = "";
bool g_bSkipLogo1 = false;
bool g_bDoLogo2 = false;
bool g_bDoVantorrLogoURL = false;
int g_nMoreGamesButtonX = 0;
int g_nMoreGamesButtonY = 0;
bool g_bDisableTitleScreenVersionDisplay = false;
bool g_bForceDisableInternetHighScores = false;
bool g_bRemoveAllHighScores = false;
bool g_bRemoveInternetHighScoreTabs = false;
bool g_bDisablePartyMode = false;
bool g_bDisablePartyChat = false;
bool g_bDisablePartyEmail = false;
bool g_bTellFriendButton = false;
char g_sLockTheme[1024] = "";
char g_sDefaultTheme[1024] = "";
char g_sExternalLoadingScreen[1024] = "";
char g_sExternalTitleScreen[1024] = "";
bool g_bDoServerMessages = false;
bool g_bDoSurveyLink = false;
char g_sSurveyLink[1024] = "";
bool g_bDoTitleLogo2 = false;
// The title logo position used when no TITLE_LOGO2_X or TITLE_LOGO2_Y build value is given.
// ReadBuildParameters passes this current value as the default.
int g_nTitleLogo2X = 114;
int g_nTitleLogo2Y = 710;
char g_sPartnerVersionSuffix[1024] = "";
char g_sLocalizeVersionSuffix[1024] = "";
bool g_bEnableImeOnlyInTextDialogs = false;
int g_nEnableImeMinVersion = 1500;

// Reads a value through g_ZepInfo, passing nullptr for the two lookup arguments between the type
// and the key. The caller's default goes straight through.
int GetZepInfoInt(const char* type, const char* key, int def) {
  return g_ZepInfo.GetValInt(type, nullptr, nullptr, key, def);
}

bool GetZepInfoBool(const char* type, const char* key, bool def) {
  return g_ZepInfo.GetValBool(type, nullptr, nullptr, key, def);
}

// Always reports that no custom channel id was found.
bool CC_LookForCustomChannelID() { return false; }

// Counting on at the top stays at the top.
static int CountOn(int value) { return value < INT_MAX ? value + 1 : INT_MAX; }

// m_pEngine stays null until it is set elsewhere. While it is null, SaveOptions skips the
// engine-only values.
CGameOptions::CGameOptions() : m_pEngine(nullptr) { Clear(); }

void CGameOptions::Clear() {
  m_bMuteSound = false;
  m_nNumRuns = 0;
  m_nNumScoreSubmits = 0;
  m_bStartFullScreen = true;
  m_aryLastLevel[0] = m_aryLastLevel[1] = 0;
  m_aryMaxLevel[0] = m_aryMaxLevel[1] = 0;
  m_aryModeRuns[0] = m_aryModeRuns[1] = 0;
}

void CGameOptions::IncModePlay(int mode) {
  // Modes other than 0 and 1 are ignored. CountOn keeps a run count that is already INT_MAX at
  // INT_MAX instead of letting it wrap.
  if (mode == 0 || mode == 1) m_aryModeRuns[mode] = CountOn(m_aryModeRuns[mode]);
}

void CGameOptions::SetLastLevel(int level, int mode) {
  if (mode == 0 || mode == 1) m_aryLastLevel[mode] = level;
}

void CGameOptions::SetMaxLevel(int level, int mode) {
  // The maximum only rises. With a stored maximum of 12, SetMaxLevel(9, 0) leaves 12, while
  // SetMaxLevel(15, 0) stores 15.
  if ((mode == 0 || mode == 1) && level > m_aryMaxLevel[mode]) m_aryMaxLevel[mode] = level;
}

void CGameOptions::SetHighScoreDefaultName(const char* name) {
  // Makes sure a current user is selected before the name is set on g_User.
  g_UserMgr.UpdateDefaultUser();
  g_User.SetScoreName(name);
  // A changed name is written at once, like every change to the profiles.
  g_UserMgr.SaveCurrentUser();
}

const char* CGameOptions::GetHighScoreDefaultName() {
  g_UserMgr.UpdateDefaultUser();
  return g_User.GetScoreName();
}

static int ReadInt(const char* section, const char* key, int def) {
  return (int)GetPrivateProfileInt(section, key, def, g_sIniFile);
}

// Any non-zero stored value counts as true, so a stored 2 reads as true. The bool default is
// passed on as 1 or 0.
static bool ReadBool(const char* section, const char* key, bool def) { return ReadInt(section, key, def ? 1 : 0) != 0; }

// A volume from the preferences, kept within 0..100.
static int ReadVolume(const char* key) {
  int value = ReadInt("Audio", key, 100);
  // Out-of-range values are clamped. A stored 150 becomes 100 and a stored -5 becomes 0. A missing
  // key gives 100.
  return value < 0 ? 0 : value > 100 ? 100 : value;
}

// A counter from the preferences, within 0..the largest int.
static int ReadCounter(const char* key) {
  // Read as 64-bit so that values too large for an int can be clamped rather than truncated. A
  // stored 5000000000 becomes INT_MAX and a stored -3 becomes 0.
  int64_t value = GetPrivateProfileInt64("Misc", key, 0, g_sIniFile);
  return value < 0 ? 0 : value > INT_MAX ? INT_MAX : (int)value;
}


static const char* TrueFalse(bool b) { return b ? "true" : "false"; }

// "LastGetContentTime" is written under "Misc:LastGetContentTime"; older
// preferences kept it under "Misc,LastGetContentTime".
static int64_t ReadLastGetContentTime() {
  char text[64];
  // A return of 0 means nothing was read under the current key. The whole preferences file is then
  // parsed to look for the older comma-separated key.
  if (GetPrivateProfileString("Misc", "LastGetContentTime", "", text, sizeof(text), g_sIniFile) == 0) {
    std::string file;
    FILE* f = fopen(Profile_GetPreferencesPath().c_str(), "rb");
    if (!f) return 0;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0 && file.size() < (1u << 26)) file.append(chunk, n);
    fclose(f);
    CProfileData data;
    data.Parse(file);
    auto it = data.values.find("Misc,LastGetContentTime");
    if (it == data.values.end()) return 0;
    snprintf(text, sizeof(text), "%s", it->second.c_str());
  }
  long long value = 0;
  // Text that does not start with a number gives 0, the same result as a missing key.
  return sscanf(text, "%lld", &value) == 1 ? (int64_t)value : 0;
}

void CGameOptions::LoadOptions() {
  // Levels.
  for (int i = 0; i < 2; i++) {
    char key[32];
    snprintf(key, sizeof(key), "LastLevel%i", i);
    // Missing level keys load as 20, while Clear sets them to 0.
    m_aryLastLevel[i] = ReadInt("Levels", key, 20);
    snprintf(key, sizeof(key), "MaxLevel%i", i);
    m_aryMaxLevel[i] = ReadInt("Levels", key, 20);
  }
  // Content.
  g_bAlwaysDownload = ReadBool("Content", "AlwaysDownload", false);
  g_bNeverDownload = ReadBool("Content", "NeverDownload", false);
  // Audio.
  m_bMuteSound = ReadBool("Audio", "MuteSound", false);
  g_nMusicVolume = ReadVolume("MusicVolume");
  ReadInt("Audio", "MusicTrack", 1);
  g_nMusicTrack = 0;  // the game always starts with the title music
  g_nTempEffectsVol = ReadVolume("EffectsVolume");
  g_bDisableAllAudio = ReadBool("Audio", "DisableAllAudio", false);
  g_bDisableLowMemDS = ReadBool("Audio", "DisableLowMemDS", false);
  g_bDisableFreqControl = ReadBool("Audio", "DisableFreqControl", false);
  g_bForceAudioDS = ReadBool("Audio", "ForceAudioDS", false);
  // Forcing that audio path also turns on the 8-bit sound conversion. The preferences never turn
  // that conversion off here.
  if (g_bForceAudioDS) g_bConvertSoundsTo8Bit = true;
  Utils_LogTrace("g_bConvertSounds44to22 = %s\n", TrueFalse(g_bConvertSounds44to22));
  Utils_LogTrace("g_bConvertSoundsTo8Bit = %s\n", TrueFalse(g_bConvertSoundsTo8Bit));
  Utils_LogTrace("g_bDisableFreqControl = %s\n", TrueFalse(g_bDisableFreqControl));
  // Display and internal.
  m_bStartFullScreen = ReadBool("Display", "FullScreen", true);
  g_bDisableSysMemToVid = ReadBool("Display", "DisableSysMemToVid", false);
  g_bFullScreen32Bit = ReadBool("Display", "FullScreen32Bit", true);
  g_bPreLoadAllImages = ReadBool("Internal", "PreLoadAllImages", false);
  g_bDisableOptmizedBlits = ReadBool("Display", "DisableOptiBlits", false);
  if (g_bDisableOptmizedBlits) {
    Utils_LogTrace("Disabling optimized blits\n");
    // Called only when the preference disables optimized blits, before any later surface use in
    // this run.
    CDirectSurf::SetLowFuncs(0);
  }
  // Net and misc.
  g_bAlwaysNetConnected = ReadBool("Net", "AlwaysConnected", false);
  // NumRuns counts the current launch. A stored 7 loads as 8, and SaveOptions writes 8 back.
  m_nNumRuns = CountOn(ReadCounter("NumRuns"));
  for (int i = 0; i < 2; i++) {
    char key[32];
    snprintf(key, sizeof(key), "NumModeRuns%i", i);
    m_aryModeRuns[i] = ReadCounter(key);
  }
  m_nNumScoreSubmits = ReadCounter("NumScoreSubmits");
  // The six local boards.
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) {
    // Each local board is initialised with its name before its entries are loaded from the same
    // preferences file.
    g_aryHighScoresLocal[i].Init(g_aryBoardNames[i], false, HIGHSCORE_MAX_ENTRIES);
    g_aryHighScoresLocal[i].LoadEntries(g_sIniFile);
  }
  g_bDisableRecordsServerCommunications = ReadBool("Misc", "DisableWorldRecords", false);
  // A build that forces internet high scores off overrides whatever the player stored.
  if (g_bForceDisableInternetHighScores) g_bDisableRecordsServerCommunications = true;
  char text[64];
  GetPrivateProfileString("Misc", "AppGuid", "", text, 63, g_sIniFile);
  Utils_CopyUTF8(g_sAppGuid, text, sizeof(g_sAppGuid));
  // When no guid was stored, a new one is created. SaveOptions then writes it, so later runs reuse
  // it.
  if (!g_sAppGuid[0]) Utils_CreateGuid(g_sAppGuid, true);
  g_nLastGetContentTime = ReadLastGetContentTime();
  GetPrivateProfileString("Misc", "VersionSuffix", "", text, sizeof(g_sLastVersionSuffix), g_sIniFile);
  Utils_CopyUTF8(g_sLastVersionSuffix, text, sizeof(g_sLastVersionSuffix));
  // The e-mail values are read only when ReadBuildParameters has enabled capture. Otherwise the
  // globals keep their empty defaults.
  if (g_bDoEmailCapture) {
    g_bEmailPosted = ReadBool("Misc", "EmailPosted", false);
    g_bDidEmailDlg = ReadBool("Misc", "DidEmailDlg", false);
    char sEmail[256];
    GetPrivateProfileString("Misc", "Email", "", sEmail, 255, g_sIniFile);
    Utils_CopyUTF8(g_sEmail, sEmail, sizeof(g_sEmail));
  }
}

void CGameOptions::SaveOptions() {
  const char* ini = g_sIniFile;
  // Registry values.
  int major = 0, minor = 0;
  // The version string is split into major and minor numbers, and both are written to the registry
  // folder with the full string.
  Utils_GetVersionNumbersFromString(g_sVersionString, &major, &minor);
  Utils_SetRegString("Version", g_sRegistryFolder, g_sVersionString);
  Utils_SetRegInt("VersionMajor", g_sRegistryFolder, major);
  Utils_SetRegInt("VersionMinor", g_sRegistryFolder, minor);
  Utils_SetRegString("ExePath", g_sRegistryFolder, g_sExePath);
  // Levels and info.
  for (int i = 0; i < 2; i++) {
    char key[32];
    snprintf(key, sizeof(key), "LastLevel%i", i);
    WritePrivateProfileInt("Levels", key, m_aryLastLevel[i], ini);
    snprintf(key, sizeof(key), "MaxLevel%i", i);
    WritePrivateProfileInt("Levels", key, m_aryMaxLevel[i], ini);
  }
  WritePrivateProfileString("Info", "Game", GAME_FULL_TITLE, ini);
  WritePrivateProfileString("Info", "Version", g_sVersionString, ini);
  WritePrivateProfileInt("Content", "AlwaysDownload", g_bAlwaysDownload ? 1 : 0, ini);
  WritePrivateProfileInt("Content", "NeverDownload", g_bNeverDownload ? 1 : 0, ini);
  // Audio: what only the running engine knows is written only while it runs.
  bool engine = m_pEngine && m_pEngine->IsEngineRunning();
  if (engine) {
    WritePrivateProfileInt("Audio", "MuteSound", m_pEngine->IsSoundOff() ? 1 : 0, ini);
    WritePrivateProfileInt("Audio", "EffectsVolume", m_pEngine->GetMasterVolume(), ini);
  }
  WritePrivateProfileInt("Audio", "MusicVolume", g_nMusicVolume, ini);
  WritePrivateProfileInt("Audio", "MusicTrack", g_nMusicTrack, ini);
  if (engine) WritePrivateProfileInt("Display", "FullScreen", m_pEngine->IsFullScreen() ? 1 : 0, ini);
  WritePrivateProfileInt("Net", "AlwaysConnected", g_bAlwaysNetConnected ? 1 : 0, ini);
  WritePrivateProfileInt("Misc", "NumRuns", m_nNumRuns, ini);
  for (int i = 0; i < 2; i++) {
    char key[32];
    snprintf(key, sizeof(key), "NumModeRuns%i", i);
    WritePrivateProfileInt("Misc", key, m_aryModeRuns[i], ini);
  }
  WritePrivateProfileInt("Misc", "NumScoreSubmits", m_nNumScoreSubmits, ini);
  if (g_bDoEmailCapture) {
    WritePrivateProfileInt("Misc", "EmailPosted", g_bEmailPosted ? 1 : 0, ini);
    WritePrivateProfileInt("Misc", "DidEmailDlg", g_bDidEmailDlg ? 1 : 0, ini);
    WritePrivateProfileString("Misc", "Email", g_sEmail, ini);
  }
  // Each board's entries are saved before Term is called on it. LoadOptions is where Init and
  // LoadEntries run again.
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) {
    g_aryHighScoresLocal[i].SaveEntries(ini);
    g_aryHighScoresLocal[i].Term();
  }
  WritePrivateProfileInt("Misc", "DisableWorldRecords", g_bDisableRecordsServerCommunications ? 1 : 0, ini);
  WritePrivateProfileString("Misc", "AppGuid", g_sAppGuid, ini);
  char text[32];
  // The 64-bit time is written as decimal text under the current key. ReadLastGetContentTime
  // parses it back with %lld.
  snprintf(text, sizeof(text), "%lld", (long long)g_nLastGetContentTime);
  WritePrivateProfileString("Misc", "LastGetContentTime", text, ini);
  // The suffix built by ReadBuildParameters is stored. LoadOptions reads it back into
  // g_sLastVersionSuffix, so the next run can compare the two.
  WritePrivateProfileString("Misc", "VersionSuffix", g_sVersionSuffix, ini);
}

// Passes out's current contents as the last argument to CopyZepInfoString, then copies the result
// back into out, bounded by size.
static void ReadOptionText(const char* key, char* out, size_t size) {
  char text[1023];
  CopyZepInfoString(text, sizeof(text), "BUILD", key, out);
  zep_strncpy(out, text, size);
}

void CGameOptions::ReadBuildParameters() {
  ReadOptionText("MORE_GAMES_URL", g_sMoreGamesURL, sizeof(g_sMoreGamesURL));
  // Each boolean and integer build value passes its global's current value as the default, so a
  // key missing from g_ZepInfo leaves the global unchanged.
  g_bMoreGamesButton = GetZepInfoBool("BUILD", "MORE_GAMES_BUTTON", g_bMoreGamesButton);
  g_bVantorrButton = GetZepInfoBool("BUILD", "VANTORR_BUTTON", g_bVantorrButton);
  // E-mail capture: off unless the build turns it on (the shipped pack does not).
  g_bDoEmailCapture = GetZepInfoBool("BUILD", "EMAIL_CAPTURE", false);
  g_bRedundantEmailPost = GetZepInfoBool("BUILD", "REDUNDANT_EMAIL_POST", g_bRedundantEmailPost);
  ReadOptionText("EMAIL_SERVER", g_sEmailServer, sizeof(g_sEmailServer));
  ReadOptionText("EMAIL_FILE", g_sEmailFile, sizeof(g_sEmailFile));
  ReadOptionText("EMAIL_POST_STRING", g_sEmailPostString, sizeof(g_sEmailPostString));
  g_bSkipLogo1 = GetZepInfoBool("BUILD", "SKIP_LOGO_1", g_bSkipLogo1);
  g_bDoLogo2 = GetZepInfoBool("BUILD", "DO_LOGO_2", g_bDoLogo2);
  g_bDoVantorrLogoURL = GetZepInfoBool("BUILD", "DO_VANTORR_LOGO_URL", g_bDoVantorrLogoURL);
  g_nMoreGamesButtonX = GetZepInfoInt("BUILD", "MORE_GAMES_BUTTON_X", g_nMoreGamesButtonX);
  g_nMoreGamesButtonY = GetZepInfoInt("BUILD", "MORE_GAMES_BUTTON_Y", g_nMoreGamesButtonY);
  ReadOptionText("REGISTRY_FOLDER", g_sRegistryFolder, sizeof(g_sRegistryFolder));
  // "unl" is the starting text handed to ReadOptionText for the version suffix.
  char suffix[1024] = "unl";
  ReadOptionText("VERSION_SUFFIX", suffix, sizeof(suffix));
  // At most 1000 characters of the suffix are kept, then ".mac" is appended. For example, a suffix
  // "abc" becomes "abc.mac".
  snprintf(g_sVersionSuffix, sizeof(g_sVersionSuffix), "%.1000s.mac", suffix);
  ReadOptionText("CHANNEL_ID", g_sChannelID, sizeof(g_sChannelID));
  g_bDisableTitleScreenVersionDisplay =
      GetZepInfoBool("BUILD", "DISABLE_TITLE_SCREEN_VERSION_DISPLAY", g_bDisableTitleScreenVersionDisplay);
  g_bForceDisableInternetHighScores =
      GetZepInfoBool("BUILD", "FORCE_DISABLE_INTERNET_HIGH_SCORES", g_bForceDisableInternetHighScores);
  g_bRemoveAllHighScores = GetZepInfoBool("BUILD", "REMOVE_ALL_HIGH_SCORES", g_bRemoveAllHighScores);
  g_bRemoveInternetHighScoreTabs =
      GetZepInfoBool("BUILD", "REMOVE_INTERNET_HIGH_SCORE_TABS", g_bRemoveInternetHighScoreTabs);
  g_bDisablePartyMode = GetZepInfoBool("BUILD", "DISABLE_PARTY_MODE", g_bDisablePartyMode);
  g_bDisablePartyChat = GetZepInfoBool("BUILD", "DISABLE_PARTY_CHAT", g_bDisablePartyChat);
  g_bDisablePartyEmail = GetZepInfoBool("BUILD", "DISABLE_PARTY_EMAIL", g_bDisablePartyEmail);
  g_bTellFriendButton = GetZepInfoBool("BUILD", "TELL_FRIEND_BUTTON", g_bTellFriendButton);
  ReadOptionText("LOCK_THEME", g_sLockTheme, sizeof(g_sLockTheme));
  ReadOptionText("DEFAULT_THEME", g_sDefaultTheme, sizeof(g_sDefaultTheme));
  ReadOptionText("EXTERNAL_LOADING_SCREEN", g_sExternalLoadingScreen, sizeof(g_sExternalLoadingScreen));
  ReadOptionText("EXTERNAL_TITLE_SCREEN", g_sExternalTitleScreen, sizeof(g_sExternalTitleScreen));
  g_bDoServerMessages = GetZepInfoBool("BUILD", "DO_SERVER_MESSAGES", g_bDoServerMessages);
  g_bDoSurveyLink = GetZepInfoBool("BUILD", "DO_SURVEY_LINK", g_bDoSurveyLink);
  ReadOptionText("SURVEY_LINK", g_sSurveyLink, sizeof(g_sSurveyLink));
  g_bDoTitleLogo2 = GetZepInfoBool("BUILD", "DO_TITLE_LOGO2", g_bDoTitleLogo2);
  g_nTitleLogo2X = GetZepInfoInt("BUILD", "TITLE_LOGO2_X", g_nTitleLogo2X);
  g_nTitleLogo2Y = GetZepInfoInt("BUILD", "TITLE_LOGO2_Y", g_nTitleLogo2Y);
  char text[1023];
  // The partner and localize suffixes come from their own sections rather than BUILD, but follow
  // the same copy-then-bound pattern as ReadOptionText.
  CopyZepInfoString(text, sizeof(text), "PARTNER", "PARTNER_VERSION_SUFFIX", g_sPartnerVersionSuffix);
  zep_strncpy(g_sPartnerVersionSuffix, text, sizeof(g_sPartnerVersionSuffix));
  CopyZepInfoString(text, sizeof(text), "LOCALIZE", "LOCALIZE_VERSION_SUFFIX", g_sLocalizeVersionSuffix);
  zep_strncpy(g_sLocalizeVersionSuffix, text, sizeof(g_sLocalizeVersionSuffix));
  bool english = strcasecmp(g_sLanguage, "english") == 0;
  // IME is limited to text dialogs by default for every language except English. The comparison
  // ignores case, so "English" counts as English too.
  g_bEnableImeOnlyInTextDialogs = GetZepInfoBool("BUILD", "ENABLE_IME_ONLY_IN_TEXT_DIALOGS", !english);
  g_nEnableImeMinVersion = GetZepInfoInt("BUILD", "ENABLE_IME_MIN_VERSION", g_nEnableImeMinVersion);
  char separator[63];
  // The thousands separator is replaced only when ZepInfoLoadString returns a non-negative result.
  // Otherwise g_sThousandsSeparator keeps its current value.
  if (ZepInfoLoadString("THOUSANDS_SEPARATOR", separator, sizeof(separator), ",") >= 0)
    Utils_CopyUTF8(g_sThousandsSeparator, separator, sizeof(g_sThousandsSeparator));
}
