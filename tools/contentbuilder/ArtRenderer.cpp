/*
 * Renders SVG text into PNG bytes and composes review sheets from PNG bytes, all in memory. The
 * two stream callbacks let cairo write a PNG into a std::string and read one back from a string.
 * StartSheet sizes and paints a titled grid, which ContactSheet and TownSheet fill cell by cell
 * before SurfaceToPng encodes it. PngSize reads the width and height straight from the header
 * without decoding the picture.
 */
#include "tools/contentbuilder/ArtRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>

namespace {

// Cairo's PNG writer calls this repeatedly, one chunk at a time; each chunk is appended, so the
// string ends up holding the whole file.
cairo_status_t WriteToString(void* pClosure, const unsigned char* pData, unsigned int nLength) {
  static_cast<std::string*>(pClosure)->append(reinterpret_cast<const char*>(pData), nLength);
  return CAIRO_STATUS_SUCCESS;
}

// A read cursor over a PNG held in memory, for cairo's stream reader.
struct ReadState {
  const std::string* pData;
  size_t nPos;
};

cairo_status_t ReadFromString(void* pClosure, unsigned char* pData, unsigned int nLength) {
  ReadState* p = static_cast<ReadState*>(pClosure);
  // A read past the end reports an error instead of copying short, so a truncated PNG fails to
  // load.
  if (p->nPos + nLength > p->pData->size()) return CAIRO_STATUS_READ_ERROR;
  memcpy(pData, p->pData->data() + p->nPos, nLength);
  p->nPos += nLength;
  return CAIRO_STATUS_SUCCESS;
}

bool SurfaceToPng(cairo_surface_t* pSurface, std::string& sPng, std::string& sError) {
  // Cleared first because the writer callback only appends.
  sPng.clear();
  if (cairo_surface_write_to_png_stream(pSurface, WriteToString, &sPng) != CAIRO_STATUS_SUCCESS) {
    sError = "cannot write the PNG";
    return false;
  }
  return true;
}

// A sheet of n cells in rows of nCols (cells w x h apart by 10 px) under a
// title, on the sheets' dark brown; the title's font stays selected.
cairo_t* StartSheet(const std::string& sTitle, int n, int nCols, int w, int h, cairo_surface_t*& pSheet) {
  const int kPad = 10, kTitle = 34;
  // The row count rounds up: 7 cells in rows of 6 need 2 rows.
  const int nRows = (n + nCols - 1) / nCols;
  // Each cell takes its size plus 10 px, with 10 px before the first cell. For ContactSheet's 6
  // columns of 180 x 198 cells and 2 rows, the width is 10 + 6 * 190 = 1150 and the height is 34 +
  // 10 + 2 * 208 = 460.
  pSheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPad + nCols * (w + kPad),
                                      kTitle + kPad + nRows * (h + kPad));
  cairo_t* cr = cairo_create(pSheet);
  cairo_set_source_rgb(cr, 0.23, 0.16, 0.10);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 16);
  cairo_set_source_rgb(cr, 1.0, 0.96, 0.86);
  // A baseline at y 24 puts the 16-point title inside the 34 px title band.
  cairo_move_to(cr, kPad, 24);
  cairo_show_text(cr, sTitle.c_str());
  return cr;
}

}  // namespace

bool CArtRenderer::RenderSvg(const std::string& sSvg, int w, int h, bool bOpaque, std::string& sPng,
                             std::string& sError) {
  // A side outside 1 to 8192 is refused before anything is allocated.
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    sError = "bad picture size";
    return false;
  }
  GError* pError = nullptr;
  RsvgHandle* pHandle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(sSvg.data()), gsize(sSvg.size()), &pError);
  if (!pHandle) {
    // The GError may be null even on failure, hence the "?" fallback; when it is present, it is
    // freed here.
    sError = std::string("SVG does not parse: ") + (pError ? pError->message : "?");
    if (pError) g_error_free(pError);
    return false;
  }
  cairo_surface_t* pSurface = cairo_image_surface_create(bOpaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(pSurface);
  // An RGB24 surface has no alpha, so it is painted white first and transparent parts of the SVG
  // come out white instead of the surface's initial black.
  if (bOpaque) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  // The viewport covers the whole picture, so the document is fitted into w x h.
  RsvgRectangle viewport = {0, 0, double(w), double(h)};
  bool bOk = rsvg_handle_render_document(pHandle, cr, &viewport, &pError);
  if (!bOk) {
    sError = std::string("SVG does not render: ") + (pError ? pError->message : "?");
    if (pError) g_error_free(pError);
  }
  // The context is destroyed and the surface flushed before encoding, so all drawing is in the
  // pixels written; this cleanup runs on the failure path too.
  cairo_destroy(cr);
  cairo_surface_flush(pSurface);
  if (bOk) bOk = SurfaceToPng(pSurface, sPng, sError);
  cairo_surface_destroy(pSurface);
  g_object_unref(pHandle);
  return bOk;
}

bool CArtRenderer::PngSize(const std::string& sPng, int& w, int& h) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Checks the 8-byte signature and that the first chunk is IHDR. Width and height are that
  // chunk's first two big-endian 32-bit fields, at offsets 16 and 20, so 24 bytes is the least
  // that can be read.
  if (sPng.size() < 24 || memcmp(sPng.data(), sig, 8) != 0 || sPng.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](size_t p) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(sPng.data()) + p;
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
  };
  w = int(be32(16));
  h = int(be32(20));
  return w > 0 && h > 0;
}

bool CArtRenderer::ContactSheet(const std::string& sTitle, const std::vector<SheetEntry>& entries, std::string& sPng,
                                std::string& sError) {
  const int kCell = 180, kLabel = 18, kPad = 10, kTitle = 34;
  // Up to six columns, fewer for a short list, and at least one, so an empty list still makes a
  // valid sheet.
  int nCols = std::max(1, std::min(6, int(entries.size())));
  cairo_surface_t* pSheet = nullptr;
  // Cells are 180 px square with an 18 px label band below each.
  cairo_t* cr = StartSheet(sTitle, int(entries.size()), nCols, kCell, kCell + kLabel, pSheet);
  cairo_set_font_size(cr, 11);
  for (size_t i = 0; i < entries.size(); i++) {
    int x = kPad + int(i % size_t(nCols)) * (kCell + kPad);
    // Entry i sits in column i % nCols and row i / nCols. With 6 columns, entry 7 is in column 1,
    // row 1, at x = 10 + 190 = 200 and y = 44 + 208 = 252.
    int y = kTitle + kPad + int(i / size_t(nCols)) * (kCell + kLabel + kPad);
    // Checked background.
    for (int cy = 0; cy < kCell; cy += 12)
      for (int cx = 0; cx < kCell; cx += 12) {
        // The 12 px squares alternate by the parity of their column index plus row index; min
        // trims the last row and column of squares to the cell edge.
        bool bDark = ((cx + cy) / 12) % 2;
        cairo_set_source_rgb(cr, bDark ? 0.78 : 0.9, bDark ? 0.78 : 0.9, bDark ? 0.78 : 0.9);
        cairo_rectangle(cr, x + cx, y + cy, std::min(12, kCell - cx), std::min(12, kCell - cy));
        cairo_fill(cr);
      }
    ReadState rs = {&entries[i].sPng, 0};
    cairo_surface_t* pPic = cairo_image_surface_create_from_png_stream(ReadFromString, &rs);
    int pw = cairo_image_surface_get_width(pPic), ph = cairo_image_surface_get_height(pPic);
    std::string sLabel = entries[i].sLabel;
    // A picture that does not decode still gets its cell, labeled unreadable, so one bad file does
    // not stop the sheet.
    if (cairo_surface_status(pPic) == CAIRO_STATUS_SUCCESS && pw > 0 && ph > 0) {
      // Pictures only ever shrink. A 360 x 90 picture gets s = 0.5, is drawn 180 x 45 and is
      // centered with a 67.5 px top margin; a 100 x 100 picture keeps s = 1.
      double s = std::min(1.0, std::min(double(kCell) / pw, double(kCell) / ph));
      // save and restore undo the translate and scale, so the label is drawn in sheet coordinates.
      cairo_save(cr);
      cairo_translate(cr, x + (kCell - pw * s) / 2, y + (kCell - ph * s) / 2);
      cairo_scale(cr, s, s);
      cairo_set_source_surface(cr, pPic, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      sLabel += " " + std::to_string(pw) + "x" + std::to_string(ph);
    } else {
      sLabel += " (unreadable)";
    }
    cairo_surface_destroy(pPic);
    cairo_set_source_rgb(cr, 1.0, 0.96, 0.86);
    // The label baseline sits 13 px into the 18 px band under the cell.
    cairo_move_to(cr, x, y + kCell + 13);
    cairo_show_text(cr, sLabel.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(pSheet);
  bool bOk = SurfaceToPng(pSheet, sPng, sError);
  cairo_surface_destroy(pSheet);
  return bOk;
}

bool CArtRenderer::TownSheet(const std::vector<TownEntry>& towns, std::string& sPng, std::string& sError) {
  const int kCellW = 320, kCellH = 240, kLabel = 30, kPad = 10, kTitle = 34;
  // Town pictures are drawn in 1024-wide coordinates and scaled by 320 / 1024 = 0.3125, so a map
  // point at (512, 400) lands at (160, 125) in the cell.
  const double kScale = double(kCellW) / 1024.0;
  // Up to seven columns of cells, each 320 x 270 with its caption band.
  int nCols = std::max(1, std::min(7, int(towns.size())));
  cairo_surface_t* pSheet = nullptr;
  cairo_t* cr = StartSheet("Towns of every level: lots (108 x 78 around the map point) and the workers' routes",
                           int(towns.size()), nCols, kCellW, kCellH + kLabel, pSheet);
  for (size_t i = 0; i < towns.size(); i++) {
    const TownEntry& t = towns[i];
    int x0 = kPad + int(i % size_t(nCols)) * (kCellW + kPad);
    int y0 = kTitle + kPad + int(i / size_t(nCols)) * (kCellH + kLabel + kPad);
    ReadState rs = {&t.sPng, 0};
    cairo_surface_t* pPic = cairo_image_surface_create_from_png_stream(ReadFromString, &rs);
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, kCellW, kCellH);
    // Clipping to the cell keeps a larger background or a far-off route from spilling into
    // neighbouring cells.
    cairo_clip(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, kScale, kScale);
    if (cairo_surface_status(pPic) == CAIRO_STATUS_SUCCESS) {
      cairo_set_source_surface(cr, pPic, 0, 0);
      cairo_paint(cr);
    } else {
      // A background that does not decode shows as a dark red cell, and its lots and routes are
      // still drawn over it.
      cairo_set_source_rgb(cr, 0.6, 0.1, 0.1);
      cairo_paint(cr);
    }
    // The bars that cover the map in play.
    cairo_set_source_rgba(cr, 0.23, 0.16, 0.10, 0.55);
    // The two bars span y 0 to 35 and y 635 to 768 in map coordinates, painted half transparent
    // over the map.
    cairo_rectangle(cr, 0, 0, 1024, 35);
    cairo_rectangle(cr, 0, 635, 1024, 133);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    for (const TownPlot& p : t.plots) {
      cairo_set_source_rgba(cr, 0.85, 0.2, 0.2, 0.8);
      for (size_t n = 0; n < p.route.size(); n++) {
        if (n == 0)
          cairo_move_to(cr, p.route[n].first, p.route[n].second);
        else
          cairo_line_to(cr, p.route[n].first, p.route[n].second);
      }
      cairo_stroke(cr);
    }
    // Size 40 in map coordinates appears as 12.5 px once scaled.
    cairo_set_font_size(cr, 40);
    for (size_t n = 0; n < t.plots.size(); n++) {
      const TownPlot& p = t.plots[n];
      cairo_set_source_rgb(cr, 0.1, 0.2, 0.9);
      cairo_set_line_width(cr, 5);
      // A 108 x 78 box centred on the map point, so (p.x - 54, p.y - 39) is its top-left corner.
      cairo_rectangle(cr, p.x - 54, p.y - 39, 108, 78);
      cairo_stroke(cr);
      std::string sNum = std::to_string(n + 1);
      // The start of the number moves left 12 units per digit to roughly centre it on the point.
      cairo_move_to(cr, p.x - 12 * double(sNum.size()), p.y + 14);
      cairo_show_text(cr, sNum.c_str());
    }
    // Restore drops the clip, translation and scale before the caption is drawn under the cell.
    cairo_restore(cr);
    cairo_surface_destroy(pPic);
    cairo_set_source_rgb(cr, 1.0, 0.96, 0.86);
    cairo_set_font_size(cr, 12);
    // The two caption lines sit 13 and 26 px into the 30 px band under the cell.
    cairo_move_to(cr, x0, y0 + kCellH + 13);
    cairo_show_text(cr, t.sLabel.c_str());
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, x0, y0 + kCellH + 26);
    cairo_show_text(cr, t.sDetail.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(pSheet);
  bool bOk = SurfaceToPng(pSheet, sPng, sError);
  cairo_surface_destroy(pSheet);
  // Any write failure is reported with this fixed message, which replaces SurfaceToPng's.
  if (!bOk) sError = "cannot write the town sheet";
  return bOk;
}
