// Open-file, save-file and choose-folder dialogs, as the game's tools call
// them. There is no native file dialog on this platform: a dialog that
// would be shown answers "cancelled" (false) at once and leaves the
// caller's file record as it was. The dialog's event handler and
// file filter are kept so that a dialog (or a test) can drive them.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/WinTypes.h"

// A file record: volume, parent folder and a length-prefixed name of
// at most 63 characters; 70 bytes with no padding.
#pragma pack(push, 1)
struct FSSpec {
  int16_t vRefNum;
  int32_t parID;
  unsigned char name[64];
};
#pragma pack(pop)
static_assert(sizeof(FSSpec) == 70, "a file record is 70 bytes");

// A four-character code, first character in the highest byte: ".bmp".
constexpr DWORD FileDialogCode(const char (&s)[5]) {
  return (static_cast<DWORD>(static_cast<unsigned char>(s[0])) << 24) |
         (static_cast<DWORD>(static_cast<unsigned char>(s[1])) << 16) |
         (static_cast<DWORD>(static_cast<unsigned char>(s[2])) << 8) |
         static_cast<DWORD>(static_cast<unsigned char>(s[3]));
}

// One kind of file in the open dialog's kinds menu.
struct FileTypeEntry {
  DWORD nEnding;           // the last four characters of the name, as a code
  char szMenuText[64];     // zero-terminated menu text
  void* hMenuString;       // filled and released by the dialog
};

struct FileTypeList {
  int32_t nCount;
  FileTypeEntry* pEntries;
};

// Always true.
BOOL NavServicesAvailable();
// Prepares the dialogs' callbacks; 1.
int InitNavServices();

// An open (save = 0) or save dialog; true when the user confirmed, and spec
// then names the chosen file. Here: false, spec untouched.
BOOL SelectFileName(int save, FSSpec* spec, char* title, FileTypeList* list);
// A choose-folder dialog; true when the user confirmed. Here: false, spec
// untouched.
BOOL SelectDirectoryName(char* message, FSSpec* spec);

// Copies count bytes, overlapping ranges allowed; nothing for count <= 0.
void BlockMove(const void* source, void* destination, long count);

// Messages a dialog sends its event handler.
enum {
  kNavMsgTerminate = 3,    // the dialog ends
  kNavMsgPopupChoice = 8,  // value: the chosen entry of the kinds menu
  kNavMsgUserAction = 12   // value: the action below
};
enum { kNavActionCancel = 1, kNavActionOpen = 2, kNavActionSave = 3, kNavActionChoose = 4 };

// The event handler of the running dialog (spec is the caller's).
void NavEventProc(int nMessage, int nValue, FSSpec* spec);
// Whether the open dialog shows an item: everything without a kinds list or
// a valid kinds choice; folders and items without a name always; a file
// when its name ends in the chosen kind's four characters (case matters).
BOOL NavFilterProc(const char* pszName, BOOL bFolder);

// Test hook: runs while a dialog is open (in place of the user), and may
// call NavEventProc and NavFilterProc. Empty: no dialog runs at all.
typedef std::function<void()> FileDialogTestDriver;
void FileDialog_SetTestDriver(FileDialogTestDriver driver);
