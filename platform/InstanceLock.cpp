#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> s_nShowRequests{0};
// The process that took a lock (0: none has).
std::atomic<pid_t> s_nLockOwner{0};

void OnShowRequest(int) { s_nShowRequests.fetch_add(1); }

// The holder answers this signal; it is set up before the lock is taken, so
// a request that follows the lock always finds it.
void ListenForShowRequests() {
  static bool s_bListening = false;
  if (s_bListening) return;
  s_bListening = true;
  struct sigaction sa {};
  sa.sa_handler = OnShowRequest;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
}

bool MakeFolders(const std::string& folder) {
  for (size_t pos = 1; pos <= folder.size(); pos++) {
    if (pos < folder.size() && folder[pos] != '/') continue;
    const std::string dir = folder.substr(0, pos);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

pid_t ReadHolder(int fd) {
  char text[32] = "";
  const ssize_t n = pread(fd, text, sizeof(text) - 1, 0);
  if (n <= 0) return 0;
  text[n] = 0;
  char* end = nullptr;
  const long pid = strtol(text, &end, 10);
  return (end != text && pid > 0 && pid < 0x7FFFFFFF) ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

CInstanceLock::Result CInstanceLock::Take(const std::string& sFolder, const char* sName, pid_t* pHolder) {
  if (pHolder) *pHolder = 0;
  if (m_nFd >= 0) return kTaken;
  ListenForShowRequests();
  if (sFolder.empty() || !sName || !MakeFolders(sFolder)) return kNoLock;
  const std::string path = sFolder + "/" + sName;
  // Opening never changes a lock file that is there: only the holder writes.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return kNoLock;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &fl) != 0) {
    const int err = errno;
    if (err == EACCES || err == EAGAIN) {
      if (pHolder) *pHolder = ReadHolder(fd);
      close(fd);
      return kHeldByAnother;
    }
    close(fd);
    errno = err;
    return kNoLock;
  }
  m_nFd = fd;
  s_nLockOwner = getpid();
  // The id only helps a second start find this copy: the lock holds
  // whether or not it could be written.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    const ssize_t nWritten = pwrite(fd, pid.data(), pid.size(), 0);
    (void)nWritten;
  }
  return kTaken;
}

void CInstanceLock::Release() {
  if (m_nFd < 0) return;
  close(m_nFd);
  m_nFd = -1;
}

bool CInstanceLock::AskHolderToShowItself(pid_t holder) {
  return holder > 0 && holder != getpid() && kill(holder, SIGUSR1) == 0;
}

bool CInstanceLock::TakeShowRequest() {
  int n = s_nShowRequests.load();
  while (n > 0)
    if (s_nShowRequests.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

bool CInstanceLock::IsForkedCopy() {
  const pid_t owner = s_nLockOwner.load();
  return owner != 0 && owner != getpid();
}
