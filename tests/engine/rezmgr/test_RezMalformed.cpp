/*
 * Checks how CRezMgr handles damaged archives built from a small fixture image. The damage covers
 * truncated headers, entries patched to run past their block or the image, a sub-folder pointing
 * at its parent, a root block outside the image, nesting past kMaxDirDepth, every prefix of the
 * image and thousands of random overwrites. A damaged archive either fails to open, leaving no
 * root directory, or opens with the bad entries dropped and the others kept. WalkAll and
 * CheckedWalk traverse whatever opened and run each read path; CheckedWalk also checks every
 * item's position, size and bytes against the image.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tests/engine/rezmgr/RezTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezWriter.h"

using namespace reztest;

namespace {

// Root block: sub-directory A (18 bytes), then the items ONE and TWO (33
// bytes each); A's block holds the item X.
std::vector<BYTE> Fixture() {
  CRezWriter w;
  w.AddItem("", "ONE", T("DAT"), "first");
  w.AddItem("", "TWO", T("DAT"), "second");
  w.AddItem("AA", "X", T("DAT"), "inner");
  return Bytes(w);
}
// Byte lengths of the root block's entry for directory AA and of the entries for ONE or TWO; the
// offsets below are built by adding them to the root position.
const DWORD kDirEntry = 18, kItemEntry = 33;

// Visits every directory and reads every item in every way; returns the
// number of items seen.
int WalkAll(CRezMgr& mgr) {
  int nItems = 0;
  // std::function lets the lambda call itself for each sub-directory.
  std::function<void(CRezDir*)> walk = [&](CRezDir* pDir) {
    for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
      for (CRezItm* pItm = pDir->GetFirstItem(pTyp); pItm; pItm = pDir->GetNextItem(pItm)) {
        nItems++;
        BYTE buf[64];
        // The results are ignored; the walk only has to run every read path over the tree.
        pItm->Load();
        pItm->Read(buf, sizeof(buf), 0);
        pItm->Get(buf, 0, pItm->GetSize() < 64 ? pItm->GetSize() : 64);
        char path[256];
        pItm->GetPath(path, sizeof(path));
        pItm->UnLoad();
      }
    }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) walk(pSub);
  };
  // A manager that failed to open has no root, so the walk sees 0 items.
  if (mgr.GetRootDir()) {
    mgr.GetRootDir()->Load(1);
    walk(mgr.GetRootDir());
  }
  return nItems;
}

TEST(RezMalformed, TruncatedHeaderIsRefused) {
  std::vector<BYTE> bytes = Fixture();
  // Each length ends inside the header, so nothing opens and the manager stays closed.
  for (DWORD n : {0u, 1u, 64u, 167u}) {
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromMemory(bytes.data(), n)) << n;
    EXPECT_FALSE(mgr.IsOpen());
  }
  gwtest::TempDir dir;
  // A 100-byte file is refused the same way.
  ASSERT_TRUE(gwtest::WriteFile(dir.File("SHORT.REZ"), std::string(bytes.begin(), bytes.begin() + 100)));
  CRezMgr mgr;
  EXPECT_FALSE(mgr.Open(dir.File("SHORT.REZ").c_str()));
  EXPECT_FALSE(mgr.IsOpen());
}

TEST(RezMalformed, BadEntriesAreSkippedAndTheRestKept) {
  const std::vector<BYTE> good = Fixture();
  const DWORD nRoot = RootPos(good);
  // Entries follow in fixture order: AA's directory entry at the start of the root block, then
  // ONE, then TWO.
  const DWORD nOne = nRoot + kDirEntry, nTwo = nOne + kItemEntry;
  // Within an entry, the cases patch +4 as an item's or sub-folder block's position, +8 as its
  // size and +24 as an item's key count. Shrinking the root size at byte 135 cuts off TWO (size -
  // 1), cuts ONE's name after 2 characters (18 + 28 + 2), or leaves only 3 bytes after AA (18 +
  // 3). A huge key count in ONE also loses TWO, while a bad size in ONE does not.
  struct Case {
    const char* sWhat;
    std::function<void(std::vector<BYTE>&)> patch;
    // Whether ONE, TWO and AA\X are expected to be found after the patch.
    bool bOne, bTwo, bInner;
  } cases[] = {
      {"last entry runs past the block", [&](std::vector<BYTE>& b) { Put32(b, 135, RootSize(b) - 1); }, true, false,
       true},
      {"name without terminator", [&](std::vector<BYTE>& b) { Put32(b, 135, kDirEntry + 28 + 2); }, false, false,
       true},
      {"block too short for an entry", [&](std::vector<BYTE>& b) { Put32(b, 135, kDirEntry + 3); }, false, false,
       true},
      {"huge key count", [&](std::vector<BYTE>& b) { Put32(b, nOne + 24, 0xFFFFFFFF); }, false, false, true},
      {"key count past the block", [&](std::vector<BYTE>& b) { Put32(b, nTwo + 24, 1); }, true, false, true},
      {"item data outside the image", [&](std::vector<BYTE>& b) { Put32(b, nOne + 8, 0x7FFFFFFF); }, false, true,
       true},
      {"item position outside the image", [&](std::vector<BYTE>& b) { Put32(b, nTwo + 4, 0xFFFFFFF0); }, true,
       false, true},
      {"sub-folder pointing back at its parent",
       [&](std::vector<BYTE>& b) {
         // AA's block becomes the root block itself. Loading it must not recurse, and AA ends up
         // without X.
         Put32(b, nRoot + 4, nRoot);
         Put32(b, nRoot + 8, RootSize(b));
       },
       true, true, false},
      {"sub-folder block outside the image", [&](std::vector<BYTE>& b) { Put32(b, nRoot + 8, 0xFFFFFF00); }, true,
       true, false},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = good;
    c.patch(bytes);
    CRezMgr mgr;
    // Every patch still lets the archive open; only the entries are affected.
    ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size()))) << c.sWhat;
    EXPECT_EQ(mgr.GetRezFromPath("ONE", T("DAT")) != nullptr, c.bOne) << c.sWhat;
    EXPECT_EQ(mgr.GetRezFromPath("TWO", T("DAT")) != nullptr, c.bTwo) << c.sWhat;
    EXPECT_EQ(mgr.GetRezFromPath("AA\\X", T("DAT")) != nullptr, c.bInner) << c.sWhat;
    // Directory AA stays reachable even when its own block is rejected.
    EXPECT_NE(mgr.GetDirFromPath("AA"), nullptr) << c.sWhat;
    // Every remaining item is read, running each path over the patched tree.
    WalkAll(mgr);
  }
}

TEST(RezMalformed, RootBlockOutsideTheArchiveIsRefused) {
  std::vector<BYTE> bytes = Fixture();
  // 0xFFFFFFFF overflows when added to the root position, and 0x10000 simply ends past this small
  // image. The patches accumulate, so the file test below sees the second value.
  for (DWORD nSize : {0xFFFFFFFFu, 0x10000u}) {
    Put32(bytes, 135, nSize);
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
    EXPECT_FALSE(mgr.IsOpen());
    EXPECT_EQ(WalkAll(mgr), 0);
  }
  gwtest::TempDir dir;
  ASSERT_TRUE(gwtest::WriteFile(dir.File("BIG.REZ"), std::string(bytes.begin(), bytes.end())));
  CRezMgr mgr;
  EXPECT_FALSE(mgr.Open(dir.File("BIG.REZ").c_str()));
  // There is no root directory, so nothing is walked.
  EXPECT_EQ(WalkAll(mgr), 0);
}

TEST(RezMalformed, DeepNestingStopsAtTheDepthLimit) {
  CRezWriter w;
  std::string sPath;
  // kMaxDirDepth + 10 levels of DD joined by "/".
  for (int i = 0; i < CRezMgr::kMaxDirDepth + 10; i++) sPath += (sPath.empty() ? "" : "/") + std::string("DD");
  ASSERT_TRUE(w.AddItem(sPath, "DEEP", T("DAT"), "deep"));
  ASSERT_TRUE(w.AddItem("DD", "SHALLOW", T("DAT"), "shallow"));
  std::vector<BYTE> bytes = Bytes(w);
  CRezMgr mgr;
  ASSERT_TRUE(mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size())));
  EXPECT_EQ(Load(mgr.GetRezFromPath("DD\\SHALLOW", T("DAT"))), "shallow");
  // Only SHALLOW is counted: directories past the depth limit are not read, so DEEP is never seen.
  EXPECT_EQ(WalkAll(mgr), 1);
}

// Visits every item as WalkAll does and checks what the reader hands back:
// each item lies inside the image, and its bytes, loaded whole or read in
// part, are the image's own at the item's place. Returns the items seen.
int CheckedWalk(CRezMgr& mgr, const std::vector<BYTE>& image, const char* sWhat) {
  int nItems = 0;
  std::function<void(CRezDir*)> walk = [&](CRezDir* pDir) {
    for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
      for (CRezItm* pItm = pDir->GetFirstItem(pTyp); pItm; pItm = pDir->GetNextItem(pItm)) {
        nItems++;
        // The sum is done in 64 bits, so a position near 0xFFFFFFFF plus the size cannot wrap
        // below the image size.
        const uint64_t nEnd = uint64_t(pItm->GetPos()) + pItm->GetSize();
        // A failed ASSERT returns only from this lambda call; the scramble test stops on
        // HasFatalFailure.
        ASSERT_LE(nEnd, image.size()) << sWhat << ": " << pItm->GetName();
        const BYTE* pAt = image.data() + pItm->GetPos();
        // Load may return null; only bytes it actually returns are compared.
        if (const BYTE* pData = pItm->Load()) {
          EXPECT_EQ(std::memcmp(pData, pAt, pItm->GetSize()), 0) << sWhat << ": " << pItm->GetName();
        }
        BYTE buf[64];
        const DWORD nRead = pItm->Read(buf, sizeof(buf), 0);
        EXPECT_LE(nRead, pItm->GetSize()) << sWhat;
        EXPECT_LE(nRead, sizeof(buf)) << sWhat;
        // The comparison runs only when nRead is in range, so memcmp stays inside buf and inside
        // the item.
        if (nRead <= sizeof(buf) && nRead <= pItm->GetSize()) {
          EXPECT_EQ(std::memcmp(buf, pAt, nRead), 0) << sWhat << ": " << pItm->GetName();
        }
        pItm->UnLoad();
      }
    }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) walk(pSub);
  };
  if (mgr.GetRootDir()) {
    mgr.GetRootDir()->Load(1);
    walk(mgr.GetRootDir());
  }
  return nItems;
}

// Every prefix of a valid archive, and bytes overwritten at random, open or
// fail; what opens hands back only items inside the image, with the image's
// bytes (the sanitizer build also checks that nothing reads outside).
TEST(RezMalformed, TruncatedAndScrambledImagesNeverReadOutside) {
  const std::vector<BYTE> good = Fixture();
  {
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(good.data(), DWORD(good.size())));
    // The fixture holds ONE, TWO and AA\X.
    EXPECT_EQ(CheckedWalk(mgr, good, "whole"), 3);
  }
  int nOpened = 0;
  for (size_t n = 0; n <= good.size(); n++) {
    // n runs from 0 up to the full length, so the last prefix is the whole image.
    std::vector<BYTE> bytes(good.begin(), good.begin() + long(n));
    CRezMgr mgr;
    const std::string sWhat = "prefix of " + std::to_string(n);
    if (mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size()))) {
      nOpened++;
      EXPECT_LE(CheckedWalk(mgr, bytes, sWhat.c_str()), 3) << sWhat;
    }
  }
  // The whole image opens; a prefix cut inside the directories never does.
  EXPECT_GE(nOpened, 1);
  // An image needs at least RootPos + RootSize bytes to open, so at most size - (RootPos +
  // RootSize) + 1 prefixes can.
  EXPECT_LE(size_t(nOpened), good.size() - RootPos(good) - RootSize(good) + 1);
  // The fixed seed makes every run scramble the same bytes.
  std::mt19937 rng(1234);
  for (int i = 0; i < 3000; i++) {
    std::vector<BYTE> bytes = good;
    int nFlips = 1 + int(rng() % 4);
    for (int k = 0; k < nFlips; k++) {
      // Overwrites land in the last 40 header bytes or anywhere after the header.
      size_t at = REZ_HEADER_SIZE - 40 + rng() % (bytes.size() - REZ_HEADER_SIZE + 40);
      bytes[at] = BYTE(rng());
    }
    CRezMgr mgr;
    const std::string sWhat = "scramble " + std::to_string(i);
    if (mgr.OpenFromMemory(bytes.data(), DWORD(bytes.size()))) {
      CheckedWalk(mgr, bytes, sWhat.c_str());
      // Laying the scrambled image over itself with overwrite set runs the merge path, and the
      // merged tree is walked again.
      mgr.OpenAdditionalFromMemory(bytes.data(), DWORD(bytes.size()), 1);
      CheckedWalk(mgr, bytes, sWhat.c_str());
    }
    // Stops at the first fatal failure instead of repeating it in every remaining round.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace

namespace {

// An archive cut inside its directories does not open (from memory or from a
// file): half a tree would pass for an archive with missing content.
TEST(RezMalformed, ArchiveCutInsideItsDirectoriesIsRefused) {
  const std::vector<BYTE> bytes = Fixture();
  const DWORD nRoot = RootPos(bytes);
  ASSERT_LT(nRoot + 4, bytes.size());
  // nRoot ends the image just before the root block; nRoot + 4 ends it inside that block.
  for (DWORD n : {nRoot, nRoot + 4}) {
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromMemory(bytes.data(), n)) << n;
    EXPECT_FALSE(mgr.IsOpen());
    EXPECT_EQ(mgr.GetRootDir(), nullptr);
  }
  gwtest::TempDir dir;
  // The same cut written to a file is refused by Open as well.
  ASSERT_TRUE(gwtest::WriteFile(dir.File("CUT.REZ"), std::string(bytes.begin(), bytes.begin() + nRoot + 4)));
  CRezMgr mgr;
  EXPECT_FALSE(mgr.Open(dir.File("CUT.REZ").c_str()));
  EXPECT_FALSE(mgr.IsOpen());
  // The whole archive still opens.
  ASSERT_TRUE(gwtest::WriteFile(dir.File("WHOLE.REZ"), std::string(bytes.begin(), bytes.end())));
  CRezMgr whole;
  EXPECT_TRUE(whole.Open(dir.File("WHOLE.REZ").c_str()));
}

}  // namespace
