// The software rasteriser over locked pixels. The surface forms live in
// SoftRasterSurf.cpp, so this file needs nothing of the surface class.
#include "engine/ddraw/SoftRaster.h"

#include <cmath>
#include <cstdint>

// Backing storage for the two working vertex buffers. Clip alternates between them, so each must
// hold RASTER_MAX_VERTS vertices.
static CRasterVect s_aVerts1[RASTER_MAX_VERTS];
static CRasterVect s_aVerts2[RASTER_MAX_VERTS];
CRasterVect* g_pVerts1 = s_aVerts1;
CRasterVect* g_pVerts2 = s_aVerts2;
int g_nVerts = 0;
// Indexed by destination row. BuildEdges writes only fx, fu and fv of the rows an edge crosses,
// and the span loops read only rows between minRow and maxRow.
CRasterVect g_EdgeLeft[RASTER_MAX_ROWS];
CRasterVect g_EdgeRight[RASTER_MAX_ROWS];
WORD g_wColourKey = 0;

namespace {

// 2^14, so fixed-point values carry 14 fraction bits and >> 14 gives the whole pixel.
const float kFixedOne = 16384.0f;
// Coordinates are held to this many pixels either side of the origin, so
// fixed-point values and their differences stay well inside 32 bits.
const float kMaxCoord = 65535.0f;

// Example: 2.5 becomes 40960, and 40960 >> 14 is row 2. NaN maps to 0 and out-of-range values are
// clamped first, so the product always fits an int.
int ToFixed(float f) {
  if (!(f == f)) return 0;  // NaN
  if (f > kMaxCoord) f = kMaxCoord;
  if (f < -kMaxCoord) f = -kMaxCoord;
  return int(f * kFixedOne);
}

// Both the pointer and size checks and the 2-byte pixel width are required, so any other depth
// makes every drawing entry point answer 0.
bool Is16Bit(const CSurfaceBits& bits) { return bits.IsValid() && bits.nBytesPerPixel == 2; }

// One clipping pass. plane: 0 keeps x >= value, 1 x < value, 2 y >= value,
// 3 y < value. Answers the output count, or -1 when the output would not
// fit the buffer.
int ClipPass(const CRasterVect* in, int count, CRasterVect* out, int plane, float value) {
  auto inside = [plane, value](const CRasterVect& p) {
    switch (plane) {
      case 0: return p.x >= value;
      case 1: return p.x < value;
      case 2: return p.y >= value;
      default: return p.y < value;
    }
  };
  int n = 0;
  // One Sutherland-Hodgman pass. A start vertex that is inside is kept, and an edge crossing the
  // plane adds its crossing point. A vertex exactly on value counts inside for planes 0 and 2 but
  // outside for 1 and 3, which gives the half-open rectangle.
  for (int i = 0; i < count; ++i) {
    const CRasterVect& a = in[i == 0 ? count - 1 : i - 1];
    const CRasterVect& b = in[i];
    // Edges run from the last vertex to the first, then onwards.
    const bool aIn = inside(a);
    const bool bIn = inside(b);
    if (aIn) {
      if (n >= RASTER_MAX_VERTS) return -1;
      out[n++] = a;
    }
    if (aIn != bIn) {
      if (n >= RASTER_MAX_VERTS) return -1;
      const bool onX = plane < 2;
      const float da = onX ? a.x : a.y;
      const float db = onX ? b.x : b.y;
      // aIn != bIn puts da and db on opposite sides, so db - da is non-zero and t lies in [0, 1].
      // Example: plane 0 at 0 with a.x = -2 and b.x = 6 gives t = 0.25, so y, u and v move a
      // quarter of the way to b.
      const float t = (value - da) / (db - da);
      CRasterVect c = a;
      if (onX) {
        c.x = value;
        c.y = a.y + t * (b.y - a.y);
      } else {
        c.y = value;
        c.x = a.x + t * (b.x - a.x);
      }
      c.u = a.u + t * (b.u - a.u);
      c.v = a.v + t * (b.v - a.v);
      out[n++] = c;
    }
  }
  return n;
}

// Fills the edge tables from the polygon's edges: downward edges feed the
// right table, the others the left. minRow..maxRow is the span of rows.
void BuildEdges(const CRasterVect* verts, int count, int& minRow, int& maxRow) {
  // Sentinels: when every edge is horizontal they stay crossed, and the row loops draw nothing.
  minRow = RASTER_MAX_ROWS + 1;
  maxRow = -1;
  for (int i = 0; i < count; ++i) {
    const CRasterVect* prev = &verts[i == 0 ? count - 1 : i - 1];
    const CRasterVect* cur = &verts[i];
    const int prevRow = ToFixed(prev->y) >> 14;
    const int curRow = ToFixed(cur->y) >> 14;
    // Skipping edges that stay within one row also keeps rows non-zero for the divisions below.
    if (prevRow == curRow) continue;
    CRasterVect* table = g_EdgeLeft;
    const CRasterVect* top = cur;
    const CRasterVect* bottom = prev;
    if (prevRow < curRow) {
      table = g_EdgeRight;
      top = prev;
      bottom = cur;
    }
    const int topRow = ToFixed(top->y) >> 14;
    const int bottomRow = ToFixed(bottom->y) >> 14;
    // Example: top y 2.5 (row 2) and bottom y 6.0 (row 6) give 4 rows. Rows 2 to 5 are filled, x
    // steps a quarter of the fixed-point difference per row, and the bottom row is left to the
    // next edge.
    const int64_t rows = bottomRow - topRow;
    int64_t x = ToFixed(top->x), u = ToFixed(top->u), v = ToFixed(top->v);
    const int64_t dx = (ToFixed(bottom->x) - x) / rows;
    const int64_t du = (ToFixed(bottom->u) - u) / rows;
    const int64_t dv = (ToFixed(bottom->v) - v) / rows;
    for (int row = topRow; row < bottomRow; ++row) {
      // Rows outside the table are not stored, but stepping goes on so later rows keep the right
      // values.
      if (row >= 0 && row < RASTER_MAX_ROWS) {
        table[row].fx = int(x);
        table[row].fu = int(u);
        table[row].fv = int(v);
      }
      x += dx;
      u += du;
      v += dv;
    }
    if (topRow < minRow) minRow = topRow;
    if (bottomRow > maxRow) maxRow = bottomRow;
  }
}

// The rows of the edge tables that can be drawn into dest.
void DrawableRows(const CSurfaceBits& dest, int& minRow, int& maxRow) {
  if (minRow < 0) minRow = 0;
  if (maxRow > RASTER_MAX_ROWS) maxRow = RASTER_MAX_ROWS;
  if (maxRow > dest.nHeight) maxRow = dest.nHeight;
}

}  // namespace

// Counts the set bits over all 32 positions. Example: 64 has one bit and gives 1, 96 has two and
// gives 0, and 0 gives 0.
int IsPowerOfTwo(int n) {
  int bits = 0;
  for (int i = 0; i < 32; ++i) {
    bits += n & 1;
    n >>= 1;
  }
  return bits == 1 ? 1 : 0;
}

int ConvexAndClockwise(const CRasterVect* verts, int count) {
  if (verts == nullptr || count <= 0) return 0;
  int sign = 0;
  // i runs to count, so count + 1 corner triples are checked and the wrap-around turns are
  // included. Turns with a zero cross product (collinear points) are ignored.
  for (int i = 0; i <= count; ++i) {
    const CRasterVect& p0 = verts[i % count];
    const CRasterVect& p1 = verts[(i + 1) % count];
    const CRasterVect& p2 = verts[(i + 2) % count];
    const float cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (cross == 0.0f) continue;
    // On a screen whose rows grow downwards, a negative cross product is a clockwise turn, marked
    // 2.
    const int s = cross > 0.0f ? 1 : 2;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return 0;
  }
  // A polygon whose turns are all zero leaves sign at 0 and is rejected.
  return sign == 2 ? 1 : 0;
}

int Clip(const CRasterVect* verts, int count, int left, int top, int right, int bottom) {
  g_nVerts = 0;
  if (verts == nullptr || count <= 0 || count > RASTER_MAX_VERTS) return 0;
  // The input may be one of the working buffers: start from a copy.
  CRasterVect input[RASTER_MAX_VERTS];
  for (int i = 0; i < count; ++i) input[i] = verts[i];
  // The four passes go left, right, top, bottom and alternate buffers, so the result always ends
  // in g_pVerts2.
  int n = ClipPass(input, count, g_pVerts1, 0, float(left));
  // Both 0 (clipped away) and -1 (overflowed the buffer) end the clip with failure.
  if (n <= 0) return 0;
  n = ClipPass(g_pVerts1, n, g_pVerts2, 1, float(right));
  if (n <= 0) return 0;
  n = ClipPass(g_pVerts2, n, g_pVerts1, 2, float(top));
  if (n <= 0) return 0;
  n = ClipPass(g_pVerts1, n, g_pVerts2, 3, float(bottom));
  if (n <= 0) return 0;
  g_nVerts = n;
  return 1;
}

int AffineMap(const CRasterVect* verts, int count, const CSurfaceBits& dest, const CSurfaceBits& texture,
              int transparent, WORD key) {
  if (!Is16Bit(dest) || !Is16Bit(texture)) return 0;
  const int texWidth = texture.nWidth;
  // The width is used as a bit mask for the texture row below, so only powers of two are accepted.
  if (!IsPowerOfTwo(texWidth)) return 0;
  g_wColourKey = key;
  // An empty polygon draws nothing but still answers success.
  if (verts == nullptr || count <= 0) return 1;

  int minRow, maxRow;
  BuildEdges(verts, count, minRow, maxRow);
  DrawableRows(dest, minRow, maxRow);
  for (int row = minRow; row < maxRow; ++row) {
    const CRasterVect& l = g_EdgeLeft[row];
    const CRasterVect& r = g_EdgeRight[row];
    // The spans are half-open: columns xl up to but not including xr.
    const int xl = l.fx >> 14;
    const int xr = r.fx >> 14;
    const int n = xr - xl;
    if (n <= 0) continue;
    // u and v step per destination pixel across the span in fixed point. int64 keeps the
    // difference of two large fixed values from overflowing.
    const int64_t du = (int64_t(r.fu) - l.fu) / n;
    const int64_t dv = (int64_t(r.fv) - l.fv) / n;
    // Only the part of the span inside the destination is walked.
    const int first = xl < 0 ? -xl : 0;
    // Example: xl = -3, xr = 10 and a width of 8 give first = 3 and last = 11, so i runs 3 to 10
    // and writes columns 0 to 7.
    const int last = xr > dest.nWidth ? dest.nWidth - xl : n;
    int64_t u = l.fu + du * first;
    int64_t v = l.fv + dv * first;
    WORD* pixel = dest.Row16(row) + xl + first;
    for (int i = first; i < last; ++i, ++pixel, u += du, v += dv) {
      const int64_t col = u >> 14;
      // Masking wraps v into 0 to texWidth - 1 and also makes negative rows non-negative. Rows at
      // or past the texture's height are skipped below.
      const int64_t texRow = (v >> 14) & (texWidth - 1);
      if (col < 0 || col >= texWidth || texRow >= texture.nHeight) continue;
      const WORD texel = texture.Row16(int(texRow))[col];
      // A keyed texel leaves the destination pixel untouched.
      if (transparent && texel == key) continue;
      *pixel = texel;
    }
  }
  return 1;
}

int ClipAffineMap(const CRasterVect* verts, int count, const CSurfaceBits& dest, const CSurfaceBits& texture,
                  int transparent, WORD key, int left, int top, int right, int bottom) {
  if (!Is16Bit(dest) || !Is16Bit(texture)) return 0;
  // -1 for left selects the whole destination. The other three arguments are then ignored.
  if (left == -1) {
    left = 0;
    top = 0;
    right = dest.nWidth;
    bottom = dest.nHeight;
  }
  if (!Clip(verts, count, left, top, right, bottom)) return 0;
  // The mapping's own result is not checked, so 1 is answered whenever clipping leaves a polygon.
  AffineMap(g_pVerts2, g_nVerts, dest, texture, transparent, key);
  return 1;
}

int RenderBitmap(int centreX, int centreY, const RECT* sourceRect, const CSurfaceBits& dest,
                 const CSurfaceBits& texture, float angle, float scale, int transparent, WORD key) {
  if (!Is16Bit(dest) || !Is16Bit(texture)) return 0;
  const int w = texture.nWidth;
  const int h = texture.nHeight;
  // The default source is the whole texture with right and bottom inclusive.
  RECT src = {0, 0, w - 1, h - 1};
  if (sourceRect != nullptr) src = *sourceRect;

  // For odd sizes the extra pixel goes right or down. Example: w = 5 gives hw = 2 and corners at
  // -2 and 3.
  const int hw = w / 2;
  const int hh = h / 2;
  const float corners[4][2] = {{float(-hw), float(-hh)},
                               {float(w - hw), float(-hh)},
                               {float(w - hw), float(h - hh)},
                               {float(-hw), float(h - hh)}};
  const float texCoords[4][2] = {{float(src.left), float(src.top)},
                                 {float(src.right), float(src.top)},
                                 {float(src.right), float(src.bottom)},
                                 {float(src.left), float(src.bottom)}};
  // Degrees to radians.
  const float theta = angle * 0.017453292f;
  const float c = float(std::cos(double(theta)));
  const float s = float(std::sin(double(theta)));
  CRasterVect quad[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0] * scale;
    const float y = corners[i][1] * scale;
    // Standard rotation about the centre. Because rows grow downwards, a positive angle turns
    // clockwise on the screen.
    quad[i].x = float(centreX) + x * c - y * s;
    quad[i].y = float(centreY) + x * s + y * c;
    quad[i].u = texCoords[i][0];
    quad[i].v = texCoords[i][1];
    quad[i].fx = quad[i].fu = quad[i].fv = 0;
  }
  // The -1 sentinel clips to the whole destination.
  return ClipAffineMap(quad, 4, dest, texture, transparent, key, -1, -1, -1, -1);
}

int FlatShade(const CRasterVect* verts, int count, const CSurfaceBits& dest, WORD colour) {
  if (!Is16Bit(dest)) return 0;
  if (verts == nullptr || count <= 0) return 1;
  int minRow, maxRow;
  BuildEdges(verts, count, minRow, maxRow);
  DrawableRows(dest, minRow, maxRow);
  for (int row = minRow; row < maxRow; ++row) {
    int a = g_EdgeLeft[row].fx >> 14;
    int b = g_EdgeRight[row].fx >> 14;
    // The tables hold each edge by its direction, so the two ends are ordered before filling.
    if (a > b) {
      const int t = a;
      a = b;
      b = t;
    }
    if (a < 0) a = 0;
    if (b > dest.nWidth) b = dest.nWidth;
    WORD* line = dest.Row16(row);
    for (int x = a; x < b; ++x) line[x] = colour;
  }
  return 1;
}

int DrawLine(const CSurfaceBits& dest, int x1, int y1, int x2, int y2, int width, WORD colour, RECT clipRect) {
  if (!Is16Bit(dest)) return 0;
  const float dx = float(x2 - x1);
  const float dy = float(y2 - y1);
  const float length = std::sqrt(dx * dx + dy * dy);
  const float half = float(width) / 2.0f;
  // A rectangle in line-local space: across the line from -half to half, and along it from 0 to
  // length.
  const float local[4][2] = {{-half, length}, {half, length}, {half, 0.0f}, {-half, 0.0f}};

  // Example: (0, 0) to (0, 10) gives atan2 = 0 and a = pi, so s is about 0 and c = -1. x maps to
  // x1 + x and y to y1 + y, a strip from y1 to y2 two half-widths wide. A zero-length line gives a
  // flat rectangle that BuildEdges skips entirely.
  const double a = std::atan2(double(dx), double(dy)) + 3.14159265358979323846;
  const float s = float(std::sin(a));
  const float c = float(std::cos(a));
  for (int i = 0; i < 4; ++i) {
    const float x = local[i][0];
    const float y = local[i][1];
    // The corners are written into g_pVerts2 directly. Clip copies its input before reusing that
    // buffer.
    CRasterVect& p = g_pVerts2[i];
    p.x = -y * s - x * c + float(x1);
    p.y = x * s - y * c + float(y1);
    p.u = p.v = 0.0f;
    p.fx = p.fu = p.fv = 0;
  }
  if (Clip(g_pVerts2, 4, clipRect.left, clipRect.top, clipRect.right, clipRect.bottom))
    FlatShade(g_pVerts2, g_nVerts, dest, colour);
  // Answers 1 whether or not anything survived the clip.
  return 1;
}
