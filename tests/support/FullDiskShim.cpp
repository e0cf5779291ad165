// A full disk for the program under test, on its own write path: preloaded
// (LD_PRELOAD) before the C library, this write() fails with "no space left
// on the device" for files inside the folders GW_FULL_DISK_FOLDERS names
// (separated by ':') while the file GW_FULL_DISK_FLAG exists. Everything
// else is written as usual.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

typedef ssize_t (*WriteFn)(int, const void*, size_t);

bool IsFull(int fd) {
  const char* flag = getenv("GW_FULL_DISK_FLAG");
  const char* folders = getenv("GW_FULL_DISK_FOLDERS");
  if (fd <= 2 || !flag || !folders || access(flag, F_OK) != 0) return false;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof(path) - 1);
  if (n <= 0) return false;
  path[n] = 0;
  for (const char* p = folders; *p;) {
    const char* end = strchr(p, ':');
    const size_t len = end ? (size_t)(end - p) : strlen(p);
    if (len > 0 && strncmp(path, p, len) == 0 && path[len] == '/') return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
  static WriteFn s_pfnWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  if (count > 0 && IsFull(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return s_pfnWrite(fd, buf, count);
}
