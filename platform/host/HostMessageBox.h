// Modal message boxes on SDL, and the switch that turns every box and dialog
// off for tests (GABLEWOOD2_NO_DIALOGS=1).
#pragma once

#include <cstddef>
#include <string>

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

// The text cut into lines of at most nColumns characters, as a box shows
// it: at spaces, and a word longer than a line (a path) after one of its
// '/', or inside it when it has none. Line breaks of the text stay.
std::string HostMessageBox_WrapText(const std::string& text, size_t nColumns);
// The width of a box's lines, in characters.
const size_t kHostMessageBoxColumns = 72;

// True once the program was told to end (SIGTERM, SIGINT, SIGHUP), in play
// or while a box was up: that box was closed at once, unanswered (Show
// returned -1), a quit was posted as such a signal posts in play, and every
// later box answers its default at once without showing.
bool HostMessageBox_IsEnding();
// Forgets that (tests that send the signal).
void HostMessageBox_ClearEnding();

// True while GABLEWOOD2_NO_DIALOGS is set to a non-empty value other than "0".
bool HostMessageBox_DialogsDisabled();
