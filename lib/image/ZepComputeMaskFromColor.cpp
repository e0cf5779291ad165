/*
 * Sets the alpha of each pixel, in a rectangle clamped to the image, whose colour lies within
 * inclusive per-channel bounds; all other pixels keep their alpha. Each channel gives (add + mul *
 * value) / div, and the three results are averaged and clamped to 0..255.
 */
#include "lib/image/ZepComputeMaskFromColor.h"

#include <algorithm>

#include "platform/kitimage/KitImage.h"

bool ZepComputeMaskFromColor(CKitImage& image, int mulRed, int mulGreen, int mulBlue, int addRed, int addGreen,
                             int addBlue, int divRed, int divGreen, int divBlue, int minRed, int minGreen, int minBlue,
                             int maxRed, int maxGreen, int maxBlue, int left, int top, int right, int bottom) {
  if (!image.IsValid() || !image.AlphaIsValid()) return false;
  // A divisor of 0 would stop the program.
  if (divRed == 0 || divGreen == 0 || divBlue == 0) return false;
  const long long w = image.GetWidth(), h = image.GetHeight();
  const long long x1 = std::max<long long>(left, 0), y1 = std::max<long long>(top, 0);
  const long long x2 = std::min<long long>(right, w - 1), y2 = std::min<long long>(bottom, h - 1);
  // An empty or off-image rectangle runs no row and still returns true. Rows count from the top
  // and are read and written at h - y - 1.
  for (long long y = y1; y <= y2; y++) {
    const long ky = (long)(h - y - 1);
    for (long long x = x1; x <= x2; x++) {
      const KITRGBQUAD c = image.GetPixelColor((long)x, ky, false);
      if (c.rgbRed < minRed || c.rgbRed > maxRed || c.rgbGreen < minGreen || c.rgbGreen > maxGreen ||
          c.rgbBlue < minBlue || c.rgbBlue > maxBlue)
        continue;
      // In 64 bits: the factors come from callers and scripts.
      long long v = ((long long)addRed + (long long)mulRed * c.rgbRed) / divRed +
                    ((long long)addGreen + (long long)mulGreen * c.rgbGreen) / divGreen +
                    ((long long)addBlue + (long long)mulBlue * c.rgbBlue) / divBlue;
      // Example with mul 1, add 0 and div 1: colour (30, 60, 90) gives (30 + 60 + 90) / 3 = 60.
      v /= 3;
      image.AlphaSet((long)x, ky, (BYTE)std::min(255LL, std::max(0LL, v)));
    }
  }
  return true;
}
