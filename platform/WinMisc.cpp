/*
 * Emulates Windows movable memory with heap blocks tracked in a locked set, so each Global
 * function can tell its own handles from other pointers. It also holds small helpers for colours,
 * string resources, picture files and addresses. LaunchURL checks an address's scheme and bytes,
 * then hands it to the installed launcher or starts xdg-open through posix_spawnp, with a detached
 * thread reaping the child.
 */
#include "platform/WinMisc.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

extern char** environ;

namespace {

// A handle is a pointer to one of these. nLocks counts GlobalLock calls not yet matched by
// GlobalUnlock.
struct GlobalBlock {
  void* pData;
  size_t nSize;
  int nLocks;
};

std::mutex s_blockLock;
std::set<GlobalBlock*> s_blocks;

GlobalBlock* FindBlock(HGLOBAL block) {
  auto it = s_blocks.find(static_cast<GlobalBlock*>(block));
  return it == s_blocks.end() ? nullptr : *it;
}

URLLauncherFn s_pLauncher = nullptr;

bool StartsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, strlen(prefix)) == 0;
}

BOOL StartXdgOpen(const char* url) {
  char program[] = "xdg-open";
  std::string arg(url);
  // argv needs writable strings, so the address is copied rather than cast from const.
  char* argv[] = {program, &arg[0], nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns its error number instead of setting errno.
  int err = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (err != 0) {
    fprintf(stderr, "LaunchURL: could not start xdg-open: %s\n", strerror(err));
    return FALSE;
  }
  // Reap the child without making the caller wait for it.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return TRUE;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t size) {
  if (!(flags & GMEM_MOVEABLE)) return nullptr;
  // A zero size still allocates one byte so the block is not null; GlobalSize reports 0 for it.
  void* data = (flags & GMEM_ZEROINIT) ? calloc(size ? size : 1, 1) : malloc(size ? size : 1);
  if (!data) return nullptr;
  GlobalBlock* block = new GlobalBlock{data, size, 0};
  std::lock_guard<std::mutex> lock(s_blockLock);
  s_blocks.insert(block);
  return block;
}

LPVOID GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  std::lock_guard<std::mutex> lock(s_blockLock);
  GlobalBlock* b = FindBlock(block);
  if (!b) return block;
  b->nLocks++;
  return b->pData;
}

BOOL GlobalUnlock(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(s_blockLock);
  GlobalBlock* b = FindBlock(block);
  if (!b || b->nLocks == 0) return FALSE;
  // Returns TRUE while locks remain: after two locks, the first unlock gives TRUE and the second
  // gives FALSE.
  return --b->nLocks > 0;
}

size_t GlobalSize(HGLOBAL block) {
  std::lock_guard<std::mutex> lock(s_blockLock);
  GlobalBlock* b = FindBlock(block);
  return b ? b->nSize : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  GlobalBlock* b = nullptr;
  {
    std::lock_guard<std::mutex> lock(s_blockLock);
    b = FindBlock(block);
    if (b) s_blocks.erase(b);
  }
  // The memory is freed outside the lock, and the lock count is not checked. Returning null lets
  // callers write h = GlobalFree(h), as LoadImageAsPicHandle does.
  if (b) {
    free(b->pData);
    delete b;
  }
  return nullptr;
}

void ZeroMemory(void* buffer, size_t length) {
  if (buffer && length) memset(buffer, 0, length);
}

void COLORREFToRGB(COLORREF colour, RGB16* rgb) {
  if (!rgb) return;
  // Example: a component of 255 becomes 65280, not 65535.
  rgb->red = static_cast<WORD>(GetRValue(colour) * 256);
  rgb->green = static_cast<WORD>(GetGValue(colour) * 256);
  rgb->blue = static_cast<WORD>(GetBValue(colour) * 256);
}

int LoadString(HINSTANCE, UINT, LPSTR buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  return 0;
}

BOOL LaunchURL(LPCSTR text) {
  if (!text) return FALSE;
  bool allowed = StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:") ||
                 StartsWithNoCase(text, "mailto:");
  for (const char* p = text; allowed && *p; p++)
    if (static_cast<unsigned char>(*p) < 32 || *p == 127) allowed = false;
  if (!allowed) {
    // At most 200 bytes are logged, with control bytes replaced by '?', so the message stays on
    // one line.
    std::string shown(text, strnlen(text, 200));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    fprintf(stderr, "LaunchURL: refused to open \"%s\" (only http:, https: and mailto: addresses)\n",
            shown.c_str());
    return FALSE;
  }
  return s_pLauncher ? s_pLauncher(text) : StartXdgOpen(text);
}

void SetURLLauncher(URLLauncherFn launcher) { s_pLauncher = launcher; }

HGLOBAL LoadImageAsPicHandle(LPCSTR path) {
  const off_t kMaxPicture = off_t(256) << 20;
  if (!path || !*path) return nullptr;
  // O_CLOEXEC keeps this descriptor out of spawned children such as xdg-open. fstat on the open
  // descriptor checks the same file that is read.
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  HGLOBAL handle = nullptr;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxPicture) {
    size_t size = size_t(st.st_size);
    handle = GlobalAlloc(GMEM_MOVEABLE, size);
    BYTE* data = handle ? static_cast<BYTE*>(GlobalLock(handle)) : nullptr;
    size_t got = 0;
    while (data && got < size) {
      ssize_t n = read(fd, data + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      // A read of 0 means the file ended early. The loop stops, and the size check below then
      // drops the handle.
      if (n <= 0) break;
      got += size_t(n);
    }
    if (handle) GlobalUnlock(handle);
    // A file that shrank while it was read is not a whole picture.
    if (got != size) handle = GlobalFree(handle);
  }
  close(fd);
  return handle;
}

BOOL OpenNIB() { return TRUE; }

DWORD GetCurrentThreadId() {
  // A hash of std::thread::id, not an operating-system thread number.
  return static_cast<DWORD>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}
