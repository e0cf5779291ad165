// Single pixels of a drawing port (the pixel map a surface's GetDC hands
// out), read and written as Windows colours (red in the lowest byte).
#pragma once

#include "platform/ddraw/DirectDrawSurface3.h"

#ifndef CLR_INVALID
#define CLR_INVALID 0xFFFFFFFFu
#endif

// Writes the pixel at column x, row y. A 32-bit port gets the colour as
// x-R-G-B (bytes: opaque alpha, red, green, blue); a 16-bit port as x-5-5-5
// (the top five bits of red, green and blue at bits 10-14, 5-9 and 0-4).
// Other depths, a null or malformed port and points outside it are not
// written: FALSE.
BOOL SetPixelV(DDPORT* port, int x, int y, COLORREF colour);
// The pixel at column x, row y as a Windows colour. At 16 bits each
// five-bit component comes back as its top bits repeated into the low ones
// (31 -> 255, 0 -> 0), so a colour written with SetPixelV is returned to
// within the five bits kept. CLR_INVALID for other depths, a null or
// malformed port and points outside it.
COLORREF GetPixel(DDPORT* port, int x, int y);
