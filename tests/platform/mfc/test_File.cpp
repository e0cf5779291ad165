/*
 * Tests CFile reading, seeking, writing and open failures on real files in a temporary folder, and
 * CFileFind listing a folder through wildcard patterns. Each test makes its files with the TempDir
 * helpers, works on them through the classes, then checks the result against bytes read back with
 * gwtest::ReadFile. Find wraps the FindFile then FindNextFile loop and sorts names by byte value,
 * so results compare regardless of the folder's own order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/File.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(CFile, ReadsAWholeFileAndLeavesItUnchanged) {
  gwtest::TempDir dir;
  std::string bytes(1000, '\0');
  // Each byte is i * 7 cut to a char, so neighbouring bytes differ and a wrong offset shows.
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 7);
  std::string path = dir.File("pic.pcx");
  ASSERT_TRUE(gwtest::WriteFile(path, bytes));

  CFile f;
  ASSERT_EQ(f.Open(path.c_str(), CFile::modeRead | CFile::typeBinary), 1);
  EXPECT_STREQ(f.GetFileName(), path.c_str());
  EXPECT_EQ(f.GetLength(), 1000u);
  std::vector<char> buf(1000);
  EXPECT_EQ(f.Read(buf.data(), 1000), 1000u);
  EXPECT_EQ(std::string(buf.data(), buf.size()), bytes);
  // At the end of the file a further Read returns 0.
  EXPECT_EQ(f.Read(buf.data(), 10), 0u);

  // The trailing 768-byte palette of a PCX file.
  EXPECT_EQ(f.Seek(-768, CFile::end), 232);
  EXPECT_EQ(f.GetLength(), 1000u);
  EXPECT_EQ(f.GetPosition(), 232);  // GetLength leaves the position alone
  char c;
  EXPECT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, bytes[232]);
  // A seek before the start returns -1 and keeps the position the one-byte read left, 233.
  EXPECT_EQ(f.Seek(-2000, CFile::end), -1);
  EXPECT_EQ(f.GetPosition(), 233);
  f.Close();
  f.Close();  // closes once; the destructor then has nothing to close

  std::string after;
  ASSERT_TRUE(gwtest::ReadFile(path, after));
  EXPECT_EQ(after, bytes);
}

TEST(CFile, OpenFailuresAndCallsWithoutAFile) {
  gwtest::TempDir dir;
  CFile f;
  // Open returns 0 for a missing file; the object stays without a file and the calls below act on
  // none.
  EXPECT_EQ(f.Open(dir.File("missing").c_str(), 0), 0);
  char buf[4];
  EXPECT_EQ(f.Read(buf, 4), 0u);
  EXPECT_EQ(f.Write("x", 1), -1);
  EXPECT_EQ(f.GetLength(), 0u);
  EXPECT_EQ(f.Open(dir.Path().c_str(), 0), 0);  // a folder is not a file
  EXPECT_EQ(f.Open(dir.File("no/such/folder/x").c_str(), 0x1001), 0);
  // Keep-contents without create does not make a missing file.
  EXPECT_EQ(f.Open(dir.File("append.bin").c_str(), 0x2001), 0);
}

TEST(CFile, WriteNewThenAppend) {
  gwtest::TempDir dir;
  std::string path = dir.File("out.bmp");
  ASSERT_TRUE(gwtest::WriteFile(path, "old contents that must go"));
  {
    CFile f;
    // This open drops the old contents, as the final "abcde" shows; leaving the block closes the
    // file.
    ASSERT_EQ(f.Open(path.c_str(), 0x9001), 1);
    EXPECT_EQ(f.Write("abc", 3), 3);
  }
  {
    CFile f;
    // Reopened keeping its contents, so the end is at 3 before the append.
    ASSERT_EQ(f.Open(path.c_str(), 0x2001), 1);
    EXPECT_EQ(f.Seek(0, CFile::end), 3);
    EXPECT_EQ(f.Write("de", 2), 2);
  }
  std::string got;
  ASSERT_TRUE(gwtest::ReadFile(path, got));
  EXPECT_EQ(got, "abcde");
}

std::vector<std::string> Find(const std::string& pattern, std::vector<std::string>* dirs = nullptr) {
  std::vector<std::string> names;
  CFileFind ff;
  // A failed FindFile returns an empty list without entering the loop.
  if (!ff.FindFile(pattern.c_str())) return names;
  char name[256];
  // Each nonzero return has loaded one entry, whose name and kind are read before the next call.
  while (ff.FindNextFile()) {
    names.push_back(ff.GetFileName(name));
    if (dirs && ff.IsDirectory()) dirs->push_back(name);
  }
  // Sorting is by byte value, so the upper-case 'C' of "Caf..." comes before "b.bmp".
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CFileFind, SearchesAFolder) {
  gwtest::TempDir dir;
  ASSERT_TRUE(gwtest::WriteFile(dir.File("b.bmp"), "x"));
  ASSERT_TRUE(gwtest::WriteFile(dir.File("readme"), "x"));
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
  std::string utf8 = "Caf\xC3\xA9.bmp";
  std::string longName(255, 'n');
  ASSERT_TRUE(gwtest::WriteFile(dir.File(utf8), "x"));
  ASSERT_TRUE(gwtest::WriteFile(dir.File(longName), "x"));

  EXPECT_EQ(Find(dir.Path() + "/*.bmp"), (std::vector<std::string>{utf8, "b.bmp"}));
  std::vector<std::string> dirs;
  // The expected list has no "." or ".." entries, and "readme", with no dot, still fits "*.*".
  EXPECT_EQ(Find(dir.Path() + "/*.*", &dirs),
            (std::vector<std::string>{utf8, "b.bmp", longName, "readme", "sub"}));
  EXPECT_EQ(dirs, (std::vector<std::string>{"sub"}));
  EXPECT_EQ(Find(dir.Path() + "/readme"), (std::vector<std::string>{"readme"}));

  CFileFind ff;
  EXPECT_EQ(ff.FindFile("/readme"), 0);  // the only '/' is the first character
  EXPECT_EQ(ff.FindFile("readme"), 0);
  EXPECT_EQ(ff.FindFile((dir.Path() + "/missing/*.*").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("empty").c_str(), 0700), 0);
  // An empty folder has nothing to report, so FindFile itself fails.
  EXPECT_EQ(ff.FindFile((dir.Path() + "/empty/*.*").c_str()), 0);
  // An over-long pattern is refused rather than cut.
  EXPECT_EQ(ff.FindFile((dir.Path() + "/" + std::string(64, '*')).c_str()), 1);
  EXPECT_EQ(ff.FindFile((dir.Path() + "/" + std::string(65, '*')).c_str()), 0);
  // After a refused pattern there is no entry to fetch.
  EXPECT_EQ(ff.FindNextFile(), 0);

  ASSERT_EQ(ff.FindFile((dir.Path() + "/sub").c_str()), 1);
  ASSERT_EQ(ff.FindNextFile(), 1);
  char path[1024];
  EXPECT_EQ(std::string(ff.GetFilePath(path, sizeof path)), dir.Path() + "/sub");
  // With room for 4 bytes the path is cut to its first three characters and the terminator.
  EXPECT_STREQ(ff.GetFilePath(path, 4), dir.Path().substr(0, 3).c_str());
  EXPECT_EQ(std::string(ff.GetFilePath()), dir.Path() + "/sub");
}

TEST(CFileFind, WildcardTable) {
  struct {
    const char* name;
    const char* pattern;
    BOOL fit;
  } cases[] = {
      {"a.bmp", "*.bmp", 1},   {"a.b.bmp", "*.bmp", 0}, {"readme", "*.*", 1},
      {"a.b", "*.*", 1},       {"A.BMP", "*.bmp", 0},   {"abc", "abc", 1},
      {"abcd", "abc", 0},      {"abc", "abcd", 0},      {"abc", "*", 1},
      {"abc", "a*", 1},        {"xay", "*a*", 1},       {"x", "*.bmp", 0},
      {"item12.rez", "item*.rez", 1},
  };
  // The table shows that matching is case-sensitive, that "*.bmp" does not fit a name with a
  // second dot, and that "*.*" fits a name without any.
  for (const auto& c : cases)
    EXPECT_EQ(CFileFind::CheckWildcardFit(c.name, c.pattern), c.fit) << c.name << " " << c.pattern;
}

}  // namespace
