/*
 * Provides temporary folders, scoped overrides of environment variables, a replaceable clock, and
 * small file and process helpers for tests. ScopedGameFolders and ScopedHome record whether each
 * variable was set and its value before changing it, then restore or unset it on destruction.
 * FakeClock installs a counter kept in file statics as the clock source, so all FakeClock objects
 * share one time.
 */
#include "tests/support/TestEnv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/WinTime.h"

namespace gwtest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "gw2test-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX part of the buffer in place, and a failure throws rather than
  // leaving an empty path.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_sPath = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps the destructor from throwing.
  std::filesystem::remove_all(m_sPath, ec);
}

namespace {
// The order here must match the paths array in the constructor.
const char* const kVars[3] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "GABLEWOOD2_RESOURCES"};
}

ScopedGameFolders::ScopedGameFolders() {
  const std::string* paths[3] = {&m_data.Path(), &m_config.Path(), &m_resources.Path()};
  for (int i = 0; i < 3; i++) {
    const char* old = getenv(kVars[i]);
    m_bHad[i] = old != nullptr;
    if (old) m_sOld[i] = old;
    setenv(kVars[i], paths[i]->c_str(), 1);
  }
}

ScopedGameFolders::~ScopedGameFolders() {
  for (int i = 0; i < 3; i++) {
    if (m_bHad[i])
      setenv(kVars[i], m_sOld[i].c_str(), 1);
    else
      unsetenv(kVars[i]);
  }
}

namespace {
const char* const kHomeVars[3] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
}

ScopedHome::ScopedHome(size_t nLength, size_t nLongestName) {
  m_sHome = m_base.Path();
  bool bMade = true;
  // Example with a 10-character base, nLength 17 and nLongestName 5: nLeft is 6 and n is 5, which
  // would leave a single slash, so n becomes 4 and the home reaches 15. Then "/h" brings it to 17.
  // A base already nLength-1 characters or longer is used as is.
  while (m_sHome.size() + 1 < nLength) {
    const size_t nLeft = nLength - m_sHome.size() - 1;
    size_t n = std::min(nLongestName, nLeft);
    // Never a last name of nothing.
    if (nLeft - n == 1) n--;
    m_sHome += "/" + std::string(n, 'h');
    // A name the system does not take is left unmade, and all below it.
    bMade = bMade && mkdir(m_sHome.c_str(), 0700) == 0;
  }
  // The old values are saved before any of them is changed.
  for (int i = 0; i < 3; i++) {
    const char* old = getenv(kHomeVars[i]);
    m_bHad[i] = old != nullptr;
    if (old) m_sOld[i] = old;
  }
  setenv("HOME", m_sHome.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

ScopedHome::~ScopedHome() {
  for (int i = 0; i < 3; i++) {
    if (m_bHad[i])
      setenv(kHomeVars[i], m_sOld[i].c_str(), 1);
    else
      unsetenv(kHomeVars[i]);
  }
}

namespace {
// Each read through the clock source returns the current time, then steps it. With a start of 1000
// and a step of 100, successive reads give 1000, then 1100.
uint32_t s_fakeNow = 0;
uint32_t s_fakeStep = 0;
DWORD FakeNow() {
  uint32_t now = s_fakeNow;
  s_fakeNow += s_fakeStep;
  return now;
}
}  // namespace

FakeClock::FakeClock(uint32_t start) {
  s_fakeNow = start;
  // Each new clock starts frozen.
  s_fakeStep = 0;
  SetClockSource(FakeNow);
}
FakeClock::~FakeClock() { SetClockSource(nullptr); }
// Reading here never steps the clock, unlike reads through the clock source.
uint32_t FakeClock::Now() const { return s_fakeNow; }
void FakeClock::Set(uint32_t ms) { s_fakeNow = ms; }
void FakeClock::Advance(uint32_t ms) { s_fakeNow += ms; }
void FakeClock::SetAutoAdvance(uint32_t ms) { s_fakeStep = ms; }

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  // Read with the system's calls: a file that opens and then cannot be
  // read (a folder, a process's file as the process ends) is a failure
  // to report, never an exception.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  ssize_t n = 0;
  // A read of 0 means end of file and ends the loop. EINTR is retried and any other error stops
  // the loop, so the result is true only when the end was reached.
  while ((n = read(fd, buffer, sizeof(buffer))) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return n == 0;
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::string text;
  // An unreadable file leaves text empty, giving no children. strtol skips the separating spaces
  // and stops when no digits remain.
  ReadFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children", text);
  std::vector<pid_t> children;
  for (const char* p = text.c_str(); *p;) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) break;
    children.push_back(static_cast<pid_t>(n));
    p = end;
  }
  return children;
}

}  // namespace gwtest
