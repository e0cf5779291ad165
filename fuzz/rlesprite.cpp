// Fuzzes the run-length sprite loader, the decoder and the blits. The first
// two bytes choose the target depth, blit type, value, placement, mirroring
// and flipping; the rest is the sprite item.
#include <cstdint>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/rle/RLESprite.h"

namespace {

struct Tables {
  Tables()
      : byteTable(256 * 256), transporter(512), light(16 * 4096 * 2), down(65536 * 2), promote(512) {
    for (DWORD i = 0; i < byteTable.GetSize(); ++i) byteTable.GetData()[i] = BYTE(i * 7);
    for (DWORD i = 0; i < transporter.GetSize(); ++i) transporter.GetData()[i] = BYTE(i * 3);
    for (DWORD i = 0; i < light.GetSize(); ++i) light.GetData()[i] = BYTE(i);
    // Down-sample entries past the light table's 4096 columns on purpose.
    for (DWORD i = 0; i < down.GetSize(); ++i) down.GetData()[i] = BYTE(i * 13);
    for (DWORD i = 0; i < promote.GetSize(); ++i) promote.GetData()[i] = BYTE(i);
    CRLESprite::SetStaticLookup(&byteTable, RLEBLT_COMPOSITE);
    CRLESprite::SetStaticLookup(&byteTable, RLEBLT_DEST);
    CRLESprite::SetStaticLookup(&byteTable, RLEBLT_SOURCE);
    CRLESprite::SetStaticLookup(&transporter, RLEBLT_TRANSPORTER);
    CRLESprite::SetStaticLookup(&light, RLEBLT_LIGHT16);
    CRLESprite::SetStaticLookup(&down, RLEBLT_DOWNSAMPLE);
    CRLESprite::SetStaticLookup(&promote, RLEBLT_PROMOTE);
    CDirectSurf::SetShiftsFromMasks(0xF800, 0x07E0, 0x001F);
  }
  CColorLookup byteTable, transporter, light, down, promote;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static Tables s_tables;
  if (nSize < 2) return 0;
  const BYTE choice = pData[0];
  const BYTE place = pData[1];
  // An exact-size copy, so any read past the end shows.
  std::vector<BYTE> item(pData + 2, pData + nSize);

  const BYTE depth = (choice & 1) ? 16 : 8;
  CRLESprite sprite;
  if (!sprite.Load(item.data(), DWORD(item.size()), depth)) return 0;

  const long area = long(sprite.GetWidth()) * sprite.GetHeight();
  if (sprite.GetSrcBytesPerPixel() == 1 && area <= (1L << 20)) {
    std::vector<BYTE> image(size_t(area) + 1);
    sprite.Decode(image.data());
  }

  // A small target of the sprite's depth, exactly sized.
  const int w = 24, h = 16;
  const int bpp = depth / 8;
  std::vector<BYTE> target(size_t(w) * h * bpp, 0x5A);
  const CSurfaceBits bits(target.data(), w * bpp, w, h, bpp);
  sprite.SetBlitType((choice >> 1) % 13, nullptr);
  sprite.SetSFXValue(int(choice >> 5) * 80 - 40);
  sprite.SetLowQuality((place & 0x80) != 0);
  const int x = int(place & 15) - 8;
  const int y = int((place >> 4) & 7) - 4;
  const BOOL mirror = (choice >> 4) & 1;
  const BOOL flip = (place >> 3) & 1;
  sprite.BltFast(bits, x, y, mirror, flip);
  if (sprite.GetWidth() > 2 && sprite.GetHeight() > 2) {
    const RECT src = {1, 1, sprite.GetWidth() - 2, sprite.GetHeight() - 2};
    const RECT dst = {x, y, x + src.right - src.left, y + src.bottom - src.top};
    sprite.Blt(&dst, bits, &src, !mirror, !flip);
  }
  return 0;
}
