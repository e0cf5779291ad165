// CKitImage: PNG decoding over libpng. Every PNG becomes a 24-bit image;
// transparency (an alpha channel or a tRNS chunk) goes into the alpha plane.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/kitimage/KitImage.h"

namespace {

struct SPngSource {
  const BYTE* pData;
  size_t nSize;
  size_t nPos;
  char sError[96];
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  SPngSource* src = (SPngSource*)png_get_io_ptr(png);
  if (n > src->nSize - src->nPos) png_error(png, "truncated data");
  memcpy(out, src->pData + src->nPos, n);
  src->nPos += n;
}

void PngError(png_structp png, png_const_charp msg) {
  SPngSource* src = (SPngSource*)png_get_error_ptr(png);
  if (src) {
    strncpy(src->sError, msg ? msg : "", sizeof(src->sError) - 1);
    src->sError[sizeof(src->sError) - 1] = 0;
  }
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Decoded rows, top row first, 3 or 4 bytes a pixel (blue, green, red[, alpha]).
struct SPngPixels {
  png_uint_32 nWidth = 0, nHeight = 0;
  int nChannels = 0;
  std::vector<BYTE> aRows;
  std::vector<png_bytep> aRowPointers;
};

// Runs the libpng calls that may jump back here on an error. Only plain
// locals live in this frame; the decoded data sits in *pOut.
bool PngDecodeRows(png_structp png, png_infop info, SPngPixels* pOut) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > KITIMAGE_MAX_SIDE || h > KITIMAGE_MAX_SIDE ||
      (unsigned long long)w * h > KITIMAGE_MAX_PIXELS)
    png_error(png, "image size out of range");
  int nColorType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, low grey depths to 8, tRNS to alpha
  png_set_strip_16(png);
  if (nColorType == PNG_COLOR_TYPE_GRAY || nColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  int nChannels = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || (nChannels != 3 && nChannels != 4) ||
      png_get_rowbytes(png, info) != (png_size_t)w * nChannels)
    png_error(png, "unexpected pixel layout");
  // Allocation failures throw out of this frame before any jump can happen.
  pOut->aRows.resize((size_t)w * nChannels * h);
  pOut->aRowPointers.resize(h);
  for (png_uint_32 y = 0; y < h; ++y)
    pOut->aRowPointers[y] = pOut->aRows.data() + (size_t)y * w * nChannels;
  png_read_image(png, pOut->aRowPointers.data());
  png_read_end(png, nullptr);
  pOut->nWidth = w;
  pOut->nHeight = h;
  pOut->nChannels = nChannels;
  return true;
}

// The same decode straight into the sink's RGBA rows. Opaque files, and
// all files without bKeepAlpha, get alpha 255 from libpng's filler.
bool PngDecodeToSink(png_structp png, png_infop info, bool bKeepAlpha, IKitImageRowSink* pSink,
                     std::vector<png_bytep>* pRowPointers) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > KITIMAGE_MAX_SIDE || h > KITIMAGE_MAX_SIDE ||
      (unsigned long long)w * h > KITIMAGE_MAX_PIXELS)
    png_error(png, "image size out of range");
  int nColorType = png_get_color_type(png, info);
  bool bHasAlpha = (nColorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);
  png_set_strip_16(png);
  if (nColorType == PNG_COLOR_TYPE_GRAY || nColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  if (bHasAlpha && !bKeepAlpha) png_set_strip_alpha(png);
  if (!bHasAlpha || !bKeepAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  int nPasses = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) != (png_size_t)w * 4)
    png_error(png, "unexpected pixel layout");
  if (!pSink->Begin(w, h, bHasAlpha)) png_error(png, "refused by the receiver");
  if (nPasses > 1) {
    // Every pass writes into all rows: hand libpng the whole picture. The
    // vector lives outside this frame, so a jump leaks nothing.
    pRowPointers->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) {
      png_bytep row = pSink->Row(y);
      if (!row) png_error(png, "refused by the receiver");
      (*pRowPointers)[y] = row;
    }
    png_read_image(png, pRowPointers->data());
    pSink->RowsDone(0, h);
  } else {
    const png_uint_32 kBatch = 16;
    for (png_uint_32 y = 0; y < h; ++y) {
      png_bytep row = pSink->Row(y);
      if (!row) png_error(png, "refused by the receiver");
      png_read_row(png, row, nullptr);
      if ((y + 1) % kBatch == 0 || y + 1 == h) pSink->RowsDone(y - y % kBatch, y % kBatch + 1);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

// Every chunk up to the end marker lies inside the data: a chunk that claims
// more bytes than the file holds would have the decoder allocate for it
// before it finds the data missing.
bool PngChunksFit(const BYTE* p, size_t n) {
  size_t i = 8;
  while (i + 12 <= n) {
    const size_t nLen = (size_t(p[i]) << 24) | (size_t(p[i + 1]) << 16) | (size_t(p[i + 2]) << 8) | size_t(p[i + 3]);
    if (nLen > n - i - 12) return false;
    const bool bEnd = memcmp(p + i + 4, "IEND", 4) == 0;
    i += 12 + nLen;
    if (bEnd) return true;
  }
  return i == n;
}

}  // namespace

bool CKitImage::DecodePng(const BYTE* pData, size_t nSize, IKitImageRowSink* pSink, bool bKeepAlpha) {
  if (nSize < 8 || png_sig_cmp((png_const_bytep)pData, 0, 8) != 0) {
    SetError("not a PNG image");
    return false;
  }
  if (!PngChunksFit(pData, nSize)) {
    SetError("a PNG chunk runs past the end of the image");
    return false;
  }
  SPngSource src = {pData, nSize, 0, {0}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, PngError, PngWarning);
  if (!png) {
    SetError("out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError("out of memory");
    return false;
  }
  png_set_read_fn(png, &src, PngRead);
  // Large but sane images only; libpng refuses bigger ones by itself too.
  png_set_user_limits(png, KITIMAGE_MAX_SIDE, KITIMAGE_MAX_SIDE);
  SPngPixels px;
  bool bOk = false;
  try {
    bOk = pSink ? PngDecodeToSink(png, info, bKeepAlpha, pSink, &px.aRowPointers) : PngDecodeRows(png, info, &px);
  } catch (...) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!bOk) {
    SetError(src.sError[0] ? src.sError : "bad PNG image");
    return false;
  }
  if (pSink) return true;
  if (!CreateInternal(px.nWidth, px.nHeight, 24, KITIMAGE_FORMAT_PNG)) return false;
  bool bAlpha = px.nChannels == 4;
  if (bAlpha && !AlphaCreate()) {
    SetError("out of memory");
    return false;
  }
  for (png_uint_32 y = 0; y < px.nHeight; ++y) {
    // The file's top row is the kit's last row.
    const BYTE* s = px.aRows.data() + (size_t)y * px.nWidth * px.nChannels;
    DWORD nKitRow = px.nHeight - 1 - y;
    BYTE* d = GetBits(nKitRow);
    BYTE* a = bAlpha ? AlphaGetPointer(0, nKitRow) : nullptr;
    for (png_uint_32 x = 0; x < px.nWidth; ++x, s += px.nChannels) {
      d[3 * x] = s[0];
      d[3 * x + 1] = s[1];
      d[3 * x + 2] = s[2];
      if (a) a[x] = s[3];
    }
  }
  return true;
}
