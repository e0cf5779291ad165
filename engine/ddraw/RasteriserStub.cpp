// STUB: the software rasteriser is not built yet. Until it is, every entry
// point draws nothing and answers failure. Replace this file with the
// rasteriser itself.
#include "engine/ddraw/Rasteriser.h"

int ClipAffineMap(CRasterVect*, int, CDirectSurf*, CDirectSurf*, int, unsigned long, int, int, int, int) {
  return 0;
}

int RenderBitmap(int, int, LPRECT, CDirectSurf*, CDirectSurf*, float, float, int, unsigned long) { return 0; }

int DrawLine(CDirectSurf*, int, int, int, int, int, int, RECT) { return 0; }
