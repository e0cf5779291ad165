/*
 * Answers Windows-style path queries on a POSIX system. They cover the resources folder, the
 * per-user data folder under XDG_DATA_HOME or ~/.local/share, the temporary folder and the working
 * folder, and there is also a path splitter. CopyOut writes a result whole or not at all.
 * GetCurrentDirectory, GetFullPathName and the splitters truncate through CopyPart instead.
 */
#include "platform/Paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Copies text with its terminator when it fits; false (buffer untouched)
// otherwise.
bool CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  // The size counts the terminator: "abc" needs 4.
  if (!buffer || text.size() + 1 > size) return false;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

void StripTrailingSlashes(std::string& path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
}

// False with errno set (ENOTDIR when something else stands in the way).
bool MakePathFolders(const std::string& path) {
  // The system's own answer for a name it cannot take (a stat of it would
  // give another).
  if (path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::string p = path + "/";
  // Each slash-ended prefix is made in turn: "/a/b" becomes "/a/b/", giving "/a" and then "/a/b".
  // Starting at 1 skips the root's slash.
  for (size_t pos = 1; (pos = p.find('/', pos)) != std::string::npos; pos++) {
    // EEXIST passes even when a file holds the name; the check after the loop catches that.
    if (mkdir(p.substr(0, pos).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (IsFolder(path)) return true;
  // Otherwise errno is left from the last call that failed.
  if (Exists(path)) errno = ENOTDIR;
  return false;
}

std::string ExecutableFolder() {
  char exe[4096];
  // readlink writes no terminator, so one byte is kept free for it.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return std::string();
  exe[n] = '\0';
  std::string path(exe);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ResourcesFolder() {
  const char* env = getenv("GABLEWOOD2_RESOURCES");
  std::string path;
  // A non-empty override wins and need not be absolute; otherwise "/usr/bin/game" gives
  // "/usr/bin/data".
  if (env && *env) {
    path = env;
  } else {
    std::string exe = ExecutableFolder();
    if (exe.empty()) return std::string();
    path = exe + "/data";
  }
  StripTrailingSlashes(path);
  return path;
}

std::string AppSupportFolder() {
  const char* xdg = getenv("XDG_DATA_HOME");
  std::string path;
  // Only an absolute XDG_DATA_HOME or HOME is used; with neither, the result is empty and every
  // caller returns 0.
  if (xdg && xdg[0] == '/') {
    path = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    path = std::string(home) + "/.local/share";
  }
  StripTrailingSlashes(path);
  return path;
}

void CopyPart(char* out, size_t outSize, const char* from, size_t len) {
  if (!out || outSize == 0) return;
  // Truncates: outSize 4 with "abcdef" gives "abc".
  if (len > outSize - 1) len = outSize - 1;
  memcpy(out, from, len);
  out[len] = '\0';
}

}  // namespace

BOOL GetResourcePath(LPCSTR name, LPSTR buffer, DWORD size) {
  std::string folder = ResourcesFolder();
  if (folder.empty() || !IsFolder(folder)) return 0;
  std::string path = folder;
  // A named resource must exist in the folder.
  if (name) {
    // A resource is a plain entry of the folder, never a path elsewhere.
    if (!*name || strchr(name, '/') || !strcmp(name, ".") || !strcmp(name, "..")) return 0;
    path += "/";
    path += name;
    if (!Exists(path)) return 0;
  }
  path += "/";
  return CopyOut(path, buffer, size) ? 1 : 0;
}

DWORD GetAppSupportPath(LPSTR buffer, DWORD size) {
  std::string path = AppSupportFolder();
  // The folder is created here; the length returned excludes the terminator.
  if (path.empty() || !MakePathFolders(path) || !CopyOut(path, buffer, size)) return 0;
  return static_cast<DWORD>(path.size());
}

DWORD GetDataFolderName(LPSTR buffer, DWORD size) {
  std::string path = AppSupportFolder();
  if (path.empty()) return 0;
  path += "/GABLEWOOD2";
  // When the buffer is too small, the needed size with its terminator comes back instead of 0, and
  // no folder is made.
  if (!CopyOut(path, buffer, size)) return static_cast<DWORD>(path.size() + 1);
  return static_cast<DWORD>(path.size());
}

DWORD GetDataFolderPath(LPSTR buffer, DWORD size) {
  std::string path = AppSupportFolder();
  if (path.empty()) {
    errno = ENOENT;
    return 0;
  }
  path += "/GABLEWOOD2";
  // Cleared so that a failure which sets no errno still reports ENOENT.
  errno = 0;
  if (!MakePathFolders(path)) {
    if (!errno) errno = ENOENT;
    return 0;
  }
  path += "/";
  if (!CopyOut(path, buffer, size)) {
    errno = ENAMETOOLONG;
    return 0;
  }
  return static_cast<DWORD>(path.size());
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  const char* env = getenv("TMPDIR");
  // TMPDIR counts only when it is absolute and an existing folder; otherwise "/tmp" is used.
  std::string path = (env && env[0] == '/' && IsFolder(env)) ? env : "/tmp";
  StripTrailingSlashes(path);
  if (!IsFolder(path) || !CopyOut(path, buffer, size)) return 0;
  return static_cast<DWORD>(path.size());
}

DWORD GetWindowsDirectory(LPSTR, DWORD) { return 0; }

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return 0;
  size_t len = strlen(cwd);
  // The copy may be cut short, but the full length is returned, so a return of size or more tells
  // the caller the buffer was too small.
  CopyPart(buffer, size, cwd, len);
  return static_cast<DWORD>(len);
}

DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (!name) name = "";
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return 0;
  size_t cwdLen = strlen(cwd);
  size_t nameLen = strlen(name);
  // When the buffer cannot hold the working folder, a slash and a terminator, nothing is written
  // and size plus the name's length is returned.
  if (!buffer || cwdLen + 2 > size) return static_cast<DWORD>(size + nameLen);
  std::string full = std::string(cwd) + "/" + name;
  CopyPart(buffer, size, full.c_str(), full.size());
  // Points just past the working folder's slash, at the start of the name.
  if (filePart) *filePart = buffer + cwdLen + 1;
  return static_cast<DWORD>(strlen(buffer));
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  // Each output buffer must hold its _MAX_ size.
  _splitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME, ext, _MAX_EXT);
}

void _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize,
                  char* fname, size_t fnameSize, char* ext, size_t extSize) {
  if (!path) path = "";
  // '/' is used if present, else '\\', else ':'.
  char sep = strchr(path, '/') ? '/' : strchr(path, '\\') ? '\\' : ':';
  const char* rest = path;
  if (path[0] == sep) {
    CopyPart(drive, driveSize, "", 0);
  } else if (const char* first = strchr(path, sep)) {
    // The text up to and including the first separator becomes the drive: "disk:maps:a.map" gives
    // drive "disk:", dir "maps:", fname "a" and ext ".map".
    CopyPart(drive, driveSize, path, static_cast<size_t>(first - path) + 1);
    rest = first + 1;
  }
  const char* lastSep = strrchr(rest, sep);
  const char* file = lastSep ? lastSep + 1 : rest;
  CopyPart(dir, dirSize, rest, static_cast<size_t>(file - rest));
  // The last dot splits the name, so "a.tar.gz" gives "a.tar" and ".gz".
  const char* dot = strrchr(file, '.');
  size_t fileLen = strlen(file);
  if (dot) {
    CopyPart(fname, fnameSize, file, static_cast<size_t>(dot - file));
    CopyPart(ext, extSize, dot, strlen(dot));
  } else {
    CopyPart(fname, fnameSize, file, fileLen);
    CopyPart(ext, extSize, "", 0);
  }
}
