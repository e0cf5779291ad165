// The start-up options dialog: with Shift held at start the player sets the
// options the game reads only at start-up (display, audio, logging, the
// frame limiter's way of waiting).
#pragma once

#include "platform/Dialog.h"

// Runs the dialog "STARTUP_OPTIONS": 1 after OK (the nine options written),
// 2 after Cancel (nothing written).
INT_PTR DoStartupDialog();
void ReadStartupOptions();
void WriteStartupOptions();
INT_PTR StartupDialog(HWND window, UINT message, WPARAM id, LPARAM data);
// With Shift (key 56) held, runs the dialog; false when the player
// cancelled it and the program must end.
bool Startup_RunOptionsDialogIfShiftHeld();
bool Startup_RunOptionsDialog(bool shiftHeld);
