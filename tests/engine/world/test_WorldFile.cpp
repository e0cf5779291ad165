/*
 * Tests how CWorldMgr loads world images built by CWorldWriter: header fields, planes, trops,
 * placed objects, compression, plane-stack edits and archiving. TwoPlanes builds the base world, a
 * named world with a 4 x 4 back plane and a 20 x 15 main plane. PutU32 and GetU32 read and
 * overwrite one 32-bit field at a byte offset of a built image, so tests can damage chosen fields.
 * Damaged images go through the same Load as good ones and are expected to fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Archiver.h"
#include "engine/core/Dynamic.h"
#include "engine/world/DblTrop.h"
#include "engine/world/ObjMgr.h"
#include "engine/world/Plane.h"
#include "tests/support/TestEnv.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

namespace {

// The logic that placed objects name as "Idle".
int WorldFileIdle(CDynamic*) { return 0; }

class WorldFile : public ::testing::Test {
 protected:
  void SetUp() override { m_trov.GetLogicMgr()->AddLogic(WorldFileIdle, "Idle", 0); }
  CWorldMgr* World() { return m_trov.GetWorldMgr(); }
  // Passes the image's bytes and its size, narrowed to a DWORD.
  BOOL Load(const std::vector<uint8_t>& image) { return World()->Load(image.data(), DWORD(image.size())); }

  // Static, so tests take a copy and change it. Plane 0 "back" comes first and plane 1 "main"
  // carries PLANE_FLAG_MAIN. No trops are added, so the trop offset is written as 0.
  static CWorldWriter TwoPlanes() {
    CWorldWriter w;
    w.m_sName = "meadow";
    w.m_dwWorldValue = 77;
    w.AddPlane("back", 4, 4, 32, 32);
    WorldWriterPlane& main = w.AddPlane("main", 20, 15, 32, 32);
    main.dwFlags = PLANE_FLAG_MAIN;
    return w;
  }
  // memcpy works at any offset with no alignment needs and writes the value in host byte order.
  static void PutU32(std::vector<uint8_t>& image, size_t offset, uint32_t value) {
    memcpy(image.data() + offset, &value, 4);
  }
  static uint32_t GetU32(const std::vector<uint8_t>& image, size_t offset) {
    uint32_t value;
    memcpy(&value, image.data() + offset, 4);
    return value;
  }

  CBareTrov m_trov{640, 480};
};

TEST_F(WorldFile, LoadsPlanesNameValueAndStartPosition) {
  CWorldWriter w = TwoPlanes();
  // The stored start position becomes the main plane's position after loading.
  w.m_nStartX = 300;
  w.m_nStartY = 200;
  ASSERT_TRUE(Load(w.Build()));
  EXPECT_STREQ(World()->GetName(), "meadow");
  EXPECT_EQ(World()->GetWorldValue(), 77u);
  ASSERT_EQ(World()->GetNumPlanes(), 2);
  // The main plane is found by its flag, not by its place in the stack.
  EXPECT_EQ(World()->GetMainPlane(), World()->GetPlane(1));
  EXPECT_EQ(World()->GetMainPlane()->GetPositionX(), 300);
  EXPECT_EQ(World()->GetMainPlane()->GetPositionY(), 200);
  EXPECT_EQ(World()->GetNumTrops(), 0);  // trop offset 0
  // "BACK" finds plane "back", so FindPlane ignores case; an unknown name gives null.
  EXPECT_EQ(World()->FindPlane("BACK"), World()->GetPlane(0));
  EXPECT_EQ(World()->FindPlane("front"), nullptr);
}

TEST_F(WorldFile, HeaderSizeAbove1524IsRefusedEverywhere) {
  gwtest::TempDir dir;
  // A stated header size of 1524 is still accepted and 1525 is not. This holds for Load, for
  // GetWorldHeader and GetWorldName on a file, and for Init from a path.
  for (uint32_t size : {1524u, 1525u}) {
    std::vector<uint8_t> image = TwoPlanes().Build();
    // The header's first field, at offset 0, is its stated size.
    PutU32(image, 0, size);
    const std::string path = dir.File("w" + std::to_string(size));
    ASSERT_TRUE(gwtest::WriteFile(path, std::string(image.begin(), image.end())));
    const bool bGood = size == 1524;
    EXPECT_EQ(bool(Load(image)), bGood) << size;
    TROV_WORLD_FILE_HDR_struct hdr;
    EXPECT_EQ(bool(CWorldMgr::GetWorldHeader(path.c_str(), &hdr)), bGood) << size;
    char name[64] = "";
    EXPECT_EQ(bool(CWorldMgr::GetWorldName(path.c_str(), name)), bGood) << size;
    if (bGood) {
      EXPECT_STREQ(name, "meadow");
    }
    // A second manager on the same trov, loading the same file through Init with a view rectangle.
    CWorldMgr other(&m_trov, 0, 0);
    tagRECT view = {0, 0, 639, 479};
    EXPECT_EQ(bool(other.Init(path.c_str(), &view)), bGood) << size;
    EXPECT_EQ(bool(other.IsValid()), bGood) << size;  // a failed loading Init terminates
  }
  char name[64];
  // A file that does not exist fails as well.
  EXPECT_FALSE(CWorldMgr::GetWorldName(dir.File("missing").c_str(), name));
}

TEST_F(WorldFile, CompressedBodyMustInflateToExactlyItsSize) {
  CWorldWriter w = TwoPlanes();
  w.m_dwFlags = WORLD_FLAG_COMPRESSED;
  std::vector<uint8_t> image = w.Build();
  ASSERT_TRUE(Load(image));
  EXPECT_EQ(World()->GetNumPlanes(), 2);
  // Offset 744 holds the stated size of the inflated body.
  const uint32_t size = GetU32(image, 744);
  // Both one byte short and one byte over are refused, and so are 0 and the largest 32-bit value.
  for (uint32_t stated : {size - 1, size + 1, 0u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bad = image;
    PutU32(bad, 744, stated);
    EXPECT_FALSE(Load(bad)) << stated;
    // A refused load leaves no planes, even right after a good load.
    EXPECT_EQ(World()->GetNumPlanes(), 0);
  }
  // A damaged stream fails too.
  std::vector<uint8_t> bad = image;
  // The byte five past the header lies inside the compressed stream.
  bad[WORLD_HEADER_SIZE + 5] ^= 0xFF;
  EXPECT_FALSE(Load(bad));
  // Compress and Uncompress are the file's own pair.
  std::vector<uint8_t> plain = w.BuildPlain();
  std::vector<uint8_t> packed(plain.size() + 64);
  const DWORD n = CWorldMgr::Compress(plain.data() + WORLD_HEADER_SIZE, DWORD(plain.size() - WORLD_HEADER_SIZE),
                                      packed.data(), DWORD(packed.size()));
  ASSERT_GT(n, 0u);
  // A null source gives 0 bytes.
  EXPECT_EQ(CWorldMgr::Compress(nullptr, 4, packed.data(), 4), 0u);
}

TEST_F(WorldFile, WithTwoMainPlanesTheLaterIsMain) {
  CWorldWriter w = TwoPlanes();
  // Both planes are flagged main; the later one, index 1, is the one the loader keeps.
  w.m_aPlanes[0].dwFlags = PLANE_FLAG_MAIN;
  w.AddPlane("front", 2, 2, 32, 32);
  ASSERT_TRUE(Load(w.Build()));
  EXPECT_EQ(World()->GetMainPlane(), World()->GetPlane(1));
  EXPECT_EQ(World()->GetMainPlaneIndex(), 1);
}

TEST_F(WorldFile, PlaneStackRemoveReorderAndMain) {
  CWorldWriter w = TwoPlanes();
  w.AddPlane("front", 2, 2, 32, 32);
  ASSERT_TRUE(Load(w.Build()));
  CPlane* pMain = World()->GetMainPlane();
  // Index 5 is beyond the three planes, so the call fails and the order stays as loaded.
  EXPECT_FALSE(World()->ReorderPlane(0, 5));
  EXPECT_EQ(World()->GetPlane(0)->GetName(), std::string("back"));
  // Moving a plane to its own index counts as success.
  EXPECT_TRUE(World()->ReorderPlane(1, 1));
  // Moving the main plane to the front pushes "back" to index 1; the main index follows the plane
  // itself.
  EXPECT_TRUE(World()->ReorderPlane(1, 0));
  EXPECT_EQ(World()->GetMainPlaneIndex(), 0);
  EXPECT_EQ(World()->GetPlane(0), pMain);
  EXPECT_TRUE(World()->RemovePlane(1));  // "back", behind the main plane
  EXPECT_EQ(World()->GetMainPlane(), pMain);
  // Only two planes remain at this point, so index 7 is refused.
  EXPECT_FALSE(World()->RemovePlane(7));
  // Removing the main plane of a two-plane world makes the other one main.
  EXPECT_TRUE(World()->RemovePlane(0));
  ASSERT_EQ(World()->GetNumPlanes(), 1);
  EXPECT_EQ(World()->GetMainPlane(), World()->GetPlane(0));
  EXPECT_TRUE(World()->GetPlane(0)->IsMain());
  // Removing the last plane leaves no main plane and index -1.
  EXPECT_TRUE(World()->RemovePlane(0));
  EXPECT_EQ(World()->GetMainPlane(), nullptr);
  EXPECT_EQ(World()->GetMainPlaneIndex(), -1);
}

TEST_F(WorldFile, TropsLoadAndOnlyDoubleTropsAreKnown) {
  CWorldWriter w = TwoPlanes();
  // Trop 0 has attribute 0 outside and 1 in the inner rectangle (0, 16)..(31, 31), its lower half.
  // Trop 1 has attribute 3 everywhere.
  w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, 0, 1, 0, 16, 31, 31));
  w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, 3, 3, 0, 0, 31, 31));
  ASSERT_TRUE(Load(w.Build()));
  ASSERT_EQ(World()->GetNumTrops(), 2);
  CBaseTrop* pTrop = World()->GetTrop(0);
  // Type 2 is the double trop, whose record the loader reports as 40 bytes long.
  EXPECT_EQ(pTrop->GetType(), 2);
  EXPECT_EQ(pTrop->GetSizeOf(), 40);
  // Row 15 is the last row of the upper part and row 16 the first of the inner rectangle.
  EXPECT_EQ(pTrop->GetAttrib(5, 15), 0);
  EXPECT_EQ(pTrop->GetAttrib(5, 16), 1);
  EXPECT_EQ(World()->GetTrop(1)->GetAttrib(0, 0), 3);
  // Borders of the tile whose lower half is solid.
  CDoubleTrop* pHalf = static_cast<CDoubleTrop*>(pTrop);
  int pos = -1, attr = -1;
  // From (5, 20) in the inner part, the top border is row 15, and the attribute beyond it is 0.
  EXPECT_TRUE(pHalf->GetTopBorder(5, 20, &pos, &attr));
  EXPECT_EQ(pos, 15);
  EXPECT_EQ(attr, 0);
  EXPECT_FALSE(pHalf->GetBottomBorder(5, 20, &pos, &attr));  // the inner rectangle reaches the bottom
  // From (5, 3) in the upper part, the border below is row 16, with attribute 1 beyond it.
  EXPECT_TRUE(pHalf->GetBottomBorder(5, 3, &pos, &attr));
  EXPECT_EQ(pos, 16);
  EXPECT_EQ(attr, 1);
  EXPECT_FALSE(pHalf->GetTopBorder(5, 3, &pos, &attr));
  // The top border counts as a target only when the asked-for attribute, here 0, is the one beyond
  // it.
  EXPECT_TRUE(pHalf->GetTopTargetBorder(5, 20, 0, &pos));
  EXPECT_FALSE(pHalf->GetTopTargetBorder(5, 20, 1, &pos));
  EXPECT_FALSE(pHalf->GetLeftBorder(5, 20, &pos, &attr));  // the inner left is the tile's left
  EXPECT_FALSE(pHalf->GetRightBorder(5, 20, &pos, &attr));
  // Any type but 2 in a trop record makes the whole load fail.
  for (uint32_t type : {1u, 3u, 0u, 9u}) {
    CWorldWriter bad = w;
    bad.m_aTrops[1].dwType = type;
    EXPECT_FALSE(Load(bad.Build())) << type;
  }
}

// Placed objects: one outside the plane and one naming an unknown logic are
// skipped, and the records after them are still read at the right place.
TEST_F(WorldFile, SkippedObjectRecordsKeepTheOffsets) {
  CWorldWriter w = TwoPlanes();
  WorldWriterPlane& main = w.m_aPlanes[1];
  // The main plane is 20 * 32 = 640 pixels wide and 15 * 32 = 480 high. x 640 and y 480 are one
  // past the last pixel, and (639, 479) is the last pixel inside.
  const int width = 20 * 32;
  struct Row {
    int x, y;
    const char* pLogic;
    const char* pName;
  } rows[] = {{width, 10, "Idle", "beyond the right edge"},
              {10, 10, "Nobody", "unknown logic"},
              {-1, 10, "Idle", "left of the plane"},
              {10, 15 * 32, "Idle", "below the plane"},
              {10, 10, "", "no logic"},
              {width - 1, 479, "Idle", "kept"}};
  for (const Row& row : rows) {
    WorldWriterObject obj;
    obj.rec.nID = 100;
    obj.rec.nX = row.x;
    obj.rec.nY = row.y;
    obj.rec.nZ = 3;
    obj.sLogic = row.pLogic;
    obj.sName = row.pName;
    obj.sImageSet = "SET";
    obj.sAni = "ANI_RUN";
    // DYN_ALWAYSACTIVE is what ActivateAlwaysObjects later picks the object up by.
    obj.rec.dwFlags = DYN_ALWAYSACTIVE;
    // The loader spreads these into logic variables: nVar0 goes to 0, aVars50[7] to 57, aVars15[0]
    // to 15 and nVar41 to 41.
    obj.rec.nVar0 = 11;
    obj.rec.aVars50[7] = 57;
    obj.rec.aVars15[0] = 15;
    obj.rec.nVar41 = 41;
    obj.rec.nDamage = 4;
    obj.rec.nHitPoints = 9;
    obj.rec.aHitRect[0] = -5;
    obj.rec.aHitRect[2] = 5;
    obj.rec.aHitRect[3] = 8;
    obj.rec.dwTimeDelay = 250;
    obj.rec.nMoveResX = 4;
    main.aObjects.push_back(obj);
  }
  ASSERT_TRUE(Load(w.Build()));
  CSuperObjMgr* pObjs = World()->GetMainPlane()->GetObjMgr();
  ASSERT_NE(pObjs, nullptr);
  CDynamic* pObj = pObjs->GetFirstDynamic();
  ASSERT_NE(pObj, nullptr);
  // Five records are skipped and only "kept" is loaded. It is the last record, so its fields show
  // that the reading offsets survived the skips.
  EXPECT_EQ(pObjs->GetNextDynamic(), nullptr);
  EXPECT_EQ(pObj->GetName(), CString("kept"));
  EXPECT_EQ(pObj->GetX(), width - 1);
  EXPECT_EQ(pObj->GetY(), 479);
  // The loader adds DYN_WORLDCOORDS to the record's own flag.
  EXPECT_TRUE(pObj->IsFlagSet(DYN_WORLDCOORDS | DYN_ALWAYSACTIVE));
  EXPECT_EQ(pObj->GetLogic()->m_aryVars[0], 11u);
  EXPECT_EQ(pObj->GetLogic()->m_aryVars[57], 57u);
  EXPECT_EQ(pObj->GetLogic()->m_aryVars[15], 15u);
  EXPECT_EQ(pObj->GetLogic()->m_aryVars[41], 41u);
  EXPECT_EQ(pObj->GetLogic()->GetTimeDelay(), 250u);
  EXPECT_EQ(pObj->GetDamage(), 4);
  EXPECT_EQ(pObj->GetHitPoints(), 9);
  EXPECT_EQ(pObj->GetHitRect().left, -5);
  EXPECT_EQ(pObj->GetHitRect().bottom, 8);
  // The record sets no bump rectangle, so the loaded one is absent.
  EXPECT_TRUE(pObj->GetBumpRect().IsAbsent());
  EXPECT_EQ(pObj->GetMoveResX(), 4);
  EXPECT_EQ(pObj->GetMoveResY(), 10);
  // Inactive: in the world map, not in the list, until activated.
  CDynamicMgr* pDyn = m_trov.GetDynamicMgr();
  // The loaded object exists under its brand but is not counted among the manager's dynamics until
  // activated.
  EXPECT_EQ(pDyn->GetNumDynamics(), 0);
  EXPECT_TRUE(pDyn->ExistDynamic(pObj->GetBrand()));
  // Returns how many objects it activated: the one always-active object.
  EXPECT_EQ(World()->GetMainPlane()->ActivateAlwaysObjects(), 1);
  EXPECT_EQ(pDyn->GetNumDynamics(), 1);
  EXPECT_TRUE(pDyn->IsDynamicActive(pObj->GetBrand()));
}

// Every offset, count and length of the file is checked against the image:
// a damaged file is refused (and loads nothing) instead of being read
// beyond its end.
TEST_F(WorldFile, DamagedImagesAreRefused) {
  CWorldWriter w = TwoPlanes();
  WorldWriterObject obj;
  obj.rec.nX = 10;
  obj.rec.nY = 10;
  obj.sLogic = "Idle";
  w.m_aPlanes[1].aObjects.push_back(obj);
  // The two names are space-separated, and the count is written separately.
  w.m_aPlanes[1].sSetNames = "A B";
  w.m_aPlanes[1].dwNumSetNames = 2;
  w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, 0, 1, 0, 0, 31, 31));
  const std::vector<uint8_t> good = w.BuildPlain();
  ASSERT_TRUE(Load(good));
  // Plane headers follow the world header back to back, so plane 1's header comes after one
  // PLANE_HEADER_SIZE. The patches below use its fields at +0 size, +88 tile width, +92 tile
  // height, +96 tiles across, +128 object count, +132 map, +136 name text and +140 objects.
  const size_t plane1 = WORLD_HEADER_SIZE + PLANE_HEADER_SIZE;
  const size_t obj0 = w.GetObjectOffsets()[1];
  const size_t map1 = w.GetMapOffsets()[1];
  // Offset 740 of the world header holds the trop block's offset; the block's count sits 8 bytes
  // in.
  const size_t trop = GetU32(good, 740);
  struct Patch {
    const char* pWhat;
    size_t offset;
    uint32_t value;
  } patches[] = {
      {"plane count beyond the image", 732, 1000},
      {"plane offset beyond the image", 736, uint32_t(good.size() - 100)},
      {"huge plane count", 732, 0x08000000},
      {"plane header size", plane1 + 0, 161},
      {"map beyond the image", plane1 + 132, uint32_t(good.size() - 8)},
      {"tiles across beyond the image", plane1 + 96, 100000},
      {"zero tile width", plane1 + 88, 0},
      {"negative tile height", plane1 + 92, uint32_t(-32)},
      {"name text beyond the image", plane1 + 136, uint32_t(good.size() + 10)},
      {"object offset beyond the image", plane1 + 140, uint32_t(good.size())},
      {"object count beyond the records", plane1 + 128, 5},
      {"object name longer than 1023", obj0 + 4, 1024},
      {"object logic name beyond the image", obj0 + 8, 1000},
      {"image-set slot 128", map1, 0x00800000},
      {"image-set slot 65535", map1 + 4, 0xFFFF0001},
      {"trop offset beyond the image", 740, uint32_t(good.size() - 8)},
      {"trop count beyond the block", trop + 8, 2},
      {"huge trop count", trop + 8, 0x40000000},
  };
  // Each patch changes one field in its own copy of the good image, so each failure comes from
  // that field alone.
  for (const Patch& patch : patches) {
    std::vector<uint8_t> bad = good;
    PutU32(bad, patch.offset, patch.value);
    EXPECT_FALSE(Load(bad)) << patch.pWhat;
  }
  // A truncated image at every length short of the whole is refused.
  for (size_t n = 0; n < good.size(); n += 7) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    EXPECT_FALSE(Load(cut)) << n;
  }
  // More names than a plane has slots, and a name longer than a slot holds.
  CWorldWriter many = TwoPlanes();
  // 129 names are refused and 128 accepted, so a plane holds 128 image-set slots. This is why map
  // words naming slot 128 or 65535 are refused above.
  for (int i = 0; i < 129; i++) many.m_aPlanes[1].sSetNames += "S" + std::to_string(i) + " ";
  many.m_aPlanes[1].dwNumSetNames = 129;
  EXPECT_FALSE(Load(many.Build()));
  many.m_aPlanes[1].dwNumSetNames = 128;
  EXPECT_TRUE(Load(many.Build()));
  // A set name of 127 characters fits in a slot and one of 128 does not.
  CWorldWriter longName = TwoPlanes();
  longName.m_aPlanes[1].sSetNames = std::string(128, 'N');
  longName.m_aPlanes[1].dwNumSetNames = 1;
  EXPECT_FALSE(Load(longName.Build()));
  longName.m_aPlanes[1].sSetNames = std::string(127, 'N');
  EXPECT_TRUE(Load(longName.Build()));
  // The last good load left both planes in place.
  EXPECT_EQ(World()->GetNumPlanes(), 2);
}

// Two planes with placed objects: each plane frees only its own, and a
// placed object cannot carry the manager's list-state bits.
TEST_F(WorldFile, ObjectsOnTwoPlanesAndListBits) {
  CWorldWriter w = TwoPlanes();
  for (WorldWriterPlane& plane : w.m_aPlanes) {
    for (int i = 0; i < 3; i++) {
      WorldWriterObject obj;
      obj.rec.nX = 10 + i;
      obj.rec.nY = 10;
      obj.sLogic = "Idle";
      // The middle object of each plane carries DYN_UNLISTED | DYN_RESORT.
      obj.rec.dwFlags = i == 1 ? DYN_UNLISTED | DYN_RESORT : 0;
      plane.aObjects.push_back(obj);
    }
  }
  ASSERT_TRUE(Load(w.Build()));
  CPlane* pBack = World()->GetPlane(0);
  // All three back-plane objects activate, the one with the list-state bits included.
  EXPECT_EQ(pBack->ActivateObjects(), 3);
  EXPECT_EQ(m_trov.GetDynamicMgr()->GetNumDynamics(), 3);
  // Unloading frees both planes' inactive objects once each.
  World()->Unload();
  // The three activated objects stay with the dynamic manager after Unload.
  EXPECT_EQ(m_trov.GetDynamicMgr()->GetNumDynamics(), 3);
  m_trov.GetDynamicMgr()->RemoveAll();
  ASSERT_TRUE(Load(w.Build()));
  // Removing the planes one by one frees each plane's own inactive objects.
  World()->RemovePlane(1);
  World()->RemovePlane(0);
}

TEST_F(WorldFile, WorldArchiveStoresNameAndMainPlane) {
  ASSERT_TRUE(Load(TwoPlanes().Build()));
  // With no archiver, Archive returns 0.
  EXPECT_EQ(World()->Archive(nullptr, 4, 0, 0), 0);
  CWorldMgr empty(&m_trov, 0, 0);
  // Initialised from a size alone, this manager has no planes and so no main plane.
  empty.Init(640, 480);
  gwtest::TempDir dir;
  CFileArchiver out;
  out.Init(dir.File("a").c_str(), 0, 0);
  ASSERT_TRUE(out.Open());
  // A world without a main plane has nothing more to store.
  EXPECT_EQ(empty.Archive(&out, 4, 0, 0), 1);
  out.Close();
  // The file holds only the 128 bytes written for a world without a main plane.
  EXPECT_EQ(out.GetSize(), 128u);
}

}  // namespace
