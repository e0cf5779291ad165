#include <gtest/gtest.h>
#include <sys/stat.h>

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
