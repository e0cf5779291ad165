/*
 * Tests CZepRezWrapRezMgr, whose Get looks up an item of a CRezMgr archive by name or wildcard
 * pattern and returns its bytes, its length and the name it matched. The fixture builds a folder
 * tree under the test resources folder, opens that tree with CRezMgr.Open and then binds the
 * wrapper to the manager with Init. Each test calls Get with different patterns and buffers. The
 * tests check wildcard matching, the length and found-name rules, failures, and loading a CZepInfo
 * from the archive and from a plain folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "engine/rezmgr/RezMgr.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRezWrapRezMgr.h"
#include "tests/support/TestEnv.h"

namespace {

// Repeats A to Z, so any prefix of the item can be compared byte for byte.
std::string Bytes(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += char('A' + i % 26);
  return s;
}

// Two language sections; the tests expect Load("en") to pick the EN one alone, with a=2 and a
// single element.
const char kLang[] = "[[fr]]\n[Lang]\na=1\n[[EN]]\n[Lang]\na=2\n";

// A folder read as an archive: IMAGES holds TREE.PNG (100 bytes) and
// BUSH.WAV, TEXT holds LANG.ZIF.
class ZepRezWrap : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = m_Folders.Resources() + "/PACK";
    mkdir(m_sRoot.c_str(), 0755);
    mkdir((m_sRoot + "/IMAGES").c_str(), 0755);
    mkdir((m_sRoot + "/TEXT").c_str(), 0755);
    ASSERT_TRUE(gwtest::WriteFile(m_sRoot + "/IMAGES/TREE.PNG", Bytes(100)));
    ASSERT_TRUE(gwtest::WriteFile(m_sRoot + "/IMAGES/BUSH.WAV", Bytes(7)));
    ASSERT_TRUE(gwtest::WriteFile(m_sRoot + "/TEXT/LANG.ZIF", kLang));
    // The same text is also written as a loose file, so the last test can compare archive and
    // folder loading.
    ASSERT_TRUE(gwtest::WriteFile(m_Folders.Resources() + "/lang.zif", kLang));
    ASSERT_TRUE(m_Mgr.Open(m_sRoot.c_str()));
    m_Wrap.Init(&m_Mgr);
  }

  gwtest::ScopedGameFolders m_Folders;
  std::string m_sRoot;
  CRezMgr m_Mgr;
  CZepRezWrapRezMgr m_Wrap;
};

TEST_F(ZepRezWrap, WildcardFindsTheItemWhateverItsType) {
  // Covers a star extension, a ? wildcard, lowercase names, a backslash separator and a colon
  // separator; each pattern must find TREE.PNG.
  for (const char* name : {"IMAGES/tree.*", "IMAGES/TREE.p?g", "images\\*.PNG", "IMAGES:t*"}) {
    SCOPED_TRACE(name);
    BYTE* pData = nullptr;
    int nLength = -1;
    char* pFound = nullptr;
    int nFoundSize = 0;
    ASSERT_EQ(m_Wrap.Get(name, &pData, &nLength, &pFound, &nFoundSize), 1);
    ASSERT_NE(pFound, nullptr);
    // The expected folder is the pattern up to its first separator, and the found name always
    // comes back with '/' and the item's stored uppercase name.
    std::string sFolder(name, strcspn(name, "/\\:"));
    EXPECT_EQ(std::string(pFound), sFolder + "/TREE.PNG");
    // The reported size of the found name counts its terminator.
    EXPECT_EQ(nFoundSize, (int)strlen(pFound) + 1);
    ASSERT_EQ(nLength, 100);
    EXPECT_EQ(std::string((char*)pData, 100), Bytes(100));
    delete[] pData;
    delete[] pFound;
  }
}

TEST_F(ZepRezWrap, StarAloneTakesTheFirstItemOfTheFirstType) {
  CRezDir* pDir = m_Mgr.GetDirFromPath("IMAGES");
  ASSERT_NE(pDir, nullptr);
  CRezTyp* pTyp = pDir->GetFirstType();
  ASSERT_NE(pTyp, nullptr);
  char sType[16] = {0};
  CRezMgr::TypeToStr(pTyp->GetType(), sType);
  // Builds the expected name from the manager's own first type and first item, uppercased, so the
  // test does not depend on which type the manager lists first.
  std::string sExpect = std::string("IMAGES/") + pDir->GetFirstItem(pTyp)->GetName() + "." + sType;
  for (char& c : sExpect) c = (char)toupper((unsigned char)c);

  // With a non-null pFound, Get writes into the caller's buffer of nSize bytes and keeps the
  // pointer unchanged.
  char sFound[64];
  int nSize = sizeof(sFound);
  char* pFound = sFound;
  ASSERT_EQ(m_Wrap.Get("IMAGES/*", nullptr, nullptr, &pFound, &nSize), 1);
  EXPECT_EQ(pFound, sFound);
  EXPECT_EQ(std::string(sFound), sExpect);
}

TEST_F(ZepRezWrap, LengthRules) {
  // -1: the whole item.
  BYTE* pData = nullptr;
  int nLength = -1;
  ASSERT_EQ(m_Wrap.Get("IMAGES/TREE.PNG", &pData, &nLength, nullptr, nullptr), 1);
  EXPECT_EQ(nLength, 100);
  delete[] pData;

  // 10: the first ten bytes, into a buffer of exactly that size.
  pData = nullptr;
  nLength = 10;
  ASSERT_EQ(m_Wrap.Get("IMAGES/TREE.PNG", &pData, &nLength, nullptr, nullptr), 1);
  EXPECT_EQ(nLength, 10);
  EXPECT_EQ(std::string((char*)pData, 10), Bytes(10));
  delete[] pData;

  // 0: found, nothing read.
  pData = nullptr;
  nLength = 0;
  ASSERT_EQ(m_Wrap.Get("IMAGES/TREE.PNG", &pData, &nLength, nullptr, nullptr), 1);
  EXPECT_EQ(pData, nullptr);
  EXPECT_EQ(nLength, 0);

  // No data wanted: the size only. 1000 is not below the size: the whole item.
  nLength = 3;
  // With no data pointer, Get returns the item's size and ignores the 3 passed in.
  ASSERT_EQ(m_Wrap.Get("IMAGES/TREE.PNG", nullptr, &nLength, nullptr, nullptr), 1);
  EXPECT_EQ(nLength, 100);
  BYTE buf[200];
  pData = buf;
  // A caller's buffer with a length of 1000, which is not below the size, is filled in place and
  // the whole 100 bytes are reported.
  nLength = 1000;
  ASSERT_EQ(m_Wrap.Get("IMAGES/*.png", &pData, &nLength, nullptr, nullptr), 1);
  EXPECT_EQ(pData, buf);
  EXPECT_EQ(nLength, 100);

  // A caller's buffer needs a length.
  EXPECT_EQ(m_Wrap.Get("IMAGES/TREE.PNG", &pData, nullptr, nullptr, nullptr), 0);
}

TEST_F(ZepRezWrap, FoundNames) {
  char* pFound = nullptr;
  int nSize = 0;
  ASSERT_EQ(m_Wrap.Get("images/tree.png", nullptr, nullptr, &pFound, &nSize), 1);
  EXPECT_STREQ(pFound, "images/tree.png");  // a plain name comes back as given
  // 16 is the 15 characters of "images/tree.png" plus the terminator.
  EXPECT_EQ(nSize, 16);
  delete[] pFound;

  // A caller's buffer is cut to its size and never written beyond it.
  char sSmall[9];
  memset(sSmall, '#', sizeof(sSmall));
  pFound = sSmall;
  // Only 8 of the 9 bytes are offered: the match is cut to 7 characters and a terminator, and the
  // ninth byte keeps its '#'.
  nSize = 8;
  ASSERT_EQ(m_Wrap.Get("IMAGES/tree.*", nullptr, nullptr, &pFound, &nSize), 1);
  EXPECT_STREQ(sSmall, "IMAGES/");
  EXPECT_EQ(sSmall[8], '#');
}

TEST_F(ZepRezWrap, Failures) {
  struct Case {
    const char* name;
  } cases[] = {{"IMAGES/"}, {"NOPE/*.PNG"}, {"IMAGES/*.JPG"}, {"IMAGES/TREE.JPG"}, {"IMAGES/ROCK.PNG"}, {nullptr}};
  for (const Case& c : cases) {
    char* pFound = nullptr;
    int nSize = 0;
    BYTE* pData = nullptr;
    int nLength = -1;
    EXPECT_EQ(m_Wrap.Get(c.name, &pData, &nLength, &pFound, &nSize), 0) << (c.name ? c.name : "(null)");
    EXPECT_EQ(pFound, nullptr);
    EXPECT_EQ(pData, nullptr);
  }
  // A wrapper that never had Init called finds nothing.
  CZepRezWrapRezMgr unbound;
  int nLength = -1;
  EXPECT_EQ(unbound.Get("IMAGES/TREE.PNG", nullptr, &nLength, nullptr, nullptr), 0);
}

TEST_F(ZepRezWrap, InformationFileLoadsTheSameFromArchiveAndFolder) {
  CZepInfo fromArchive, fromFolder;
  EXPECT_EQ(fromArchive.Load("en", &m_Wrap, "TEXT/LANG.ZIF"), 1);
  // A null resource source makes Load read the file from the folder instead.
  EXPECT_EQ(fromFolder.Load("en", nullptr, "lang.zif"), 1);
  for (CZepInfo* p : {&fromArchive, &fromFolder}) {
    ASSERT_NE(p->GetType("Lang"), nullptr);
    EXPECT_EQ(p->GetType("Lang")->GetFirstElem()->Next(), nullptr);
    EXPECT_EQ(p->GetValInt("Lang", nullptr, nullptr, "a", 0), 2);
  }
  EXPECT_EQ(fromArchive.Load("TEXT/MISSING.ZIF", &m_Wrap), 0);
}

}  // namespace
