// Fuzz target: decode arbitrary bytes with the image class's jp2 decoder and
// touch every decoded byte.
#include <cstddef>
#include <cstdint>

#include "lib/image/KitImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  CKitImage img(data, (DWORD)size, KITIMAGE_FORMAT_JP2);
  if (!img.IsValid()) return 0;
  unsigned sum = 0;
  for (DWORD y = 0; y < img.GetHeight(); ++y) {
    const BYTE* row = img.GetBits(y);
    for (DWORD i = 0; i < img.GetEffWidth(); ++i) sum += row[i];
  }
  if (img.AlphaIsValid()) sum += img.AlphaGet((long)img.GetWidth() - 1, (long)img.GetHeight() - 1);
  if (img.IncreaseBpp(24)) sum += img.GetPixelColor(0, 0, true).rgbRed;
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
