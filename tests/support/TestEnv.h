// Test support shared by every test program.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gwtest {

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_sPath; }
  // Path of a file inside the folder.
  std::string File(const std::string& name) const { return m_sPath + "/" + name; }

 private:
  std::string m_sPath;
};

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and GABLEWOOD2_RESOURCES at fresh
// temporary folders for the lifetime of the object, restoring them after.
class ScopedGameFolders {
 public:
  ScopedGameFolders();
  ~ScopedGameFolders();
  std::string DataHome() const { return m_data.Path(); }
  std::string ConfigHome() const { return m_config.Path(); }
  std::string Resources() const { return m_resources.Path(); }

 private:
  TempDir m_data, m_config, m_resources;
  std::string m_sOld[3];
  bool m_bHad[3];
};

// HOME of exactly nLength characters, made of folders whose names are at
// most nLongestName characters long (made as far as the system lets them),
// with XDG_DATA_HOME and XDG_CONFIG_HOME unset so that the game's folders
// go under it; all three restored on destruction.
class ScopedHome {
 public:
  explicit ScopedHome(size_t nLength, size_t nLongestName = 200);
  ~ScopedHome();
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;
  const std::string& Path() const { return m_sHome; }

 private:
  TempDir m_base;
  std::string m_sHome;
  std::string m_sOld[3];
  bool m_bHad[3];
};

// A replaceable clock: while one exists, timeGetTime returns Now().
class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 1000);
  ~FakeClock();
  uint32_t Now() const;
  void Set(uint32_t ms);
  void Advance(uint32_t ms);
  // Each read of the clock moves it on by this many ms (0: frozen).
  void SetAutoAdvance(uint32_t ms);
};

bool WriteFile(const std::string& path, const std::string& bytes);
// False when the file cannot be opened or read whole (a folder, the file of
// a process that ends as it is read).
bool ReadFile(const std::string& path, std::string& bytes);

// The processes process pid started that still run (its children); none
// once it has ended, even as it is looked at.
std::vector<pid_t> ChildrenOf(pid_t pid);

}  // namespace gwtest
