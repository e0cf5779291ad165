// Run-length sprites: creating runs, loading items, saving and decoding.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestEnv.h"
#include "tests/engine/rle/RleTestUtil.h"

using namespace rletest;

namespace {

// RunsOf copies GetMemSize bytes from the run data, or returns an empty vector when the sprite has
// no runs.
Bytes RunsOf(const CRLESprite& sprite) {
  const BYTE* p = sprite.GetRunData();
  return p ? Bytes(p, p + sprite.GetMemSize()) : Bytes();
}

// A literal code is its count followed by that many pixel bytes, so n must fit in one byte.
Bytes Literal(int n, BYTE value) {
  Bytes b(1, BYTE(n));
  b.insert(b.end(), size_t(n), value);
  return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST(RLESpriteCreate, RowsBecomeSkipAndLiteralCodes) {
  struct Case {
    const char* name;
    Bytes row;
    int key;
    Bytes codes;
  };
  const Bytes opaque300(300, 1), clear300(300, 0);
  // A code with the high bit set skips the count in its low 7 bits (0x83 skips 3); any other code
  // is a literal of that many bytes. A run of 300 splits into 126 + 126 + 48, which gives skips
  // 0xFE, 0xFE, 0xB0. Keys -1 and 256 match no index, so zeros stay literal.
  const Case cases[] = {
      {"mixed row", {0, 0, 0, 7, 7, 9, 0, 0, 0, 0}, 0, {0x83, 0x03, 7, 7, 9, 0x84}},
      {"300 opaque", opaque300, 0, Concat({Literal(126, 1), Literal(126, 1), Literal(48, 1)})},
      {"300 transparent", clear300, 0, {0xFE, 0xFE, 0xB0}},
      {"no key", {0, 0, 5}, -1, {0x03, 0, 0, 5}},
      {"key outside the indices", {255, 0}, 256, {0x02, 255, 0}},
  };
  for (const Case& c : cases) {
    CRLESprite sprite;
    // The arguments here are one row of pixels and a pitch of -1. Create returns 1 on success.
    ASSERT_EQ(1, sprite.Create(c.row.data(), int(c.row.size()), 1, -1, c.key, nullptr)) << c.name;
    EXPECT_EQ(c.codes, RunsOf(sprite)) << c.name;
    EXPECT_EQ(int(c.row.size()), sprite.GetWidth()) << c.name;
    // The key is kept as given, even -1 or 256.
    EXPECT_EQ(c.key, sprite.GetKeyIndex()) << c.name;
  }
}

TEST(RLESpriteCreate, RowsNeverShareACodeAndPitchSkipsPadding) {
  // Two rows of 3 pixels held 5 bytes apart; the padding must not show.
  const Bytes pixels = {0, 0, 4, 99, 99, 4, 0, 0, 99, 99};
  CRLESprite sprite;
  ASSERT_EQ(1, sprite.Create(pixels.data(), 3, 2, 5, 0, nullptr));
  // Row 0 (0,0,4) becomes a skip of 2 and then a literal 4. Row 1 (4,0,0) starts a new literal
  // instead of extending row 0's, and the 99 padding bytes never appear.
  EXPECT_EQ((Bytes{0x82, 0x01, 4, 0x01, 4, 0x82}), RunsOf(sprite));
  EXPECT_EQ(2, sprite.GetHeight());
}

TEST(RLESpriteCreate, RefusesMissingPixelsAndKeepsPaletteUnlessGiven) {
  CRLESprite sprite;
  // Null pixels or a negative width make Create return 0.
  EXPECT_EQ(0, sprite.Create(nullptr, 4, 4, -1, 0, nullptr));
  EXPECT_EQ(0, sprite.Create(Bytes(4).data(), -1, 1, -1, 0, nullptr));

  PALETTEENTRY palette[256] = {};
  palette[3] = {10, 20, 30, 0};
  const Bytes row = {3};
  ASSERT_EQ(1, sprite.Create(row.data(), 1, 1, -1, -1, palette));
  ASSERT_TRUE(sprite.HasPalette());
  // Creating again with a null palette keeps the palette from the earlier call, so entry 3 still
  // has green 20.
  ASSERT_EQ(1, sprite.Create(row.data(), 1, 1, -1, -1, nullptr));
  ASSERT_TRUE(sprite.HasPalette());
  EXPECT_EQ(20, sprite.GetPalette()[3].peGreen);
}

TEST(RLESpriteSave, WritesHeaderRunsAndPaletteThatLoadReadsBack) {
  gwtest::TempDir dir;
  PALETTEENTRY palette[256];
  // Entry i holds red i, green i+1, blue i+2 and a spare byte of 0x55.
  for (int i = 0; i < 256; ++i) palette[i] = {BYTE(i), BYTE(i + 1), BYTE(i + 2), 0x55};
  const Bytes pixels = {5, 5, 1, 2, 5, 3};
  CRLESprite sprite;
  ASSERT_EQ(1, sprite.Create(pixels.data(), 3, 2, -1, 5, palette));
  const std::string path = dir.File("hero.pid");
  // The -4 and 7 land in the header at offsets 16 and 20, and key 5 at offset 24.
  ASSERT_EQ(1, sprite.Save(path.c_str(), -4, 7));

  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  const Bytes file(text.begin(), text.end());
  const Bytes runs = RunsOf(sprite);
  ASSERT_EQ(RLEHDR_SIZE + runs.size() + 768, file.size());
  EXPECT_EQ(0u, Get32(file, 0));
  EXPECT_EQ(0x1BDu, Get32(file, 4));
  EXPECT_EQ(3u, Get32(file, 8));
  EXPECT_EQ(2u, Get32(file, 12));
  EXPECT_EQ(DWORD(-4), Get32(file, 16));
  EXPECT_EQ(7u, Get32(file, 20));
  EXPECT_EQ(5u, Get32(file, 24));
  EXPECT_EQ(0u, Get32(file, 28));
  EXPECT_EQ(runs, Bytes(file.begin() + RLEHDR_SIZE, file.begin() + RLEHDR_SIZE + runs.size()));
  // Palette entries as red, green, blue without the spare byte.
  const size_t pal = RLEHDR_SIZE + runs.size();
  // Entry 200 starts 600 bytes into the palette (200 × 3), since the file keeps three bytes per
  // entry and drops the 0x55.
  EXPECT_EQ((Bytes{200, 201, 202}), Bytes(file.begin() + pal + 600, file.begin() + pal + 603));

  CRLESprite loaded;
  // Loading at depth 8 keeps the runs and key but drops the palette.
  ASSERT_EQ(1, loaded.Load(path.c_str(), 8));
  EXPECT_EQ(runs, RunsOf(loaded));
  EXPECT_EQ(5, loaded.GetKeyIndex());
  EXPECT_EQ(3, loaded.GetWidth());
  EXPECT_EQ(2, loaded.GetHeight());
  EXPECT_FALSE(loaded.HasPalette());
}

TEST(RLESpriteSave, RefusesWithoutTouchingTheFile) {
  gwtest::TempDir dir;
  const std::string path = dir.File("keep.pid");
  ASSERT_TRUE(gwtest::WriteFile(path, "good"));
  const Bytes pixels = {1, 2};
  CRLESprite sprite;
  ASSERT_EQ(1, sprite.Create(pixels.data(), 2, 1, -1, -1, nullptr));

  // A palette flag without a palette.
  ImageDataHdr_struc header = {0, RLEHDR_WRITTEN | RLEHDR_PALETTE, 2, 1, 0, 0, 0, 0};
  // The header claims a palette that this sprite does not have, so Save returns 0.
  EXPECT_EQ(0, sprite.Save(path.c_str(), header));
  // A folder that does not exist.
  EXPECT_EQ(0, sprite.Save(dir.File("no/such.pid").c_str(), 0, 0));
  // 16-bit runs cannot be saved.
  Use565();
  CRLESprite wide;
  // The length 803 covers the whole item: three run bytes plus 800 bytes of header and palette.
  ASSERT_EQ(1, wide.Load(MakeItem(RLEHDR_PALETTE, 2, 1, {0x02, 1, 2}).data(), 800 + 3, 16));
  EXPECT_EQ(0, wide.Save(path.c_str(), 0, 0));

  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  // None of the three refused saves changed the existing file.
  EXPECT_EQ("good", text);

  // Without palette and key the header says so.
  ASSERT_EQ(1, sprite.Save(path.c_str(), 0, 0));
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  const Bytes file(text.begin(), text.end());
  // The runs are just the literal 0x02, 1, 2. With key -1 the key word is stored as 0.
  ASSERT_EQ(RLEHDR_SIZE + 3u, file.size());
  EXPECT_EQ(0x3Du, Get32(file, 4));
  EXPECT_EQ(0u, Get32(file, 24));
}

TEST(RLESpriteLoad, Depth16ExpandsLiteralsThroughThePalette) {
  Use565();
  // Row: skip 1, literal of 3 indices.
  const Bytes runs = {0x81, 0x03, 10, 20, 30};
  // Only the low byte of the key word becomes the key index, so 0x1207 gives 7.
  const Bytes item = MakeItem(RLEHDR_PALETTE | RLEHDR_KEYINDEX, 4, 1, runs, 0x1207);
  CRLESprite sprite;
  ASSERT_EQ(1, sprite.Load(item.data(), DWORD(item.size()), 16));
  EXPECT_EQ(2, sprite.GetSrcBytesPerPixel());
  EXPECT_EQ(2, sprite.GetDstBytesPerPixel());
  EXPECT_EQ(7, sprite.GetKeyIndex());
  EXPECT_FALSE(sprite.HasPalette());
  Bytes expected = {0x81, 0x03};
  for (int index : {10, 20, 30}) {
    // Each index goes through MakeItem's palette (i, 255 - i, i / 2) to a 16-bit colour, which is
    // stored low byte first.
    const WORD w = CDirectSurf::RgbToWord(BYTE(index), BYTE(255 - index), BYTE(index / 2));
    expected.push_back(BYTE(w));
    expected.push_back(BYTE(w >> 8));
  }
  EXPECT_EQ(expected, RunsOf(sprite));

  // Depth 8 keeps the indices and drops the palette.
  CRLESprite narrow;
  ASSERT_EQ(1, narrow.Load(item.data(), DWORD(item.size()), 8));
  EXPECT_EQ(runs, RunsOf(narrow));
  EXPECT_EQ(1, narrow.GetDstBytesPerPixel());
  EXPECT_FALSE(narrow.HasPalette());

  // Kept at 8 bits for a 16-bit target: indices and palette stay.
  for (DWORD keep : {DWORD(RLEHDR_COMPOSITE), DWORD(RLEHDR_KEEP8BIT)}) {
    const Bytes kept = MakeItem(RLEHDR_PALETTE | keep, 4, 1, runs);
    CRLESprite eight;
    ASSERT_EQ(1, eight.Load(kept.data(), DWORD(kept.size()), 16));
    EXPECT_EQ(runs, RunsOf(eight));
    EXPECT_EQ(1, eight.GetSrcBytesPerPixel());
    EXPECT_EQ(2, eight.GetDstBytesPerPixel());
    EXPECT_TRUE(eight.HasPalette());
    EXPECT_EQ(-1, eight.GetKeyIndex());
  }
}

TEST(RLESpriteLoad, BadDataFailsAndLeavesTheSpriteAsItWas) {
  Use565();
  const Bytes good = MakeItem(0, 2, 2, {0x02, 1, 2, 0x82});
  struct Case {
    const char* name;
    Bytes item;
    BYTE depth;
  };
  // A width of 0x80000002 cannot be laid out, so that item must be refused.
  Bytes longWidth = MakeItem(0, 2, 1, {0x82});
  Put32(longWidth, 8, 0x80000002u);
  // The palette flag with 799 bytes in all: no room for the palette.
  Bytes noRoom = MakeItem(0, 1, 1, Bytes(767, 0x81));
  Put32(noRoom, 4, RLEHDR_PALETTE);
  const Case cases[] = {
      {"depth 32", good, 32},
      {"depth 0", good, 0},
      {"shorter than the header", Bytes(good.begin(), good.begin() + 31), 8},
      {"palette flag, no room for it", noRoom, 8},
      {"huge width", longWidth, 8},
      {"literal past the end", MakeItem(0, 4, 1, {0x04, 1, 2}), 8},
      {"rows missing", MakeItem(0, 2, 3, {0x82, 0x82}), 8},
      {"16-bit without a palette", MakeItem(0, 2, 1, {0x02, 1, 2}), 16},
  };
  CRLESprite sprite;
  // A valid sprite is loaded first so each failure can be checked against it.
  ASSERT_EQ(1, sprite.Load(good.data(), DWORD(good.size()), 8));
  const Bytes before = RunsOf(sprite);
  for (const Case& c : cases) {
    EXPECT_EQ(0, sprite.Load(c.item.data(), DWORD(c.item.size()), c.depth)) << c.name;
    // A failed Load leaves the runs, width and source bytes per pixel exactly as they were.
    EXPECT_EQ(before, RunsOf(sprite)) << c.name;
    EXPECT_EQ(2, sprite.GetWidth()) << c.name;
    EXPECT_EQ(1, sprite.GetSrcBytesPerPixel()) << c.name;
  }
  EXPECT_EQ(0, sprite.Load(nullptr, 100, 8));
  gwtest::TempDir dir;
  // A missing file and an empty file are both refused.
  EXPECT_EQ(0, sprite.Load(dir.File("missing.pid").c_str(), 8));
  ASSERT_TRUE(gwtest::WriteFile(dir.File("empty.pid"), ""));
  EXPECT_EQ(0, sprite.Load(dir.File("empty.pid").c_str(), 8));
}

TEST(RLESpriteDecode, FillsSkipsWithTheKeyOrZeroAndKeepsRowsApart) {
  // Width 4: row 0 ends with a literal that completes it one pixel before
  // the end (the next code still belongs to it); row 1's skip passes the
  // width and must not spill into row 2.
  const Bytes runs = {0x82, 0x01, 9, 0x01, 8, 0x86, 0x02, 6, 7, 0x82};
  struct Case {
    DWORD flags;
    DWORD keyWord;
    BYTE fill;
  };
  // Without the key flag, skipped pixels become 0. With it, the low byte of 0x305 makes them 5.
  for (const Case& c : {Case{0, 0, 0}, Case{RLEHDR_KEYINDEX, 0x305, 5}}) {
    const Bytes item = MakeItem(c.flags, 4, 3, runs, c.keyWord);
    CRLESprite sprite;
    ASSERT_EQ(1, sprite.Load(item.data(), DWORD(item.size()), 8));
    // The 4 × 3 pixels start as 0xAA so every pixel Decode writes shows up.
    Bytes image(12, 0xAA);
    image.push_back(0xBB);  // guard byte past the image
    ASSERT_EQ(1, sprite.Decode(image.data()));
    const BYTE f = c.fill;
    // Row 1's skip of 6 fills only its own 4 pixels, so row 2 still starts with 6, 7 and the guard
    // byte stays 0xBB.
    EXPECT_EQ((Bytes{f, f, 9, 8, f, f, f, f, 6, 7, f, f, 0xBB}), image);
  }

  CRLESprite none;
  // A sprite with nothing loaded refuses to decode.
  EXPECT_EQ(0, none.Decode(nullptr));
  Use565();
  const Bytes item = MakeItem(RLEHDR_PALETTE, 1, 1, {0x01, 4});
  ASSERT_EQ(1, none.Load(item.data(), DWORD(item.size()), 16));
  BYTE pixel = 0;
  // A sprite loaded at depth 16 does not decode into a byte buffer, so Decode returns 0.
  EXPECT_EQ(0, none.Decode(&pixel));
}
