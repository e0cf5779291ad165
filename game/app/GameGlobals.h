// The application-wide values that the game's managers and screens share:
// the information store, the log, the folders, the clocks of play, the
// version and identity texts. Start-up fills most of them; everything here
// is main-thread state unless said otherwise.
#pragma once

#include <limits.h>

#include <cstdint>

#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRez.h"
#include "lib/std/ZepLog.h"
#include "platform/WinTypes.h"

// The loaded information files (configuration, build parameters, texts).
extern CZepInfo g_ZepInfo;
// The application log and whether it is on ("EnableLogging").
extern CZepLog g_Log;
extern bool g_bUseAppLog;
extern bool g_bEnableLogging;
// The archive interface that information files and texts are read through
// (null until the archives are open).
extern CZepRez* g_pZepRez;

// The data folder (with a trailing '/') and the options file name handed to
// every profile-string call (the platform ignores it).
extern char g_sUserDataPath[PATH_MAX];
extern char g_sIniFile[PATH_MAX + 64];
// The program-folder prefix: empty on this platform.
extern char g_sExePath[256];

// Language meta file in use (empty when none), whether it is a loose file,
// and the prefix of its sections.
extern char g_sZepMetaFile[1024];
extern bool g_bZepMetaFileOutsideRez;
extern char g_sMetaSectionPrefix[256];

// Play: mode (0 campaign, 1 casual), level, clocks.
extern int g_nPlayMode;
// Developer mode: switched by the play screen and saved with the game.
extern bool g_bDevMode;
extern int g_nLevel;
extern DWORD g_dwGameTime;
extern DWORD g_dwDeltaTime;
extern DWORD g_dwLevelTime;
// Set when a new game starts; clear while no game is active.
extern bool g_bGameActive;
// The current game was played with a cheat.
extern bool g_bCheater;

// Identity and times of the installation, the program run and the game.
extern char g_sAppGuid[64];
extern char g_sGameGuid[64];
extern int64_t g_int64AppStartTime;
extern int64_t g_int64GameStartTime;

// Version and server texts.
extern char g_sVersionString[1024];
extern char g_sVersionStringWithTimeStamp[2048];
extern char g_sVersionSuffix[1024];
extern char g_sLanguage[1024];
extern char g_sRegion[1024];
extern char g_sHighScoreServerBase[1024];
extern const char* g_sPartnerID;
extern char g_sChannelID[1024];
extern char g_sRegistryFolder[1024];

// The game's full title and the name of the options file.
#define GAME_FULL_TITLE "Gablewood 2: Valley Pride"
#define GAME_INI_NAME "Gablewood2.ini"
