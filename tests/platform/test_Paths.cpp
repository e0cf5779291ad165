#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstring>
#include <string>

#include "platform/Paths.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(Paths, SplitPathTable) {
  struct {
    const char* path;
    const char* drive;  // "-": not written
    const char* dir;
    const char* fname;
    const char* ext;
  } cases[] = {
      {"/a/b.c/d.txt", "", "/a/b.c/", "d", ".txt"},
      {"HD:Folder:file", "HD:", "Folder:", "file", ""},
      {"info\\recolor.zif", "info\\", "", "recolor", ".zif"},
      {"recolor.zif", "-", "", "recolor", ".zif"},
      {"/a.b/c", "", "/a.b/", "c", ""},
      {"/x/a.b.bmp", "", "/x/", "a.b", ".bmp"},
      {"/x/.hidden", "", "/x/", "", ".hidden"},
      {"/x/dir/", "", "/x/dir/", "", ""},
      {"", "-", "", "", ""},
  };
  for (const auto& c : cases) {
    char drive[_MAX_DRIVE] = "-", dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  // Null outputs are skipped; small outputs are cut, not overrun.
  char fname[_MAX_FNAME];
  _splitpath("/a/b.c", nullptr, nullptr, fname, nullptr);
  EXPECT_STREQ(fname, "b");
  char small[4] = {'x', 'x', 'x', 'x'}, guard = 'g';
  char dir[_MAX_DIR];
  _splitpath_s("/folder/longname.ext", nullptr, 0, dir, sizeof dir, small, 3, nullptr, 0);
  EXPECT_STREQ(small, "lo");
  EXPECT_EQ(small[3], 'x');
  EXPECT_EQ(guard, 'g');
}

TEST(Paths, ResourcesFolderAndEntries) {
  gwtest::ScopedGameFolders folders;
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/MAIN.REZ", "x"));
  char buf[1024];
  ASSERT_EQ(GetResourcePath(nullptr, buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), folders.Resources() + "/");
  ASSERT_EQ(GetResourcePath("MAIN.REZ", buf, sizeof buf), 1);
  EXPECT_EQ(std::string(buf), folders.Resources() + "/MAIN.REZ/");

  strcpy(buf, "unchanged");
  for (const char* bad : {"missing.zif", "../MAIN.REZ", "sub/MAIN.REZ", "..", ""})
    EXPECT_EQ(GetResourcePath(bad, buf, sizeof buf), 0) << bad;
  EXPECT_STREQ(buf, "unchanged");
  // Too small for the path, the separator and the terminator.
  size_t need = folders.Resources().size() + 2;
  EXPECT_EQ(GetResourcePath(nullptr, buf, static_cast<DWORD>(need - 1)), 0);
  EXPECT_STREQ(buf, "unchanged");
  EXPECT_EQ(GetResourcePath(nullptr, buf, static_cast<DWORD>(need)), 1);

  setenv("GABLEWOOD2_RESOURCES", (folders.Resources() + "/nowhere").c_str(), 1);
  EXPECT_EQ(GetResourcePath(nullptr, buf, sizeof buf), 0);
}

TEST(Paths, DataAndTemporaryFolders) {
  gwtest::ScopedGameFolders folders;
  char buf[1024];
  DWORD n = GetAppSupportPath(buf, sizeof buf);
  EXPECT_EQ(std::string(buf), folders.DataHome());
  EXPECT_EQ(n, folders.DataHome().size());

  n = GetDataFolderPath(buf, sizeof buf);
  EXPECT_EQ(std::string(buf), folders.DataHome() + "/GABLEWOOD2/");
  struct stat st;
  EXPECT_EQ(stat(buf, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(GetDataFolderPath(buf, 4), 0u);

  n = GetTempPath(sizeof buf, buf);
  EXPECT_GT(n, 0u);
  EXPECT_EQ(stat(buf, &st), 0);
}

// The data folder under a home of any length the system takes, made and
// named whole; where the system takes no such name, its own reason (never
// one left over from an earlier call). A 256-byte buffer cut the name of a
// home over 230 characters and answered with the errno of a folder that
// existed already.
TEST(Paths, DataFoldersUnderHomesOfAnyLength) {
  struct Case {
    size_t nHome, nLongestName;
    int nErr;  // 0: the folder is made
  } cases[] = {{100, 200, 0},           {228, 200, 0},         {234, 200, 0},  {1000, 200, 0},
               {PATH_MAX - 40, 200, 0}, {PATH_MAX, 200, ENAMETOOLONG}, {300, 255 + 30, ENAMETOOLONG}};
  for (const Case& c : cases) {
    SCOPED_TRACE("a home of " + std::to_string(c.nHome) + " characters");
    gwtest::ScopedHome home(c.nHome, c.nLongestName);
    const std::string folder = home.Path() + "/.local/share/GABLEWOOD2";
    std::string buf(PATH_MAX, '\0');
    errno = EEXIST;
    const DWORD n = GetDataFolderPath(&buf[0], PATH_MAX);
    if (c.nErr) {
      EXPECT_EQ(n, 0u);
      EXPECT_EQ(errno, c.nErr) << strerror(errno);
    } else {
      ASSERT_EQ(n, folder.size() + 1) << strerror(errno);
      EXPECT_EQ(buf.c_str(), folder + "/");
      struct stat st {};
      EXPECT_EQ(stat(folder.c_str(), &st), 0);
      // A buffer too small for it: the reason says so.
      errno = EEXIST;
      const bool bFits = folder.size() + 2 <= 256;
      EXPECT_EQ(GetDataFolderPath(&buf[0], 256), bFits ? folder.size() + 1 : 0u);
      if (!bFits) {
        EXPECT_EQ(errno, ENAMETOOLONG);
      }
    }
    // Its name, made or not, to tell the player; a buffer too small for it
    // learns the size it needs.
    char small[8] = "keep";
    EXPECT_EQ(GetDataFolderName(small, sizeof small), folder.size() + 1);
    EXPECT_STREQ(small, "keep");
    std::string name(folder.size() + 1, '\0');
    EXPECT_EQ(GetDataFolderName(&name[0], (DWORD)name.size()), folder.size());
    EXPECT_EQ(name.c_str(), folder);
  }
}

TEST(Paths, FullPathName) {
  char cwd[1024];
  DWORD len = GetCurrentDirectory(sizeof cwd, cwd);
  ASSERT_GT(len, 0u);
  char buf[2048];
  char* part = nullptr;
  DWORD n = GetFullPathName("file.txt", sizeof buf, buf, &part);
  EXPECT_EQ(std::string(buf), std::string(cwd) + "/file.txt");
  EXPECT_EQ(n, strlen(buf));
  EXPECT_STREQ(part, "file.txt");
  // No room for the folder: the size needed comes back, nothing is built.
  buf[0] = 'q';
  EXPECT_EQ(GetFullPathName("file.txt", len + 1, buf, &part), len + 1 + 8);
  EXPECT_EQ(buf[0], 'q');
}

}  // namespace
