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
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static WriteFn s_pfnWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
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
