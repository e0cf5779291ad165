// Named palettes, made on the memory side (the display device has no
// palettes of its own), stored by name and read by the 8-bit key lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageTestEnv.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/PalMgr.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/rezmgr/RezMgr.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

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

TEST_F(PalTest, PalettesAreMadeOnTheMemorySideAndTheKeyLookupReadsThem) {
  CPalMgr mgr(&m_Trov, 0, 0);
  EXPECT_EQ(mgr.Init(), 1);
  EXPECT_EQ(mgr.GetType(), 20);
  std::vector<BYTE> rgb = Rgb(1);
  rgb[3 * 7] = 255;  // entry 7 is magenta, the key colour
  rgb[3 * 7 + 1] = 0;
  rgb[3 * 7 + 2] = 255;
  CPal* pal = mgr.AddPalette(rgb.data(), "A", 0);
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->GetPalette()->GetColor(0), 0x0A0A01u);
  EXPECT_EQ(mgr.AddPalette("missing.pal", "B", 0), nullptr);
  EXPECT_NE(mgr.AddPalette(Item("RAW", "PAL"), "C", 0), nullptr);
  EXPECT_NE(mgr.AddPaletteFromPcx(Item("SUNSET", "PCX"), "D", 0), nullptr);
  EXPECT_EQ(mgr.GetNumPalettes(), 3);
  EXPECT_EQ(m_Trov.GetDirectDrawMgr()->GetNumPalettes(), 3);
  EXPECT_EQ(mgr.GetActivePalette(), nullptr);

  // Colour changes and saved colours work on the palette's own colours.
  CDirectPal* direct = pal->GetPalette();
  direct->SaveColors();
  EXPECT_EQ(direct->SetRangeToRgb(0, 2, 9, 8, 7, 0), DD_OK);
  EXPECT_EQ(direct->GetColor(1), 0x070809u);
  EXPECT_EQ(direct->RestoreColors(0), DD_OK);
  EXPECT_EQ(direct->GetColor(1), 0x0A0A0Au);

  // The 8-bit key is the index of the key colour in the palette.
  CImageMgr images(&m_Trov, 0, 0);
  ASSERT_EQ(images.Init(), 1);
  const DWORD dwOldKey = CImageMgr::GetSourceColorKey();
  EXPECT_TRUE(images.SetSourceColorKey(255, 0, 255, 8, reinterpret_cast<const BYTE*>(direct->GetColors()), 256));
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 7u);
  CImageMgr::SetSourceColorKey(dwOldKey);
  mgr.RemovePalettes();
  EXPECT_EQ(m_Trov.GetDirectDrawMgr()->GetNumPalettes(), 0);
}

TEST_F(PalTest, PalettesAreStoredByNameAndReplacedUnderTheSameName) {
  CPalMgr mgr(&m_Trov, 0, 0);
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
