// Small Windows functions of the platform layer: movable memory blocks,
// colour conversion, string resources, opening web and mail addresses,
// picture files, the interface files and the thread id.
#pragma once

#include "platform/WinTypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// A movable block (a handle) only when GMEM_MOVEABLE is set, zero-filled
// with GMEM_ZEROINIT too; null without GMEM_MOVEABLE or when out of memory.
HGLOBAL GlobalAlloc(UINT flags, size_t size);
// The data of a handle; any other non-null pointer comes back unchanged;
// null gives null.
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// The byte size of a handle's data, 0 for anything else.
size_t GlobalSize(HGLOBAL block);
// Frees a handle made by GlobalAlloc; returns 0. Pointers this family did not
// make are left alone.
HGLOBAL GlobalFree(HGLOBAL block);

void ZeroMemory(void* buffer, size_t length);

// A colour with 16 bits a component.
struct RGB16 {
  WORD red;
  WORD green;
  WORD blue;
};
// Each 8-bit component of the Windows colour (red lowest) becomes value * 256.
void COLORREFToRGB(COLORREF colour, RGB16* rgb);

// There are no string resources: always 0, and a non-empty buffer gets an
// empty string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Opens an http:, https: or mailto: address with the desktop's handler
// (xdg-open, started without a shell). Anything else is refused and logged
// to stderr. TRUE when the handler was started.
BOOL LaunchURL(LPCSTR text);
// Tests replace the starter; it receives the address exactly as it would be
// passed to xdg-open. Null restores xdg-open.
typedef BOOL (*URLLauncherFn)(const char* url);
void SetURLLauncher(URLLauncherFn launcher);

// A picture file as a handle. The platform layer decodes no images (the
// image library does), so the handle holds the file's bytes as they are:
// GlobalLock gives them, GlobalSize their count, GlobalFree releases the
// handle. Null when the path is null, does not name a regular file that can
// be read, or the file is empty or larger than 256 MB.
HGLOBAL LoadImageAsPicHandle(LPCSTR path);

// There are no interface or resource files to open: the menu commands come
// from the keyboard-equivalent table, which is always in place, and help is
// a web page. Always TRUE, so start-up goes on as it would after opening
// them.
BOOL OpenNIB();

DWORD GetCurrentThreadId();
