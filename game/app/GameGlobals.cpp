/*
 * Defines the shared globals declared in GameGlobals.h with their start values; start-up
 * overwrites most of them.
 */
#include "game/app/GameGlobals.h"

CZepInfo g_ZepInfo;
CZepLog g_Log;
bool g_bUseAppLog = false;
bool g_bEnableLogging = false;
CZepRez* g_pZepRez = nullptr;

char g_sUserDataPath[PATH_MAX] = "";
// Starts as the bare options file name; start-up rewrites it as the data folder followed by that
// name.
char g_sIniFile[PATH_MAX + 64] = GAME_INI_NAME;
char g_sExePath[256] = "";

char g_sZepMetaFile[1024] = "";
bool g_bZepMetaFileOutsideRez = false;
char g_sMetaSectionPrefix[256] = "";

int g_nPlayMode = 0;
bool g_bDevMode = false;
int g_nLevel = 0;
DWORD g_dwGameTime = 0;
DWORD g_dwDeltaTime = 0;
DWORD g_dwLevelTime = 0;
bool g_bGameActive = false;
bool g_bCheater = false;

char g_sAppGuid[64] = "";
char g_sGameGuid[64] = "";
int64_t g_int64AppStartTime = 0;
int64_t g_int64GameStartTime = 0;

char g_sVersionString[1024] = "v1.2";
// Carries no time stamp until start-up builds the version strings.
char g_sVersionStringWithTimeStamp[2048] = "v1.2";
char g_sVersionSuffix[1024] = "unl.mac";
char g_sLanguage[1024] = "english";
char g_sRegion[1024] = "northamerica";
char g_sHighScoreServerBase[1024] = "";
const char* g_sPartnerID = "";
char g_sChannelID[1024] = "";
char g_sRegistryFolder[1024] = "Software\\Vantorr\\Gablewood2";
