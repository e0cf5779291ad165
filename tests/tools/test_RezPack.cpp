/*
 * Tests the archive packer through its command entry point. Each test builds a small source folder
 * in a temporary directory, runs the packer with its output captured, and reads the result back
 * with the resource manager. SetUp lays down a tree with an item pair sharing a stem, a file
 * without extension, an empty folder and a dot file, and the tests rely on these by name. The
 * refusal cases add one offending file or folder at a time and expect exit code 1, while usage
 * mistakes give 2.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezPack.h"

namespace {

// Runs the command with its output and errors captured.
int RunPack(std::vector<std::string> args, std::string& sOut, std::string& sErr) {
  // The program name goes first so the packer sees a normal argv whose first entry is not an
  // option.
  args.insert(args.begin(), "rezpack");
  std::vector<char*> argv;
  // The pointers point into the strings of args, which live until Run returns, so they stay valid
  // for the whole call.
  for (std::string& s : args) argv.push_back(s.data());
  // Temporary files take the place of stdout and stderr, so everything the packer prints can be
  // compared as text.
  FILE* pOut = tmpfile();
  FILE* pErr = tmpfile();
  int nResult = CRezPack::Run(int(argv.size()), argv.data(), pOut, pErr);
  auto slurp = [](FILE* p) {
    std::string s;
    // The packer leaves the position at the end of what it wrote, so rewinding is needed to read
    // from the first byte; fclose then frees the temporary file.
    rewind(p);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) s.append(buf, n);
    fclose(p);
    return s;
  };
  sOut = slurp(pOut);
  sErr = slurp(pErr);
  return nResult;
}

class RezPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // This folder gets no files, so the test can check that an empty folder still appears in the
    // archive.
    fs::create_directories(Src() + "/game/images");
    fs::create_directories(Src() + "/game/empty");
    fs::create_directories(Src() + "/sounds");
    gwtest::WriteFile(Src() + "/game/images/tree.png", "tree image");
    // A name made only of digits, next to two files with the stem tree but different types, so one
    // folder holds two items named TREE.
    gwtest::WriteFile(Src() + "/game/images/12.png", "twelve");
    gwtest::WriteFile(Src() + "/game/images/tree.wav", "tree sound");
    // A size of 1000 bytes, so the listing shows a size that differs from those of the short text
    // files.
    gwtest::WriteFile(Src() + "/sounds/ding.wav", std::string(1000, 'd'));
    // A file without extension is still packed and appears in the listing as STARTUP 12.
    gwtest::WriteFile(Src() + "/startup", "no extension");
    // A dot file, which must be left out of the archive.
    gwtest::WriteFile(Src() + "/.hidden", "left out");
  }
  std::string Src() const { return m_dir.File("src"); }
  gwtest::TempDir m_dir;
};

TEST_F(RezPackTest, PackedArchiveListsTheTreeTheManagerReads) {
  std::string sOut, sErr;
  std::string sArchive = m_dir.File("out/MAIN.REZ");
  std::filesystem::create_directories(m_dir.File("out"));
  // A successful pack prints nothing on stdout; if it fails, its error text is shown with the
  // failed assertion.
  ASSERT_EQ(RunPack({"--title", "Valley Pride", Src(), sArchive}, sOut, sErr), 0) << sErr;
  EXPECT_EQ(sOut, "");

  CRezMgr archive;
  ASSERT_TRUE(archive.Open(sArchive.c_str()));
  EXPECT_STREQ(archive.GetTitle(), "Valley Pride");
  // Path lookups join folders and item name with '_', and the type is passed separately.
  CRezItm* pTree = archive.GetRezFromPath("GAME_IMAGES_TREE", CRezMgr::StrToType("PNG"));
  ASSERT_NE(pTree, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pTree->Load()), pTree->GetSize()), "tree image");
  // Folder lookup also accepts a backslash between folder names, and the empty folder must be
  // found.
  EXPECT_NE(archive.GetDirFromPath("GAME\\EMPTY"), nullptr);
  EXPECT_EQ(archive.GetRezFromPath("HIDDEN", 0), nullptr);
  // Contiguous data: each folder preloads in one read.
  EXPECT_TRUE(archive.GetRootDir()->Load(1));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pTree->Load()), pTree->GetSize()), "tree image");

  // The listing is what the manager reads, and the same tree the folder
  // itself gives when read as an archive.
  ASSERT_EQ(RunPack({"--list", sArchive}, sOut, sErr), 0) << sErr;
  // --list prints a TITLE line followed by exactly the ListTree text of the opened archive.
  EXPECT_EQ(sOut, "TITLE Valley Pride\n" + CRezPack::ListTree(archive));
  EXPECT_EQ(CRezPack::ListTree(archive),
            "STARTUP 12\n"
            "SOUNDS/\n"
            "SOUNDS/DING.WAV 1000\n"
            "GAME/\n"
            "GAME/EMPTY/\n"
            "GAME/IMAGES/\n"
            "GAME/IMAGES/TREE.WAV 10\n"  // types by code modulo 9: WAV before PNG
            "GAME/IMAGES/12.PNG 6\n"
            "GAME/IMAGES/TREE.PNG 10\n");
  // The dot file is removed so that the folder and the archive are compared over the same files.
  std::filesystem::remove(Src() + "/.hidden");
  CRezMgr folder;
  // Open also accepts a folder, and its ListTree must equal that of the packed archive.
  ASSERT_TRUE(folder.Open(Src().c_str()));
  EXPECT_EQ(CRezPack::ListTree(folder), CRezPack::ListTree(archive));
}

TEST_F(RezPackTest, RefusesWhatTheArchiveCannotHold) {
  struct Case {
    const char* sMake;  // a folder or file to add to the source
    bool bFolder;
    const char* sMessage;
  } cases[] = {
      {"game/bad_name", true, "must not contain '_'"},
      {"game/images/photo.jpegx", false, "longer than four characters"},
      {"sounds/DING.wav", false, "already in folder"},
      // Separators of path lookups in item names: packed, they could never
      // be found again.
      {"game/images/tree_2.png", false, "item name 'tree_2' must not contain '_'"},
      {"game/images/back\\slash.png", false, "item name 'back\\slash' must not contain"},
      {"game/images/c:d.png", false, "item name 'c:d' must not contain"},
      {"game/a:b", true, "folder name 'a:b' may hold only"},
  };
  // Each case adds one offending entry, checks the refusal, then removes the entry so the next
  // case starts from the valid tree.
  for (const Case& c : cases) {
    std::string sPath = Src() + "/" + c.sMake;
    if (c.bFolder)
      std::filesystem::create_directories(sPath);
    else
      gwtest::WriteFile(sPath, "x");
    std::string sOut, sErr;
    // Exit code 1 means the pack was refused; the failing case's path is printed with the
    // assertion.
    EXPECT_EQ(RunPack({Src(), m_dir.File("BAD.REZ")}, sOut, sErr), 1) << c.sMake;
    EXPECT_NE(sErr.find(c.sMessage), std::string::npos) << sErr;
    // Only the name errors are required to name the offending path in the message.
    if (std::string(c.sMessage).find("name '") != std::string::npos) {
      EXPECT_NE(sErr.find(sPath), std::string::npos) << "the message names the file: " << sErr;
    }
    // A refused pack must leave no archive behind.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("BAD.REZ")));
    std::filesystem::remove_all(sPath);
  }
}

// A folder of one letter is packed, and a set below it is found by its path.
TEST_F(RezPackTest, OneLetterFoldersArePackedAndFound) {
  // Folder F has a one-letter name and holds both an item and a subfolder, BREAKUP01.
  std::filesystem::create_directories(Src() + "/game/images/fireworks/f/breakup01");
  gwtest::WriteFile(Src() + "/game/images/fireworks/f/1.png", "ball");
  gwtest::WriteFile(Src() + "/game/images/fireworks/f/breakup01/16.png", "piece");
  std::string sOut, sErr, sArchive = m_dir.File("MAIN.REZ");
  ASSERT_EQ(RunPack({Src(), sArchive}, sOut, sErr), 0) << sErr;
  CRezMgr archive;
  ASSERT_TRUE(archive.Open(sArchive.c_str()));
  CRezDir* pBall = archive.GetDirFromPath("GAME_IMAGES_FIREWORKS_F");
  CRezDir* pPieces = archive.GetDirFromPath("GAME_IMAGES_FIREWORKS_F_BREAKUP01");
  ASSERT_NE(pBall, nullptr);
  ASSERT_NE(pPieces, nullptr);
  EXPECT_NE(pBall->GetRez("1", CRezMgr::StrToType("PNG")), nullptr);
  EXPECT_NE(pPieces->GetRez("16", CRezMgr::StrToType("PNG")), nullptr);
  // The item is also found through a single path that joins folders and item name with '_'.
  EXPECT_NE(archive.GetRezFromPath("GAME_IMAGES_FIREWORKS_F_BREAKUP01_16", CRezMgr::StrToType("PNG")), nullptr);
}

TEST_F(RezPackTest, UsageAndUnreadableInput) {
  std::string sOut, sErr;
  // No arguments at all, or --list without an archive, is a usage error with exit code 2.
  EXPECT_EQ(RunPack({}, sOut, sErr), 2);
  EXPECT_NE(sErr.find("usage"), std::string::npos);
  EXPECT_EQ(RunPack({"--list"}, sOut, sErr), 2);
  // A source folder that does not exist is an input error with exit code 1.
  EXPECT_EQ(RunPack({m_dir.File("nothing"), m_dir.File("X.REZ")}, sOut, sErr), 1);
  EXPECT_NE(sErr.find("is not a folder"), std::string::npos);
  gwtest::WriteFile(m_dir.File("junk.rez"), "not an archive at all");
  // A file that is no archive is refused with exit code 1.
  EXPECT_EQ(RunPack({"--list", m_dir.File("junk.rez")}, sOut, sErr), 1);
  EXPECT_NE(sErr.find("is not a resource archive"), std::string::npos);
  // A folder given to --list is refused, not read.
  EXPECT_EQ(RunPack({"--list", m_dir.Path()}, sOut, sErr), 1);
  EXPECT_NE(sErr.find("cannot read"), std::string::npos);
}

}  // namespace
