// A full disk for the program under test, on its own write path: preloaded
// (LD_PRELOAD) before the C library, this write() fails with "no space left
// on the device" for files inside the folders GW_FULL_DISK_FOLDERS names
// (separated by ':') while the file GW_FULL_DISK_FLAG exists. Everything
// else is written as usual.
//
// A flag file that holds a number is a nearly full disk instead: the
// folders have that many bytes free at the moment the flag is written. The
// files in them (the log aside: its lines come with timing, a test's
// figures must not) then share what they held then plus those bytes; a
// write that does not fit writes what fits, the next one fails, and a file
// removed or replaced gives its bytes back, as on a real disk.
//
// A kill at every instant: while the file GW_KILL_FLAG exists, just before
// each call (open, write, fsync, close, rename, unlink) on a file of the
// folders GW_KILL_FOLDERS names (or on one of those folders), the files of
// those folders are copied to GW_KILL_SNAPSHOTS/<n>/<i>/ (n counting the
// calls from 1, i the folder's place in the list, from 0), and the call is
// named in GW_KILL_SNAPSHOTS/<n>/call: what a kill (SIGKILL) just before
// that call would leave on disk, for a start to be tried on. The log and
// the lock files are neither watched nor copied.
//
// A read-only disk: while the file GW_READ_ONLY_FLAG exists, the folders
// GW_READ_ONLY_FOLDERS names can only be read (an open to write, a rename
// and a removal there fail with EROFS), whoever the program runs as. The
// log and the lock files aside: the test follows the game in its log.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

typedef ssize_t (*WriteFn)(int, const void*, size_t);

bool EndsWith(const char* s, const char* tail) {
  const size_t n = strlen(s), k = strlen(tail);
  return n >= k && strcmp(s + n - k, tail) == 0;
}

// Bytes held by the files of the folders (not those of folders below).
long long FolderBytes(const char* folders) {
  long long total = 0;
  for (const char* p = folders; *p;) {
    const char* end = strchr(p, ':');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    char dir[PATH_MAX];
    snprintf(dir, sizeof(dir), "%.*s", (int)len, p);
    if (DIR* d = opendir(dir)) {
      while (dirent* e = readdir(d)) {
        if (EndsWith(e->d_name, ".log") || EndsWith(e->d_name, ".log.old")) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
      }
      closedir(d);
    }
    if (!end) break;
    p = end + 1;
  }
  return total;
}

// Bytes the next write to a file of the folders may put down: 0 when the
// disk is full, -1 when it is not watched.
long long Room(int fd, size_t count) {
  const char* flag = getenv("GW_FULL_DISK_FLAG");
  const char* folders = getenv("GW_FULL_DISK_FOLDERS");
  struct stat flagStat;
  if (fd <= 2 || !flag || !folders || stat(flag, &flagStat) != 0) return -1;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof(path) - 1);
  if (n <= 0) return -1;
  path[n] = 0;
  bool inside = false;
  for (const char* p = folders; *p && !inside;) {
    const char* end = strchr(p, ':');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    inside = len > 0 && strncmp(path, p, len) == 0 && path[len] == '/';
    if (!end) break;
    p = end + 1;
  }
  if (!inside) return -1;
  char text[32] = "";
  if (FILE* f = fopen(flag, "r")) {
    if (!fgets(text, sizeof(text), f)) text[0] = 0;
    fclose(f);
  }
  char* after = nullptr;
  const long long nFree = strtoll(text, &after, 10);
  if (after == text || nFree < 0) return 0;
  // The flag seen first: what the folders hold, and the room beside it.
  static ino_t s_ino = 0;
  static struct timespec s_when = {0, 0};
  static long long s_capacity = 0;
  if (flagStat.st_ino != s_ino || flagStat.st_mtim.tv_sec != s_when.tv_sec ||
      flagStat.st_mtim.tv_nsec != s_when.tv_nsec) {
    s_ino = flagStat.st_ino;
    s_when = flagStat.st_mtim;
    s_capacity = FolderBytes(folders) + nFree;
  }
  const long long room = s_capacity - FolderBytes(folders);
  return room <= 0 ? 0 : room < (long long)count ? room : (long long)count;
}

// Whether path is one of the folders of the list (':' between them) or
// lies directly or deeper inside one.
bool InFolders(const char* path, const char* folders) {
  if (!path || !folders) return false;
  for (const char* p = folders; *p;) {
    const char* end = strchr(p, ':');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    if (len > 0 && strncmp(path, p, len) == 0 && (path[len] == '/' || path[len] == 0)) return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

// The path an open file descriptor stands for ("" when unknown).
void FdPath(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, size - 1);
  path[n > 0 ? n : 0] = 0;
}

// The C library's own calls, for the copies (not watched).
typedef int (*OpenFn)(const char*, int, ...);
typedef int (*FdFn)(int);
typedef int (*RenameFn)(const char*, const char*);
OpenFn RealOpen() {
  static OpenFn s_pfn = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
  return s_pfn;
}
FdFn RealClose() {
  static FdFn s_pfn = reinterpret_cast<FdFn>(dlsym(RTLD_NEXT, "close"));
  return s_pfn;
}
WriteFn RealWrite() {
  static WriteFn s_pfn = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  return s_pfn;
}

bool IsUnwatched(const char* name) {
  return EndsWith(name, ".log") || EndsWith(name, ".log.old") || EndsWith(name, "running.lock");
}

void CopyFile(const std::string& from, const std::string& to) {
  const int in = RealOpen()(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  const int out = RealOpen()(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  char buf[65536];
  ssize_t n;
  while (out >= 0 && (n = read(in, buf, sizeof(buf))) > 0) RealWrite()(out, buf, (size_t)n);
  RealClose()(in);
  if (out >= 0) RealClose()(out);
}

// Before a call of the kind on path: the folders as a kill now would leave
// them.
void SnapshotBeforeCall(const char* sKind, const char* path) {
  const char* dir = getenv("GW_KILL_SNAPSHOTS");
  const char* flag = getenv("GW_KILL_FLAG");
  const char* folders = getenv("GW_KILL_FOLDERS");
  if (!dir || !flag || !path || !InFolders(path, folders) || IsUnwatched(path)) return;
  struct stat st;
  if (stat(flag, &st) != 0) return;
  static int s_nCount = 0;
  const std::string snap = std::string(dir) + "/" + std::to_string(++s_nCount);
  mkdir(snap.c_str(), 0700);
  int nFolder = 0;
  for (const char* p = folders; *p; nFolder++) {
    const char* end = strchr(p, ':');
    const std::string from(p, end ? (size_t)(end - p) : strlen(p));
    const std::string to = snap + "/" + std::to_string(nFolder);
    mkdir(to.c_str(), 0700);
    if (DIR* d = opendir(from.c_str())) {
      while (dirent* e = readdir(d)) {
        if (fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode) && !IsUnwatched(e->d_name))
          CopyFile(from + "/" + e->d_name, to + "/" + e->d_name);
      }
      closedir(d);
    }
    if (!end) break;
    p = end + 1;
  }
  const std::string text = std::string(sKind) + " " + path + "\n";
  const int fd = RealOpen()((snap + "/call").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    RealWrite()(fd, text.data(), text.size());
    RealClose()(fd);
  }
}

void SnapshotBeforeCallOnFd(const char* sKind, int fd) {
  if (fd <= 2 || !getenv("GW_KILL_SNAPSHOTS")) return;
  char path[PATH_MAX];
  FdPath(fd, path, sizeof(path));
  if (path[0]) SnapshotBeforeCall(sKind, path);
}

// An absolute path for a name relative to the working folder.
void FullPath(const char* name, char* path, size_t size) {
  if (name[0] == '/' || !getcwd(path, size)) {
    snprintf(path, size, "%s", name);
    return;
  }
  const size_t n = strlen(path);
  snprintf(path + n, size - n, "/%s", name);
}

// Whether path lies in a folder that can only be read now.
bool ReadOnly(const char* path) {
  const char* flag = getenv("GW_READ_ONLY_FLAG");
  const char* folders = getenv("GW_READ_ONLY_FOLDERS");
  if (!flag || !folders || !path) return false;
  char full[PATH_MAX];
  FullPath(path, full, sizeof(full));
  struct stat st;
  return InFolders(full, folders) && !IsUnwatched(full) && stat(flag, &st) == 0;
}

int OpenWatched(const char* sReal, const char* name, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = (mode_t)va_arg(args, int);
  if (name && getenv("GW_KILL_SNAPSHOTS")) {
    char path[PATH_MAX];
    FullPath(name, path, sizeof(path));
    SnapshotBeforeCall("open", path);
  }
  if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) && ReadOnly(name)) {
    errno = EROFS;
    return -1;
  }
  static OpenFn s_pfnOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
  static OpenFn s_pfnOpen64 = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open64"));
  OpenFn pfn = strcmp(sReal, "open64") == 0 && s_pfnOpen64 ? s_pfnOpen64 : s_pfnOpen;
  return pfn(name, flags, mode);
}

}  // namespace

extern "C" int open(const char* name, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = OpenWatched("open", name, flags, args);
  va_end(args);
  return fd;
}

extern "C" int open64(const char* name, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = OpenWatched("open64", name, flags, args);
  va_end(args);
  return fd;
}

extern "C" int fsync(int fd) {
  static FdFn s_pfn = reinterpret_cast<FdFn>(dlsym(RTLD_NEXT, "fsync"));
  SnapshotBeforeCallOnFd("fsync", fd);
  return s_pfn(fd);
}

extern "C" int close(int fd) {
  static FdFn s_pfn = reinterpret_cast<FdFn>(dlsym(RTLD_NEXT, "close"));
  SnapshotBeforeCallOnFd("close", fd);
  return s_pfn(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static RenameFn s_pfn = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
  if (from && to && getenv("GW_KILL_SNAPSHOTS")) {
    char path[PATH_MAX];
    FullPath(to, path, sizeof(path));
    SnapshotBeforeCall("rename", path);
  }
  if (ReadOnly(from) || ReadOnly(to)) {
    errno = EROFS;
    return -1;
  }
  return s_pfn(from, to);
}

extern "C" int unlink(const char* name) {
  typedef int (*UnlinkFn)(const char*);
  static UnlinkFn s_pfn = reinterpret_cast<UnlinkFn>(dlsym(RTLD_NEXT, "unlink"));
  if (getenv("GW_KILL_SNAPSHOTS")) {
    char path[PATH_MAX];
    FullPath(name, path, sizeof(path));
    SnapshotBeforeCall("unlink", path);
  }
  if (ReadOnly(name)) {
    errno = EROFS;
    return -1;
  }
  return s_pfn(name);
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static WriteFn s_pfnWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  SnapshotBeforeCallOnFd("write", fd);
  if (count > 0) {
    const long long room = Room(fd, count);
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    if (room > 0) count = (size_t)room;
  }
  return s_pfnWrite(fd, buf, count);
}
