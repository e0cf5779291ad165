// Named palettes: the display device makes none, so every creation fails
// cleanly; a test palette whose device accepts it shows the map rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestEnv.h"
#include "engine/core/PalMgr.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/rezmgr/RezMgr.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

// A device palette that the device accepts.
class AcceptedDirectPal : public CDirectPal {
 protected:
  HRESULT DeviceCreate(LPDIRECTDRAW2, DWORD, PALETTEENTRY*) override { return DD_OK; }
  HRESULT DeviceSetEntries(DWORD, int, int, PALETTEENTRY*) override { return DD_OK; }
  HRESULT DeviceGetEntries(DWORD, int, int, PALETTEENTRY*) override { return DD_OK; }
};

// A palette made on the accepting device and listed with the manager; the
// red of entry 0 tells palettes apart.
class AcceptedPal : public CPal {
 public:
  AcceptedPal(CTrov* trov, DWORD id) : CPal(trov, id, 0) {}
  using CPal::Init;
  BOOL Init(const BYTE* rgb, DWORD flags) override {
    Term();
    if (!rgb) return 0;
    AcceptedDirectPal* p = new AcceptedDirectPal;
    if (!p->Init(nullptr, rgb, flags)) {
      delete p;
      return 0;
    }
    m_pTrov->GetDirectDrawMgr()->AddPalette(p);
    return Take(p, flags);
  }
  BOOL InitPcx(const BYTE* data, DWORD size, DWORD flags) override {
    if (!data || size < 768) return 0;
    return Init(data + size - 768, flags);
  }
};

class AcceptingPalMgr : public CPalMgr {
 public:
  explicit AcceptingPalMgr(CTrov* trov) : CPalMgr(trov, 0, 0) {}

 protected:
  CPal* CreatePal(DWORD id) override { return new AcceptedPal(m_pTrov, id); }
};

// Pages are lent to the engine for a test and taken back.
class PalTrov : public SurfaceTrov {
 public:
  ~PalTrov() override { m_pPageMgr = nullptr; }
};

std::vector<BYTE> Rgb(BYTE first) {
  std::vector<BYTE> rgb(768, 10);
  rgb[0] = first;
  return rgb;
}

class PalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRezWriter writer;
    std::string pcx(1000, '\x05');
    writer.AddItem("PALS", "SUNSET", CRezMgr::StrToType("PCX"), pcx);
    writer.AddItem("PALS", "SHORT", CRezMgr::StrToType("PCX"), std::string(100, '\x05'));
    writer.AddItem("PALS", "SUNSET", CRezMgr::StrToType("BMP"), pcx);
    writer.AddItem("PALS", "RAW", CRezMgr::StrToType("PAL"), std::string(768, '\x07'));
    writer.AddItem("PALS", "TINY", CRezMgr::StrToType("PAL"), std::string(20, '\x07'));
    ASSERT_TRUE(writer.WriteToMemory(m_Bytes));
    ASSERT_TRUE(m_Rez.OpenFromMemory(m_Bytes.data(), DWORD(m_Bytes.size())));
  }
  CRezItm* Item(const char* name, const char* type) {
    return m_Rez.GetDirFromPath("PALS")->GetRez(name, CRezMgr::StrToType(type));
  }

  std::vector<BYTE> m_Bytes;
  CRezMgr m_Rez;
  PalTrov m_Trov;
};

TEST_F(PalTest, TheDisplayDeviceMakesNoPalettesAndNothingIsStored) {
  CPalMgr mgr(&m_Trov, 0, 0);
  EXPECT_EQ(mgr.Init(), 1);
  EXPECT_EQ(mgr.GetType(), 20);
  std::vector<BYTE> rgb = Rgb(1);
  EXPECT_EQ(mgr.AddPalette(rgb.data(), "A", 0), nullptr);
  EXPECT_EQ(mgr.AddPalette("missing.pal", "B", 0), nullptr);
  EXPECT_EQ(mgr.AddPalette(Item("RAW", "PAL"), "C", 0), nullptr);
  EXPECT_EQ(mgr.AddPaletteFromPcx(Item("SUNSET", "PCX"), "D", 0), nullptr);
  EXPECT_EQ(mgr.GetNumPalettes(), 0);
  EXPECT_EQ(m_Trov.GetDirectDrawMgr()->GetNumPalettes(), 0);
  EXPECT_EQ(mgr.GetActivePalette(), nullptr);
  EXPECT_EQ(m_Trov.GetActivePalette(), nullptr);
}

TEST_F(PalTest, PcxPalettesComeOnlyFromPcxItems) {
  AcceptingPalMgr mgr(&m_Trov);
  CRezItm* bmp = Item("SUNSET", "BMP");
  EXPECT_EQ(mgr.AddPaletteFromPcx(bmp, "X", 0), nullptr);
  EXPECT_FALSE(bmp->IsLoaded());
  EXPECT_EQ(mgr.AddPaletteFromPcx(nullptr, "X", 0), nullptr);
  EXPECT_EQ(mgr.GetNumPalettes(), 0);
}

TEST_F(PalTest, PalettesAreStoredByNameAndReplacedUnderTheSameName) {
  AcceptingPalMgr mgr(&m_Trov);
  std::vector<BYTE> first = Rgb(1), second = Rgb(2);
  CPal* a = mgr.AddPalette(first.data(), "DAY", 0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetID(), 0u);
  EXPECT_TRUE(a->IsValid());
  EXPECT_EQ(a->GetType(), 21);
  EXPECT_EQ(mgr.GetPalette("DAY"), a);
  EXPECT_EQ(mgr.GetPalette("day"), nullptr);  // names are compared exactly

  CPal* b = mgr.AddPalette(second.data(), "DAY", PAL_FLAG_IDENTITY);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetID(), 1u);
  EXPECT_TRUE(b->IsFlagSet(PAL_FLAG_IDENTITY));
  EXPECT_EQ(mgr.GetPalette("DAY"), b);
  EXPECT_EQ(mgr.GetPalette("DAY")->GetPalette()->GetColors()[0].peRed, 2);
  EXPECT_EQ(mgr.GetNumPalettes(), 1);
  EXPECT_EQ(m_Trov.GetDirectDrawMgr()->GetNumPalettes(), 1);

  // Items: the name, or the item's own name.
  ASSERT_TRUE(mgr.AddPalette(Item("RAW", "PAL"), nullptr, 0));
  EXPECT_NE(mgr.GetPalette("RAW"), nullptr);
  ASSERT_TRUE(mgr.AddPaletteFromPcx(Item("SUNSET", "PCX"), nullptr, 0));
  EXPECT_EQ(mgr.GetPalette("SUNSET")->GetPalette()->GetColors()[0].peRed, 5);
  // Too short for 256 colours: refused, nothing read past the item.
  EXPECT_EQ(mgr.AddPalette(Item("TINY", "PAL"), "TINY", 0), nullptr);
  EXPECT_EQ(mgr.AddPaletteFromPcx(Item("SHORT", "PCX"), "SHORT", 0), nullptr);
  EXPECT_EQ(mgr.GetNumPalettes(), 3);

  // Removal by name and by object.
  CPal stray(&m_Trov, 9, 0);
  EXPECT_EQ(mgr.RemovePalette(&stray), 0);
  EXPECT_EQ(mgr.RemovePalette("NONE"), 0);
  EXPECT_EQ(mgr.RemovePalette(b), 1);
  EXPECT_EQ(mgr.GetPalette("DAY"), nullptr);
  EXPECT_EQ(mgr.RemovePalette("RAW"), 1);
  EXPECT_EQ(mgr.GetNumPalettes(), 1);
  mgr.RemovePalettes();
  EXPECT_EQ(mgr.GetNumPalettes(), 0);
  EXPECT_EQ(m_Trov.GetDirectDrawMgr()->GetNumPalettes(), 0);
}

TEST_F(PalTest, SelectingActsOnlyOnAnEightBitViewPage) {
  // Display-free pages of each depth.
  const struct {
    int nDepth;
    BOOL bResult;
  } cases[] = {{32, 1}, {16, 1}, {24, 1}, {8, 0}};
  for (const auto& c : cases) {
    ViewOnlyPages pages(&m_Trov, c.nDepth);
    m_Trov.SetPageMgr(&pages);
    CPal pal(&m_Trov, 0, 0);
    // Without a primary surface an 8-bit page cannot take the palette.
    EXPECT_EQ(pal.Select(), c.bResult) << c.nDepth;
    m_Trov.SetPageMgr(nullptr);
  }
}

}  // namespace
}  // namespace pagetest
