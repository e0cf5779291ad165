// An image's alpha from its colours: every pixel of a rectangle whose red,
// green and blue each lie in [min, max] (edges included) gets the alpha
//   ((addR + mulR * r) / divR + (addG + mulG * g) / divG + (addB + mulB * b) / divB) / 3,
// integer divisions truncating toward zero, clamped to 0..255. The game turns
// text drawn white on black into a transparent text image with multipliers 1,
// addends 0, divisors 1, ranges 0..255 and the whole image.
#pragma once

class CKitImage;

// The rectangle (left, top, right, bottom) counts rows from the top, edges
// included, and is cut to the image. False (image unchanged) when the image
// has no alpha channel or a divisor is 0.
bool ZepComputeMaskFromColor(CKitImage& image, int mulRed, int mulGreen, int mulBlue, int addRed, int addGreen,
                             int addBlue, int divRed, int divGreen, int divBlue, int minRed, int minGreen, int minBlue,
                             int maxRed, int maxGreen, int maxBlue, int left, int top, int right, int bottom);
