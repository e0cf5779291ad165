/*
 * Keeps nine start-up switches in file-local flags, loads them from the game's ini file, lets a
 * modal dialog edit them, and writes them back only when OK is pressed. DoStartupDialog first
 * builds the ini path, then reads the flags, then runs the dialog. The dialog procedure copies the
 * flags into its boxes when it opens and reads the boxes back on OK.
 * Startup_RunOptionsDialogIfShiftHeld shows the dialog only while a key is held; otherwise it
 * answers true at once.
 */
#include "game/app/StartupDialog.h"

#include <cstdio>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "platform/Profile.h"
#include "platform/WinInput.h"

// The dialog's own copies of the nine settings.
static bool s_bDisableAllAudio = false;
static bool s_bFullScreen = true;
static bool s_bFullScreen32Bit = true;
static bool s_bEnableLogging = false;
static bool s_bEnableSleep = false;
static bool s_bDisableOptiBlits = false;
static bool s_bDisableLowMemDS = false;
static bool s_bDisableFreqControl = false;
static bool s_bForceAudioDS = false;

// Control ids in the STARTUP_OPTIONS layout. The switch below also handles the standard OK (1) and
// Cancel (2) command ids.
enum {
  IDC_FULLSCREEN = 1002,
  IDC_WINDOW = 1004,
  IDC_DISABLE_OPTIBLITS = 1006,
  IDC_LOGGING = 1008,
  IDC_DISABLE_AUDIO = 1009,
  IDC_16BIT = 1010,
  IDC_DISABLE_LOWMEM = 1011,
  IDC_FORCE_AUDIO = 1012,
  IDC_DISABLE_FREQ = 1013,
  IDC_OPEN_FOLDER = 1014,
  IDC_SLEEP = 1015
};

// A missing key yields def, and any non-zero stored value reads as true, so a stored 2 gives true.
static bool ReadSetting(const char* section, const char* key, bool def) {
  return GetPrivateProfileInt(section, key, def ? 1 : 0, g_sIniFile) != 0;
}

// Must run after g_sIniFile is set, as DoStartupDialog does; each default applies only to a key
// absent from the file.
void ReadStartupOptions() {
  s_bDisableAllAudio = ReadSetting("Audio", "DisableAllAudio", false);
  s_bFullScreen = ReadSetting("Display", "FullScreen", true);
  s_bFullScreen32Bit = ReadSetting("Display", "FullScreen32Bit", true);
  s_bEnableLogging = ReadSetting("Internal", "EnableLogging", false);
  s_bEnableSleep = ReadSetting("Internal", "EnableSleep", false);
  s_bDisableOptiBlits = ReadSetting("Display", "DisableOptiBlits", false);
  s_bDisableLowMemDS = ReadSetting("Audio", "DisableLowMemDS", false);
  s_bDisableFreqControl = ReadSetting("Audio", "DisableFreqControl", false);
  s_bForceAudioDS = ReadSetting("Audio", "ForceAudioDS", false);
}

// Writes each flag as 0 or 1 under the same section and key that ReadStartupOptions reads, so a
// later read returns the same nine values.
void WriteStartupOptions() {
  CProfileBatch batch;
  WritePrivateProfileInt("Audio", "DisableAllAudio", s_bDisableAllAudio ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Display", "FullScreen", s_bFullScreen ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Display", "FullScreen32Bit", s_bFullScreen32Bit ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Internal", "EnableLogging", s_bEnableLogging ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Internal", "EnableSleep", s_bEnableSleep ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Display", "DisableOptiBlits", s_bDisableOptiBlits ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Audio", "DisableLowMemDS", s_bDisableLowMemDS ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Audio", "DisableFreqControl", s_bDisableFreqControl ? 1 : 0, g_sIniFile);
  WritePrivateProfileInt("Audio", "ForceAudioDS", s_bForceAudioDS ? 1 : 0, g_sIniFile);
}

// Answers non-zero when the dialog is done (the dialog layer ends it then).
INT_PTR StartupDialog(HWND window, UINT message, WPARAM id, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Full screen and window are set as a pair, so exactly one of them starts checked.
    SetCheckBoxValue(window, IDC_FULLSCREEN, s_bFullScreen ? 1 : 0);
    SetCheckBoxValue(window, IDC_WINDOW, s_bFullScreen ? 0 : 1);
    SetCheckBoxValue(window, IDC_DISABLE_AUDIO, s_bDisableAllAudio ? 1 : 0);
    SetCheckBoxValue(window, IDC_LOGGING, s_bEnableLogging ? 1 : 0);
    // The box chooses 16-bit, so it shows the inverse of the 32-bit flag; OK inverts it back.
    SetCheckBoxValue(window, IDC_16BIT, s_bFullScreen32Bit ? 0 : 1);
    SetCheckBoxValue(window, IDC_DISABLE_OPTIBLITS, s_bDisableOptiBlits ? 1 : 0);
    SetCheckBoxValue(window, IDC_DISABLE_LOWMEM, s_bDisableLowMemDS ? 1 : 0);
    SetCheckBoxValue(window, IDC_DISABLE_FREQ, s_bDisableFreqControl ? 1 : 0);
    SetCheckBoxValue(window, IDC_FORCE_AUDIO, s_bForceAudioDS ? 1 : 0);
    // The sleep box shows what the layout gives it.
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(id)) {
    case 1:
      // If neither radio is checked, s_bFullScreen keeps its previous value.
      if (GetDialogControlValue(window, IDC_FULLSCREEN)) {
        s_bFullScreen = true;
      } else if (GetDialogControlValue(window, IDC_WINDOW)) {
        s_bFullScreen = false;
      }
      s_bDisableAllAudio = GetDialogControlValue(window, IDC_DISABLE_AUDIO) != 0;
      s_bFullScreen32Bit = GetDialogControlValue(window, IDC_16BIT) == 0;
      s_bEnableLogging = GetDialogControlValue(window, IDC_LOGGING) != 0;
      s_bEnableSleep = GetDialogControlValue(window, IDC_SLEEP) != 0;
      s_bDisableOptiBlits = GetDialogControlValue(window, IDC_DISABLE_OPTIBLITS) != 0;
      s_bDisableLowMemDS = GetDialogControlValue(window, IDC_DISABLE_LOWMEM) != 0;
      s_bDisableFreqControl = GetDialogControlValue(window, IDC_DISABLE_FREQ) != 0;
      s_bForceAudioDS = GetDialogControlValue(window, IDC_FORCE_AUDIO) != 0;
      // The file is written before EndDialog; the result 1 is what tells DoStartupDialog's caller
      // that OK was chosen.
      WriteStartupOptions();
      EndDialog(window, 1);
      return 1;
    case 2:
      // Cancel leaves both the flags and the file as they were.
      EndDialog(window, 2);
      return 1;
    case IDC_OPEN_FOLDER:
      // The data folder is not known yet at this point of start-up: the path
      // is empty and nothing opens (and the safe opener takes no paths).
      if (g_sUserDataPath[0]) Utils_BrowseWeb(g_sUserDataPath);
      return 0;  // the dialog stays open (a non-zero answer would end it)
    default:
      return 0;
  }
}

INT_PTR DoStartupDialog() {
  char folder[512];
  // When the folder lookup fails, the user data path becomes the executable's path; the ini path
  // is then that path followed by GAME_INI_NAME.
  if (!Utils_GetFolderPath(folder, 35, true)) snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s", g_sExePath);
  snprintf(g_sIniFile, sizeof(g_sIniFile), "%s%s", g_sUserDataPath, GAME_INI_NAME);
  ReadStartupOptions();
  // Blocks until the dialog ends and answers its EndDialog value: 1 for OK, 2 for Cancel.
  return DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, StartupDialog);
}

// Only OK starts the game: Cancel, and a dialog that could not be shown,
// end it before anything changed.
bool Startup_RunOptionsDialog(bool shiftHeld) { return !shiftHeld || DoStartupDialog() == 1; }

// Answers true without showing anything when the key is not held.
bool Startup_RunOptionsDialogIfShiftHeld() { return Startup_RunOptionsDialog(macIsKeyDown(56) != 0); }
