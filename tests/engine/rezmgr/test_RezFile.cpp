/*
 * Tests the archive's file layer: CRezFile on disk, CRezFileMemory over an image, and item reads
 * through CRezMgr from a memory image, a written .REZ file and a plain folder. The folder tests
 * cover how directories and files become archive directories and items, the lower-case mode, a
 * folder laid over an archive with and without overwrite, and the cap on loose files kept open.
 * RetryingMgr stands in for the manager so the retries around failed opens and reads can be
 * counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/rezmgr/RezFile.h"
#include "engine/rezmgr/RezMgr.h"
#include "tests/engine/rezmgr/RezTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezWriter.h"

using namespace reztest;

namespace {

// Byte i is i*7+3 (mod 256), so neighbouring bytes differ and a read at the wrong offset shows.
std::string Pattern(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; i++) s[i] = char(i * 7 + 3);
  return s;
}

TEST(RezFile, ContinuingReadsDoNotSeek) {
  gwtest::TempDir dir;
  std::string bytes = Pattern(300);
  ASSERT_TRUE(gwtest::WriteFile(dir.File("a.bin"), bytes));
  CRezFile file(nullptr);
  EXPECT_FALSE(file.Open(dir.File("a.bin").c_str(), 1, 1));  // create with read-only
  EXPECT_FALSE(file.VerifyFileOpen());
  ASSERT_TRUE(file.Open(dir.File("a.bin").c_str(), 1, 0));
  char buf[16];
  // Read takes a base position and an offset into it. (100, 10) continues exactly where (100, 0,
  // 10) ended, at byte 110, so no second seek is needed.
  EXPECT_EQ(file.Read(100, 0, 10, buf), 10u);
  EXPECT_EQ(file.Read(100, 10, 10, buf), 10u);
  EXPECT_EQ(std::string(buf, 10), bytes.substr(110, 10));
  EXPECT_EQ(file.GetSeekCount(), 1u);
  // Position 0 is not where the file stands, so this read seeks.
  EXPECT_EQ(file.Read(0, 0, 4, buf), 4u);
  EXPECT_EQ(file.GetSeekCount(), 2u);
  // A failed read forgets the position, so the next one seeks.
  EXPECT_EQ(file.Read(295, 0, 10, buf), 0u);
  EXPECT_EQ(file.Read(4, 0, 4, buf), 4u);
  EXPECT_EQ(std::string(buf, 4), bytes.substr(4, 4));
  // A zero-length read returns 0.
  EXPECT_EQ(file.Read(0, 0, 0, buf), 0u);
  EXPECT_EQ(file.GetLength(), 300u);
  EXPECT_TRUE(file.VerifyFileOpen());
  EXPECT_TRUE(file.Close());
  // Closing an already closed file fails.
  EXPECT_FALSE(file.Close());
}

// A manager whose DiskError hook asks for a fixed number of retries.
class RetryingMgr : public CRezMgr {
 public:
  int nAsked = 0, nRetries = 0;
  // Returns true, asking for a retry, for the first nRetries calls, and false after that.
  BOOL DiskError() override { return ++nAsked <= nRetries; }
};

TEST(RezFile, FailedStepsAreRetriedWhileTheManagerAsks) {
  gwtest::TempDir dir;
  RetryingMgr mgr;
  mgr.nRetries = 2;
  CRezFile file(&mgr);
  // The missing file fails every attempt, and each failure calls the hook.
  EXPECT_FALSE(file.Open(dir.File("missing.rez").c_str(), 1, 0));
  EXPECT_EQ(mgr.nAsked, 3);  // two retries, then the hook gives up

  ASSERT_TRUE(gwtest::WriteFile(dir.File("a.bin"), "abc"));
  ASSERT_TRUE(file.Open(dir.File("a.bin").c_str(), 1, 0));
  mgr.nAsked = 0;
  mgr.nRetries = 0;
  char buf[8];
  // The file holds 3 bytes, so an 8-byte read comes up short; with no retries allowed, the hook is
  // asked once.
  EXPECT_EQ(file.Read(0, 0, 8, buf), 0u);  // short read
  EXPECT_EQ(mgr.nAsked, 1);
}

TEST(RezFileMemory, ReadsOnlyInsideTheImage) {
  std::string bytes = Pattern(1100);
  CRezFileMemory file(nullptr);
  EXPECT_FALSE(file.VerifyFileOpen());
  ASSERT_TRUE(file.Open(bytes.data(), DWORD(bytes.size())));
  char buf[8];
  // Position 1000 plus offset 16 reads bytes 1016..1019.
  EXPECT_EQ(file.Read(1000, 16, 4, buf), 4u);
  EXPECT_EQ(std::string(buf, 4), bytes.substr(1016, 4));
  EXPECT_EQ(file.Read(1096, 0, 4, buf), 4u);   // the last bytes
  EXPECT_EQ(file.Read(1097, 0, 4, buf), 0u);   // one past
  // A position and offset whose sum overflows a DWORD read nothing.
  EXPECT_EQ(file.Read(0xFFFFFFFF, 0xFFFFFFFF, 4, buf), 0u);
  EXPECT_TRUE(file.Close());
  // After Close, every read returns 0.
  EXPECT_EQ(file.Read(0, 0, 4, buf), 0u);
}

// Seek then Read gives the same bytes from every kind of archive file.
TEST(RezItm, SeekAndReadOnEveryBackend) {
  gwtest::TempDir dir;
  std::string data = Pattern(40);
  CRezWriter w;
  // The same 40 bytes are stored as item SOUNDS\TREE of type WAV in the image, in A.REZ, and as
  // tree/sounds/tree.wav in a folder.
  w.AddItem("SOUNDS", "TREE", T("WAV"), data);
  std::vector<BYTE> image = Bytes(w);
  ASSERT_TRUE(w.WriteToFile(dir.File("A.REZ")));
  std::filesystem::create_directories(dir.File("tree/sounds"));
  ASSERT_TRUE(gwtest::WriteFile(dir.File("tree/sounds/tree.wav"), data));

  // nKind 0 opens the memory image, 1 the .REZ file and 2 the folder.
  for (int nKind = 0; nKind < 3; nKind++) {
    CRezMgr mgr;
    BOOL bOpened = nKind == 0   ? mgr.OpenFromMemory(image.data(), DWORD(image.size()))
                   : nKind == 1 ? mgr.Open(dir.File("A.REZ").c_str())
                                : mgr.Open(dir.File("tree").c_str());
    ASSERT_TRUE(bOpened) << nKind;
    CRezItm* pItm = mgr.GetRezFromPath("SOUNDS\\TREE", T("WAV"));
    ASSERT_NE(pItm, nullptr) << nKind;
    EXPECT_EQ(pItm->GetSize(), 40u);
    char buf[8];
    pItm->Seek(10);
    EXPECT_EQ(pItm->Read(buf, 4), 4u) << nKind;
    EXPECT_EQ(std::string(buf, 4), data.substr(10, 4)) << nKind;
    // Read moved the item's position to 14, so GetChar returns byte 14.
    EXPECT_EQ(pItm->GetChar(), BYTE(data[14])) << nKind;
    // Get reads at an explicit offset, here the last 4 of the 40 bytes.
    EXPECT_TRUE(pItm->Get(buf, 36, 4));
    EXPECT_EQ(std::string(buf, 4), data.substr(36, 4)) << nKind;
    EXPECT_EQ(Load(pItm), data) << nKind;
  }
}

class FolderEmulation : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(m_dir.File("root/images"));
    fs::create_directories(m_dir.File("root/Sounds"));
    gwtest::WriteFile(m_dir.File("root/images/12.png"), "twelve");
    gwtest::WriteFile(m_dir.File("root/images/tree.wav"), "tree sound");
    gwtest::WriteFile(m_dir.File("root/images/tree.png"), "tree image");
    gwtest::WriteFile(m_dir.File("root/Sounds/a.wav"), "a");
    // A file with no extension becomes an item of type 0.
    gwtest::WriteFile(m_dir.File("root/README"), "no extension");
  }
  std::string Root() const { return m_dir.File("root"); }
  gwtest::TempDir m_dir;
};

TEST_F(FolderEmulation, FoldersBecomeDirectoriesAndFilesItems) {
  CRezMgr mgr;
  ASSERT_TRUE(mgr.Open(Root().c_str()));
  EXPECT_STREQ(mgr.GetStoredPath(), Root().c_str());
  // Folder and file names are looked up upper-cased by default.
  CRezDir* pImages = mgr.GetDirFromPath("IMAGES");
  ASSERT_NE(pImages, nullptr);
  EXPECT_STREQ(pImages->GetDirName(), "IMAGES");
  EXPECT_EQ(Load(pImages->GetRez("12", T("PNG"))), "twelve");
  EXPECT_EQ(Load(pImages->GetRez("TREE", T("WAV"))), "tree sound");
  // The DOS-path lookup takes slashes and lower case, and uses the extension as the type.
  EXPECT_EQ(Load(mgr.GetRezFromDosPath("images/tree.png")), "tree image");
  EXPECT_NE(mgr.GetDirFromPath("SOUNDS"), nullptr);
  CRezItm* pReadme = mgr.GetRezFromPath("README", 0);
  ASSERT_NE(pReadme, nullptr);
  // 12 is the length of "no extension".
  EXPECT_EQ(pReadme->GetSize(), 12u);
  EXPECT_FALSE(mgr.GetRootDir()->Load(0));  // loose files never preload
}

TEST_F(FolderEmulation, LowerCaseModeKeepsFolderNamesButNotItemNames) {
  CRezMgr mgr;
  mgr.SetLowerCaseUsed(1);
  ASSERT_TRUE(mgr.Open(Root().c_str()));
  EXPECT_NE(mgr.GetRootDir()->GetDir("Sounds"), nullptr);
  EXPECT_EQ(mgr.GetRootDir()->GetDir("SOUNDS"), nullptr);
  // Item names are still upper-cased inside a lower-case folder.
  EXPECT_NE(mgr.GetRootDir()->GetDir("images")->GetRez("TREE", T("WAV")), nullptr);
}

TEST_F(FolderEmulation, LaidOverAnArchiveWithOverwrite) {
  CRezWriter w;
  w.AddItem("IMAGES", "TREE", T("PNG"), "archived");
  w.AddItem("IMAGES", "OLD", T("PNG"), "old");
  std::vector<BYTE> image = Bytes(w);
  // With overwrite set, the folder's tree.png replaces the archived one; with it clear, the
  // archive's copy stays. Items found in only one source are present either way.
  for (BOOL bOverwrite : {1, 0}) {
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(image.data(), DWORD(image.size())));
    ASSERT_TRUE(mgr.OpenAdditional(Root().c_str(), bOverwrite));
    EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\TREE", T("PNG"))), bOverwrite ? "tree image" : "archived");
    EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\OLD", T("PNG"))), "old");
    EXPECT_EQ(Load(mgr.GetRezFromPath("IMAGES\\12", T("PNG"))), "twelve");
  }
}

TEST(FolderEmulationCap, AtMostCapPlusOneLooseFilesStayOpen) {
  gwtest::TempDir dir;
  std::vector<std::string> names = {"A", "B", "C", "D", "E"};
  for (const std::string& s : names) gwtest::WriteFile(dir.File(s + ".DAT"), s);
  CRezMgr mgr;
  ASSERT_TRUE(mgr.Open(dir.Path().c_str()));
  auto* pEmulation = dynamic_cast<CRezFileDirectoryEmulation*>(mgr.GetMainFile());
  ASSERT_NE(pEmulation, nullptr);
  // With a cap of 3, reading all five files leaves 4 of them open.
  EXPECT_EQ(pEmulation->GetOpenCap(), 3u);
  std::vector<CRezFileSingleFile*> files;
  for (const std::string& s : names) {
    CRezItm* pItm = mgr.GetRezFromPath(s.c_str(), T("DAT"));
    ASSERT_NE(pItm, nullptr);
    char c = 0;
    // Reading a byte opens the item's backing file.
    EXPECT_EQ(pItm->Read(&c, 1, 0), 1u);
    EXPECT_EQ(c, s[0]);
    files.push_back(dynamic_cast<CRezFileSingleFile*>(pItm->GetFile()));
    ASSERT_NE(files.back(), nullptr);
  }
  EXPECT_EQ(pEmulation->GetNumOpen(), 4u);
  EXPECT_FALSE(files[0]->IsOpen());  // the first one opened made room for the fifth
  for (int i = 1; i < 5; i++) EXPECT_TRUE(files[size_t(i)]->IsOpen()) << i;
  // Closing the emulation closes every loose file.
  EXPECT_TRUE(pEmulation->Close());
  EXPECT_EQ(pEmulation->GetNumOpen(), 0u);
}

}  // namespace
