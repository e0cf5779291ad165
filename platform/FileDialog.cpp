#include "platform/FileDialog.h"

#include <cstdio>
#include <cstring>

namespace {

typedef void (*NavEventFn)(int, int, FSSpec*);
typedef BOOL (*NavFilterFn)(const char*, BOOL);

// One dialog at a time.
void* gAppNavDialog = nullptr;
NavEventFn gEventProc = nullptr;
NavFilterFn gFilterProc = nullptr;
FileTypeList* theList = nullptr;
int activeMenuItem = -1;
bool replyGood = false;

FileDialogTestDriver s_fileDialogDriver;

// Runs the dialog. No native dialog exists, so unless a test drives it the
// dialog cannot run and the caller sees "cancelled".
void RunDialog(const char* pszKind, const char* pszText) {
  if (!s_fileDialogDriver) {
    std::fprintf(stderr, "%s dialog \"%s\": no file dialogs here, cancelled\n", pszKind,
                 pszText ? pszText : "");
    return;
  }
  int nDialog = 0;
  gAppNavDialog = &nDialog;
  s_fileDialogDriver();
  gAppNavDialog = nullptr;
}

}  // namespace

BOOL NavServicesAvailable() { return TRUE; }

int InitNavServices() {
  if (!NavServicesAvailable()) return 0;
  gEventProc = NavEventProc;
  gFilterProc = NavFilterProc;
  return 1;
}

BOOL SelectFileName(int save, FSSpec* spec, char* title, FileTypeList* list) {
  (void)spec;  // a confirmed choice would be written here
  replyGood = false;
  if (!gEventProc) InitNavServices();
  theList = (!save && list && list->nCount > 0 && list->pEntries) ? list : nullptr;
  activeMenuItem = -1;
  RunDialog(save ? "Save file" : "Open file", title);
  // The list belongs to the caller: forget it with the dialog.
  theList = nullptr;
  activeMenuItem = -1;
  return replyGood;
}

BOOL SelectDirectoryName(char* message, FSSpec* spec) {
  (void)spec;
  // Each dialog answers for itself, never with the previous one's choice.
  replyGood = false;
  if (!gEventProc) InitNavServices();
  theList = nullptr;
  RunDialog("Choose folder", message);
  return replyGood;
}

void BlockMove(const void* source, void* destination, long count) {
  if (count <= 0 || !source || !destination) return;
  std::memmove(destination, source, static_cast<size_t>(count));
}

void NavEventProc(int nMessage, int nValue, FSSpec*) {
  switch (nMessage) {
    case kNavMsgPopupChoice:
      activeMenuItem = nValue;
      break;
    case kNavMsgUserAction:
      // Only a cancel can arrive: without a native dialog there is no
      // reply holding a chosen item to confirm.
      if (nValue == kNavActionCancel) replyGood = false;
      break;
    case kNavMsgTerminate:
      gAppNavDialog = nullptr;
      break;
    default:
      break;
  }
}

BOOL NavFilterProc(const char* pszName, BOOL bFolder) {
  if (!theList || activeMenuItem < 0 || activeMenuItem >= theList->nCount) return TRUE;
  if (bFolder || !pszName) return TRUE;
  const size_t nLength = std::strlen(pszName);
  // A name too long for a file record cannot be tested: shown.
  if (nLength > 63) return TRUE;
  if (nLength < 4) return FALSE;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pszName + nLength - 4);
  const DWORD nEnding = (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) |
                        (static_cast<DWORD>(p[2]) << 8) | static_cast<DWORD>(p[3]);
  return nEnding == theList->pEntries[activeMenuItem].nEnding;
}

void FileDialog_SetTestDriver(FileDialogTestDriver driver) { s_fileDialogDriver = std::move(driver); }
