// The software rasteriser: convex polygons drawn into 16-bit pixels.
// Affine texture mapping of one 16-bit surface onto a polygon (scaling and
// rotating bitmaps) and flat fills (thick lines). Coordinates are floats;
// edges and spans step in 18.14 fixed point.
//
// Every operation comes in two forms: over locked pixels (CSurfaceBits) and
// over surfaces, which are locked for the call. Both answer 0 for pixels
// that are not 16 bits wide.
//
// All working storage is global: single-threaded, not re-entrant.
#pragma once

#include "engine/ddraw/SurfaceBits.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDirectSurf;

// One polygon vertex. The fixed-point fields are only used in the edge
// tables.
struct CRasterVect {
  float x;   // destination column
  float y;   // destination row
  float u;   // texture column
  float v;   // texture row
  int fx;    // fixed-point x, u and v (value x 16384)
  int fu;
  int fv;
};

enum { RASTER_MAX_VERTS = 100, RASTER_MAX_ROWS = 4096 };

// The clipping passes alternate between these; a clipped polygon ends in
// g_pVerts2 with g_nVerts vertices.
extern CRasterVect* g_pVerts1;
extern CRasterVect* g_pVerts2;
extern int g_nVerts;
// Where the polygon's left and right edges cross each destination row.
extern CRasterVect g_EdgeLeft[RASTER_MAX_ROWS];
extern CRasterVect g_EdgeRight[RASTER_MAX_ROWS];
// The colour key of the last mapping.
extern WORD g_wColourKey;

// 1 when exactly one bit of n is set.
int IsPowerOfTwo(int n);
// 1 when the polygon is convex and every non-zero turn is negative (the
// corners run clockwise on the screen, rows growing downwards).
int ConvexAndClockwise(const CRasterVect* verts, int count);
// Clips x and y (u and v follow) to left <= x < right, top <= y < bottom
// into g_pVerts2 / g_nVerts. 0 when nothing remains or the polygon grows
// past the vertex buffers.
int Clip(const CRasterVect* verts, int count, int left, int top, int right, int bottom);

// Maps the texture onto the polygon. The texture's width must be a power
// of two (else 0); it repeats vertically with that period. With transparent
// set, texels equal to key are skipped. Rows and spans outside the
// destination are not drawn, and texels outside the texture are skipped.
int AffineMap(const CRasterVect* verts, int count, const CSurfaceBits& dest, const CSurfaceBits& texture,
              int transparent, WORD key);
// Clips to the rectangle (the whole destination when left is -1) and maps;
// 0 when nothing remains, else 1.
int ClipAffineMap(const CRasterVect* verts, int count, const CSurfaceBits& dest, const CSurfaceBits& texture,
                  int transparent, WORD key, int left, int top, int right, int bottom);
// Draws the texture (or its sourceRect, inclusive) scaled and turned by
// angle degrees (clockwise on the screen) about (centreX, centreY).
int RenderBitmap(int centreX, int centreY, const RECT* sourceRect, const CSurfaceBits& dest,
                 const CSurfaceBits& texture, float angle, float scale, int transparent, WORD key);
// Fills the polygon with colour; the edges may come in either order.
int FlatShade(const CRasterVect* verts, int count, const CSurfaceBits& dest, WORD colour);
// A line width pixels thick from (x1, y1) to (x2, y2), clipped to clipRect
// (right and bottom exclusive). 1 whenever the pixels are 16-bit.
int DrawLine(const CSurfaceBits& dest, int x1, int y1, int x2, int y2, int width, WORD colour, RECT clipRect);

// The same over surfaces. Keys and colours use their low 16 bits.
int AffineMap(const CRasterVect* verts, int count, CDirectSurf* dest, CDirectSurf* texture, int transparent,
              DWORD key);
int ClipAffineMap(const CRasterVect* verts, int count, CDirectSurf* dest, CDirectSurf* texture, int transparent,
                  DWORD key, int left, int top, int right, int bottom);
int RenderBitmap(int centreX, int centreY, const RECT* sourceRect, CDirectSurf* dest, CDirectSurf* texture,
                 float angle, float scale, int transparent, DWORD key);
int FlatShade(const CRasterVect* verts, int count, CDirectSurf* dest, DWORD colour);
int DrawLine(CDirectSurf* dest, int x1, int y1, int x2, int y2, int width, DWORD colour, RECT clipRect);
