// Folders and path helpers.
// - Resources folder: GABLEWOOD2_RESOURCES when set, else "data" beside the
//   executable (what an application bundle's resources would hold).
// - Application support folder: $XDG_DATA_HOME (default ~/.local/share); the
//   game's data folder is "GABLEWOOD2" inside it.
// - Temporary folder: $TMPDIR when it is a folder, else /tmp.
// Results are zero-terminated in caller buffers of the given size.
#pragma once

#include "platform/WinTypes.h"

// Each output of _splitpath holds at most this many bytes with its terminator.
#define _MAX_DRIVE 256
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Null name: the resources folder. Otherwise the entry of that name inside it
// (a plain name: no folder part). A '/' is appended in both cases. Returns 1,
// or 0 when the folder or entry is missing or the buffer is too small (the
// buffer is then unchanged).
BOOL GetResourcePath(LPCSTR name, LPSTR buffer, DWORD size);
// The application support folder (created when missing), no trailing '/'.
// Returns its length, 0 on failure.
DWORD GetAppSupportPath(LPSTR buffer, DWORD size);
// The game's data folder "<application support>/GABLEWOOD2/" (created when
// missing), with a trailing '/'. Returns its length, 0 on failure (errno
// says why: ENOTDIR when a file stands in the way, ENAMETOOLONG when the
// path does not fit the system or the buffer).
DWORD GetDataFolderPath(LPSTR buffer, DWORD size);
// The same folder's path without the trailing '/', made or not (to tell the
// player where it should be). Returns its length, 0 when there is none;
// when it does not fit the buffer, the size it needs (buffer untouched).
DWORD GetDataFolderName(LPSTR buffer, DWORD size);
// The temporary folder, no trailing '/' (not created). Returns its length,
// 0 when it does not exist or does not fit.
DWORD GetTempPath(DWORD size, LPSTR buffer);
// There is no system folder on this platform (system files are spread over
// the file system and the game needs none of them): always 0, and the
// buffer is left as it was.
DWORD GetWindowsDirectory(LPSTR buffer, DWORD size);
// The working folder, cut to the buffer. Returns the path's length.
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
// The working folder, '/' and the name, within size bytes; *filePart points at
// the name inside the buffer. Returns the length; when the working folder
// alone leaves fewer than 2 bytes, nothing is built and size + the name's
// length is returned.
DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart);

// Splits a path into drive, folder, name and extension. The separator is '/'
// when the path holds one, else '\\' when it holds one, else ':'. A path that
// does not begin with the separator has a "drive": the text up to and
// including its first separator. The extension starts at the last '.' of the
// file part. Any output may be null; each is cut to its _MAX_* size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// The same with explicit output sizes.
void _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize,
                  char* fname, size_t fnameSize, char* ext, size_t extSize);
