// Modal message boxes on SDL, and the switch that turns every box and dialog
// off for tests (GABLEWOOD2_NO_DIALOGS=1).
#pragma once

enum HostAlertKind { kHostAlertPlain = 0, kHostAlertNote, kHostAlertCaution, kHostAlertStop };

// Shows a box with the buttons in order (left to right), nDefault answering
// Return and nCancel answering Escape (-1: none). Returns the index of the
// pressed button, or -1 when no box could be shown.
int HostMessageBox_Show(int nKind, const char* pszTitle, const char* pszText,
                        const char* const* apszButtons, int nButtons, int nDefault, int nCancel);

// Tests replace SDL_ShowMessageBox to see the box that would be shown
// (null: the real one).
#include <SDL_messagebox.h>
typedef int (*HostMessageBoxShowFn)(const SDL_MessageBoxData* pData, int* pnButton);
void HostMessageBox_SetShowFunc(HostMessageBoxShowFn pShow);

// True while GABLEWOOD2_NO_DIALOGS is set to a non-empty value other than "0".
bool HostMessageBox_DialogsDisabled();
