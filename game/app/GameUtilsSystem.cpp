// Identifier texts, files and folders, the browser, the clipboard, text
// resources, the log and the logged-in user's name.
#include <pwd.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "platform/Dialog.h"
#include "platform/Paths.h"
#include "platform/WinMisc.h"
#include "platform/host/HostWindow.h"

// ---------------------------------------------------------------------------
// Identifier texts

bool Utils_FormatGuid(char* buffer, const unsigned char b[16], bool plain) {
  // Builds the text from 16 bytes: bytes 0..3 are read little-endian into one number, bytes 4..5
  // and 6..7 into two more, then bytes 8..15 follow one at a time. plain leaves out the braces. %X
  // adds no leading zeros, so the longest result is 44 characters with braces, plus the
  // terminator, and buffer must hold that.
  if (!buffer || !b) return false;
  unsigned int d1 = (unsigned int)b[0] | (unsigned int)b[1] << 8 | (unsigned int)b[2] << 16 |
                    (unsigned int)b[3] << 24;
  unsigned int d2 = (unsigned int)b[4] | (unsigned int)b[5] << 8;
  unsigned int d3 = (unsigned int)b[6] | (unsigned int)b[7] << 8;
  sprintf(buffer, plain ? "%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X" : "{%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X}", d1, d2, d3,
          b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return true;
}

bool Utils_CreateGuid(char* buffer, bool plain) {
  if (!buffer) return false;
  // A random (version 4) UUID.
  std::random_device device;
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 4) {
    unsigned int r = device();
    memcpy(bytes + i, &r, 4);
  }
  // Keeps the low nibble and sets the high one to 4: 0xA7 becomes 0x47. Byte 7 is the high byte of
  // d3 in Utils_FormatGuid.
  bytes[7] = (unsigned char)((bytes[7] & 0x0F) | 0x40);  // version, in the third group's high byte
  // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF.
  bytes[8] = (unsigned char)((bytes[8] & 0x3F) | 0x80);  // variant
  return Utils_FormatGuid(buffer, bytes, plain);
}

// ---------------------------------------------------------------------------
// Files and folders

bool Utils_ExistFile(const char* path) {
  // Here a file exists if it opens for reading, so a file that exists but can't be opened counts
  // as absent.
  if (!path) return false;
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  fclose(f);
  return true;
}

bool Utils_GetFolderPath(char* buffer, int folder, bool) {
  // Only folder number 35 gets an answer, and the answer is the application support path. Any
  // other number, or a failed path lookup, gives false. buffer must hold 512 bytes, and longer
  // paths are cut.
  if (!buffer || folder != 35) return false;
  char path[512];
  if (!GetAppSupportPath(path, sizeof(path))) return false;
  snprintf(buffer, 512, "%s", path);
  return true;
}

// ---------------------------------------------------------------------------
// Browser and e-mail

bool Utils_BrowseWeb(const char* url) {
  if (!url) return false;
  // The safe opener takes only web and mail addresses.
  return LaunchURL(url) != 0;
}

bool Utils_BrowseWebFormal(const char*) { return false; }

bool Utils_IsValidEmail(const char* text) {
  if (!text) return false;
  return strlen(text) > 5 && strchr(text, '@') && strchr(text, '.') && !strchr(text, ',') && !strchr(text, ' ');
}

// ---------------------------------------------------------------------------
// Clipboard (the host's; needs the window system)

bool Utils_GetClipboardText(char* buffer, int length) {
  // length is the byte size of buffer, terminator included. Utils_CopyUTF8 cuts long clipboard
  // text to fit. When the host read fails, buffer is left as it was.
  if (!buffer || length < 1) return false;
  std::string text;
  if (!HostClipboard_GetText(text)) return false;
  Utils_CopyUTF8(buffer, text.c_str(), (size_t)length);
  return true;
}

bool Utils_SetClipboardText(const char* text) { return HostClipboard_SetText(text); }

// ---------------------------------------------------------------------------
// Text resources: loose files in the resources folder

char* Utils_GetResourceText(void*, const char* name) {
  // Names with a slash, and the names "." and "..", are refused, which keeps the lookup to single
  // names.
  if (!name || !name[0] || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return nullptr;
  char path[1024];
  if (!GetResourcePath(name, path, sizeof(path))) return nullptr;
  size_t len = strlen(path);
  // A trailing slash from the path lookup is dropped so that fopen gets a file name.
  if (len && path[len - 1] == '/') path[len - 1] = 0;
  FILE* f = fopen(path, "rb");
  if (!f) return nullptr;
  char* result = nullptr;
  if (fseek(f, 0, SEEK_END) == 0) {
    long size = ftell(f);
    // A size that can't be read, or one over 16 MiB, gives nullptr.
    if (size >= 0 && size <= 16 * 1024 * 1024 && fseek(f, 0, SEEK_SET) == 0) {
      // The 32 extra zeroed bytes keep the text NUL-terminated, so an empty file gives a non-null
      // empty string. A short read frees the block and gives nullptr. The caller releases the
      // result with Utils_FreeResourceText.
      result = (char*)calloc((size_t)size + 32, 1);
      if (result && fread(result, 1, (size_t)size, f) != (size_t)size) {
        free(result);
        result = nullptr;
      }
    }
  }
  fclose(f);
  return result;
}

bool Utils_FreeResourceText(char* text) {
  if (!text) return false;
  free(text);
  return true;
}

bool Utils_FillResourceText(void*, HWND windowOrControl, const char* name) {
  if (!windowOrControl || !name) return false;
  // Windows here have no title of their own to set.
  Utils_LogTrace("Utils_FillResourceText : no window title for %s\n", name);
  return false;
}

bool Utils_FillControlWithResourceText(void*, HWND dialog, int itemId, const char* name) {
  if (!dialog || !name) return false;
  // When the resource can't be read, this returns false. Otherwise SetDlgItemText's result
  // decides, and the text is freed either way.
  char* text = Utils_GetResourceText(nullptr, name);
  if (!text) return false;
  bool ok = SetDlgItemText(dialog, itemId, text) != 0;
  Utils_FreeResourceText(text);
  return ok;
}

bool Utils_ExtractResourceToFile(void*, const char*, const char*, const char*) { return true; }

bool Utils_ExtractResourceToBuffer(void*, const char*, const char*, DWORD*) { return false; }

// ---------------------------------------------------------------------------
// Log and heap

void Utils_LogTrace(const char* format, ...) {
  // When the app log is off, nothing is formatted.
  if (!g_bUseAppLog || !format) return;
  // A line is written whole, however long the paths in it.
  char line[512];
  va_list args, again;
  va_start(args, format);
  // The first vsnprintf uses up args, so a copy is kept for a second pass in case the line doesn't
  // fit.
  va_copy(again, args);
  const int n = vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // vsnprintf returns the full length it needed. A 600-character line gives n = 600, so a 601-byte
  // string is filled and then cut back to 600 before printing. A negative n prints nothing.
  if (n >= (int)sizeof(line)) {
    std::string whole((size_t)n + 1, '\0');
    vsnprintf(&whole[0], whole.size(), format, again);
    whole.resize((size_t)n);
    g_Log.printString(whole.c_str());
  } else if (n >= 0) {
    g_Log.printString(line);
  }
  va_end(again);
}

int Utils_HeapDump(int flag) { return flag; }

int Utils_HeapSize(int, const char*) { return 0; }

// ---------------------------------------------------------------------------
// The logged-in user

static bool SystemUserNameFromHost(char* buffer, size_t size) {
  // The password entry is tried first and the USER variable last.
  struct passwd* pw = getpwuid(getuid());
  if (pw) {
    // The full name is the first comma-separated field of the comment.
    if (pw->pw_gecos && pw->pw_gecos[0] && pw->pw_gecos[0] != ',') {
      char full[256];
      snprintf(full, sizeof(full), "%s", pw->pw_gecos);
      // The comment "Full Name,Room,Phone" becomes "Full Name".
      char* comma = strchr(full, ',');
      if (comma) *comma = 0;
      Utils_CopyUTF8(buffer, full, size);
      // If the copy came out empty, the login name is used instead.
      if (buffer[0]) return true;
    }
    if (pw->pw_name && pw->pw_name[0]) {
      Utils_CopyUTF8(buffer, pw->pw_name, size);
      return true;
    }
  }
  const char* user = getenv("USER");
  if (user && user[0]) {
    Utils_CopyUTF8(buffer, user, size);
    return true;
  }
  return false;
}

// When set, this source replaces the host lookup in Utils_GetSystemUserName. Setting nullptr
// brings the host lookup back.
static SystemUserNameFn s_pfnSystemUserName = nullptr;

void Utils_SetSystemUserNameSource(SystemUserNameFn source) { s_pfnSystemUserName = source; }

bool Utils_GetSystemUserName(char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // buffer is emptied first so that it reads empty on every failure path.
  buffer[0] = 0;
  char name[256] = "";
  bool ok = s_pfnSystemUserName ? s_pfnSystemUserName(name, sizeof(name)) : SystemUserNameFromHost(name, sizeof(name));
  // The last byte is forced to 0 whatever the source wrote, so the copy below stops inside the 256
  // bytes.
  name[sizeof(name) - 1] = 0;
  if (!ok) return false;
  Utils_CopyUTF8(buffer, name, size);
  // Success also needs a non-empty result after the copy.
  return buffer[0] != 0;
}
