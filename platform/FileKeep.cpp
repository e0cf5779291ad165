#include "platform/FileKeep.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace {

// At most this many kept files of one kind beside one path.
const int kMaxKept = 99;

std::string Candidate(const std::string& path, const char* tag, int n) {
  std::string name = path + "." + (tag ? tag : "kept");
  if (n > 1) name += "-" + std::to_string(n);
  return name;
}

// Moves without ever replacing: renameat2's no-replace where the file system
// has it, else a new link and the old name removed (files), else a rename
// after a look (folders; the game is the only writer of its folders).
bool MoveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  if (access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

template <class Step>
bool KeepUnderFreeName(const std::string& path, const char* tag, std::string* pNewPath, Step step) {
  for (int n = 1; n <= kMaxKept; n++) {
    const std::string name = Candidate(path, tag, n);
    if (step(path, name)) {
      if (pNewPath) *pNewPath = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace

bool FileKeep_MoveAside(const std::string& path, const char* tag, std::string* pNewPath) {
  return KeepUnderFreeName(path, tag, pNewPath, MoveNoReplace);
}

bool FileKeep_LinkAside(const std::string& path, const char* tag, std::string* pNewPath) {
  return KeepUnderFreeName(path, tag, pNewPath,
                           [](const std::string& from, const std::string& to) { return link(from.c_str(), to.c_str()) == 0; });
}

void FileKeep_SyncFolderOf(const std::string& path) {
  const int nErr = errno;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  errno = nErr;
}
