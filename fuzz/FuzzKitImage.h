// Shared body of the image-decoder fuzz targets: decode arbitrary bytes in
// one format and touch every decoded byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/image/KitImage.h"

inline int FuzzKitImageDecode(const uint8_t* data, size_t size, DWORD format) {
  if (size > 0xFFFFFFFFu) return 0;
  CKitImage img(data, (DWORD)size, format);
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
