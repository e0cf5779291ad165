// The game's settings: options kept as profile strings (read once at
// start-up, written once at shutdown), registry values under the registry
// folder, and the build parameters of the information files. The game
// manager holds one CGameOptions (g_GameOptions) and calls LoadOptions,
// SaveOptions and ReadBuildParameters at their places in start-up and
// shutdown.
#pragma once

#include <cstdint>

// What the options read from the running engine and its sound manager;
// the engine's owner installs it while the engine runs.
class CGameOptionsEngine {
 public:
  virtual ~CGameOptionsEngine() {}
  virtual bool IsEngineRunning() = 0;
  // Sound switched off in the sound manager.
  virtual bool IsSoundOff() = 0;
  // The sound manager's master volume (0..100).
  virtual int GetMasterVolume() = 0;
  virtual bool IsFullScreen() = 0;
};

class CGameOptions {
 public:
  CGameOptions();
  void Clear();

  void LoadOptions();
  void SaveOptions();
  // The build parameters, in the order start-up reads them.
  void ReadBuildParameters();

  void SetEngine(CGameOptionsEngine* engine) { m_pEngine = engine; }

  bool IsMuteSound() const { return m_bMuteSound; }
  bool IsStartFullScreen() const { return m_bStartFullScreen; }
  int GetNumRuns() const { return m_nNumRuns; }
  int GetNumScoreSubmits() const { return m_nNumScoreSubmits; }
  void IncrementNumScoreSubmits() {
    if (m_nNumScoreSubmits < 2147483647) m_nNumScoreSubmits++;
  }
  int GetNumModePlays(int mode) const { return (mode == 0 || mode == 1) ? m_aryModeRuns[mode] : 0; }
  void IncModePlay(int mode);
  int GetLastLevel(int mode) const { return (mode == 0 || mode == 1) ? m_aryLastLevel[mode] : 0; }
  int GetMaxLevel(int mode) const { return (mode == 0 || mode == 1) ? m_aryMaxLevel[mode] : 0; }
  void SetLastLevel(int level, int mode);
  void SetMaxLevel(int level, int mode);

  // The current profile's score name (a current profile is made first).
  // Setting it writes the profiles at once.
  void SetHighScoreDefaultName(const char* name);
  const char* GetHighScoreDefaultName();

 private:
  CGameOptionsEngine* m_pEngine;
  bool m_bMuteSound;
  int m_nNumRuns;
  int m_nNumScoreSubmits;
  bool m_bStartFullScreen;
  int m_aryLastLevel[2];
  int m_aryMaxLevel[2];
  int m_aryModeRuns[2];
};

extern CGameOptions g_GameOptions;

// No custom channel ids exist on this platform: always false.
bool CC_LookForCustomChannelID();

// Lookups in the first element of a section of g_ZepInfo.
int GetZepInfoInt(const char* type, const char* key, int def);
bool GetZepInfoBool(const char* type, const char* key, bool def);

// Options.
extern bool g_bAlwaysDownload;
extern bool g_bNeverDownload;
extern int g_nMusicVolume;
extern int g_nMusicTrack;
extern int g_nTempEffectsVol;
extern bool g_bDisableAllAudio;
extern bool g_bDisableLowMemDS;
extern bool g_bDisableFreqControl;
extern bool g_bForceAudioDS;
extern bool g_bConvertSounds44to22;
extern bool g_bConvertSoundsTo8Bit;
extern bool g_bFullScreen32Bit;
extern bool g_bDisableSysMemToVid;
extern bool g_bDisableOptmizedBlits;
extern bool g_bPreLoadAllImages;
extern bool g_bEnableSleep;
extern bool g_bAlwaysNetConnected;
extern bool g_bDisableRecordsServerCommunications;
extern int64_t g_nLastGetContentTime;
extern char g_sLastVersionSuffix[30];

// Build parameters.
extern char g_sMoreGamesURL[1024];
extern bool g_bMoreGamesButton;
extern bool g_bVantorrButton;
extern bool g_bDoEmailCapture;
// The e-mail capture's state, kept with the options while it is on: the box
// was shown, the address was handed over, the address entered.
extern bool g_bDidEmailDlg;
extern bool g_bEmailPosted;
extern char g_sEmail[256];
extern bool g_bRedundantEmailPost;
extern char g_sEmailServer[1024];
extern char g_sEmailFile[1024];
extern char g_sEmailPostString[1024];
extern bool g_bSkipLogo1;
extern bool g_bDoLogo2;
extern bool g_bDoVantorrLogoURL;
extern int g_nMoreGamesButtonX;
extern int g_nMoreGamesButtonY;
extern bool g_bDisableTitleScreenVersionDisplay;
extern bool g_bForceDisableInternetHighScores;
extern bool g_bRemoveAllHighScores;
extern bool g_bRemoveInternetHighScoreTabs;
extern bool g_bDisablePartyMode;
extern bool g_bDisablePartyChat;
extern bool g_bDisablePartyEmail;
extern bool g_bTellFriendButton;
extern char g_sLockTheme[1024];
extern char g_sDefaultTheme[1024];
extern char g_sExternalLoadingScreen[1024];
extern char g_sExternalTitleScreen[1024];
extern bool g_bDoServerMessages;
extern bool g_bDoSurveyLink;
extern char g_sSurveyLink[1024];
extern bool g_bDoTitleLogo2;
extern int g_nTitleLogo2X;
extern int g_nTitleLogo2Y;
extern char g_sPartnerVersionSuffix[1024];
extern char g_sLocalizeVersionSuffix[1024];
extern bool g_bEnableImeOnlyInTextDialogs;
extern int g_nEnableImeMinVersion;
