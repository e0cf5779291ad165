// The software rasteriser's entry points that the surfaces call for
// scaling, rotation and lines. It draws into 16-bit surfaces.
#pragma once

#include "platform/Geometry.h"

class CDirectSurf;

// One polygon vertex: destination x, y, texture u, v, and the fixed-point
// x, u, v of the edge tables.
struct CRasterVect {
  float x;
  float y;
  float u;
  float v;
  int fx;
  int fu;
  int fv;
};

int ClipAffineMap(CRasterVect* vertices, int count, CDirectSurf* dest, CDirectSurf* texture, int transparent,
                  unsigned long key, int left, int top, int right, int bottom);
int RenderBitmap(int centreX, int centreY, LPRECT sourceRect, CDirectSurf* dest, CDirectSurf* texture, float angle,
                 float scale, int transparent, unsigned long key);
int DrawLine(CDirectSurf* dest, int x1, int y1, int x2, int y2, int width, int colour, RECT clipRect);
