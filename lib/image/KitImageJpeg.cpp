// CKitImage: JPEG decoding over libjpeg. Colour images become 24 bits;
// greyscale images become 8 bits with a grey palette (the surface loaders
// refuse those). Data that ends early is refused rather than padded. The
// row-sink form has libjpeg write RGBA rows straight into the sink.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "lib/image/KitImage.h"

namespace {

struct SJpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
  bool bTruncated;
  char sError[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  SJpegError* err = (SJpegError*)cinfo->err;
  (*cinfo->err->format_message)(cinfo, err->sError);
  longjmp(err->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int nLevel) {
  // Only warnings matter: data that ends early is padded by the library,
  // which would hand back a partly invented picture.
  if (nLevel < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) ((SJpegError*)cinfo->err)->bTruncated = true;
}

void JpegOutputMessage(j_common_ptr) {}

// Progressive files with thousands of tiny scans take forever to decode;
// no real image has anywhere near this many.
void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor && ((j_decompress_ptr)cinfo)->input_scan_number > 256) {
    cinfo->err->msg_code = JERR_NOTIMPL;
    (*cinfo->err->error_exit)(cinfo);
  }
}

struct SJpegPixels {
  JDIMENSION nWidth = 0, nHeight = 0;
  int nComponents = 0;
  jpeg_progress_mgr* pProgress = nullptr;
  std::vector<BYTE> aRows;  // top row first, RGB or grey
};

// Reads the header and checks the size; sets the output colour space for
// colour files (grey files stay grey). Only from a frame that called setjmp.
bool JpegStart(jpeg_decompress_struct* cinfo, SJpegError* err, const BYTE* pData, size_t nSize,
               jpeg_progress_mgr* pProgress, J_COLOR_SPACE nColourOut) {
  jpeg_create_decompress(cinfo);
  cinfo->progress = pProgress;
  jpeg_mem_src(cinfo, (const unsigned char*)pData, (unsigned long)nSize);
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0 ||
      cinfo->image_width > KITIMAGE_MAX_SIDE || cinfo->image_height > KITIMAGE_MAX_SIDE ||
      (unsigned long long)cinfo->image_width * cinfo->image_height > KITIMAGE_MAX_PIXELS) {
    strcpy(err->sError, "image size out of range");
    return false;
  }
  if (cinfo->jpeg_color_space == JCS_GRAYSCALE) {
    cinfo->out_color_space = JCS_GRAYSCALE;
  } else if (cinfo->jpeg_color_space == JCS_YCbCr || cinfo->jpeg_color_space == JCS_RGB) {
    cinfo->out_color_space = nColourOut;
  } else {
    strcpy(err->sError, "unsupported JPEG colour space");
    return false;
  }
  jpeg_start_decompress(cinfo);
  if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height) {
    strcpy(err->sError, "unexpected pixel layout");
    return false;
  }
  return true;
}

// The libjpeg calls that may jump back here. Only plain locals in this frame.
bool JpegDecodeRows(jpeg_decompress_struct* cinfo, SJpegError* err, const BYTE* pData,
                    size_t nSize, SJpegPixels* pOut) {
  if (setjmp(err->jump)) return false;
  if (!JpegStart(cinfo, err, pData, nSize, pOut->pProgress, JCS_RGB)) return false;
  int nComp = cinfo->output_components;
  JDIMENSION w = cinfo->output_width, h = cinfo->output_height;
  if (nComp != 1 && nComp != 3) {
    strcpy(err->sError, "unexpected pixel layout");
    return false;
  }
  pOut->aRows.resize((size_t)w * nComp * h);
  while (cinfo->output_scanline < h) {
    JSAMPROW row = pOut->aRows.data() + (size_t)cinfo->output_scanline * w * nComp;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
      strcpy(err->sError, "truncated data");
      return false;
    }
    if (err->bTruncated) {
      strcpy(err->sError, "truncated data");
      return false;
    }
  }
  jpeg_finish_decompress(cinfo);
  if (err->bTruncated) {
    strcpy(err->sError, "truncated data");
    return false;
  }
  pOut->nWidth = w;
  pOut->nHeight = h;
  pOut->nComponents = nComp;
  return true;
}

// The same decode straight into the sink's RGBA rows, a few rows a call.
bool JpegDecodeToSink(jpeg_decompress_struct* cinfo, SJpegError* err, const BYTE* pData, size_t nSize,
                      jpeg_progress_mgr* pProgress, IKitImageRowSink* pSink) {
  if (setjmp(err->jump)) return false;
  if (!JpegStart(cinfo, err, pData, nSize, pProgress, JCS_EXT_RGBA)) return false;
  if (cinfo->out_color_space != JCS_EXT_RGBA || cinfo->output_components != 4) {
    strcpy(err->sError, "greyscale JPEG");
    return false;
  }
  JDIMENSION h = cinfo->output_height;
  if (!pSink->Begin(cinfo->output_width, h, false)) {
    strcpy(err->sError, "refused by the receiver");
    return false;
  }
  constexpr JDIMENSION kBatch = 16;
  while (cinfo->output_scanline < h) {
    JDIMENSION nFirst = cinfo->output_scanline;
    JDIMENSION nWant = h - nFirst < kBatch ? h - nFirst : kBatch;
    JSAMPROW aRows[kBatch];
    for (JDIMENSION i = 0; i < nWant; i++) {
      aRows[i] = pSink->Row(nFirst + i);
      if (!aRows[i]) {
        strcpy(err->sError, "refused by the receiver");
        return false;
      }
    }
    JDIMENSION nGot = jpeg_read_scanlines(cinfo, aRows, nWant);
    if (nGot == 0 || err->bTruncated) {
      strcpy(err->sError, "truncated data");
      return false;
    }
    pSink->RowsDone(nFirst, nGot);
  }
  jpeg_finish_decompress(cinfo);
  if (err->bTruncated) {
    strcpy(err->sError, "truncated data");
    return false;
  }
  return true;
}

}  // namespace

bool CKitImage::DecodeJpeg(const BYTE* pData, size_t nSize, IKitImageRowSink* pSink) {
  if (nSize < 3 || pData[0] != 0xFF || pData[1] != 0xD8) {
    SetError("not a JPEG image");
    return false;
  }
  jpeg_decompress_struct cinfo;
  SJpegError err;
  memset(&cinfo, 0, sizeof(cinfo));
  memset(&err, 0, sizeof(err));
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.emit_message = JpegEmitMessage;
  err.pub.output_message = JpegOutputMessage;
  jpeg_progress_mgr progress;
  memset(&progress, 0, sizeof(progress));
  progress.progress_monitor = JpegProgress;
  SJpegPixels px;
  px.pProgress = &progress;
  bool bOk = false;
  try {
    bOk = pSink ? JpegDecodeToSink(&cinfo, &err, pData, nSize, &progress, pSink)
                : JpegDecodeRows(&cinfo, &err, pData, nSize, &px);
  } catch (...) {
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  if (!bOk) {
    SetError(err.sError[0] ? err.sError : "bad JPEG image");
    return false;
  }
  if (pSink) return true;
  if (!CreateInternal(px.nWidth, px.nHeight, px.nComponents == 1 ? 8 : 24, KITIMAGE_FORMAT_JPG))
    return false;
  for (JDIMENSION y = 0; y < px.nHeight; ++y) {
    const BYTE* s = px.aRows.data() + (size_t)y * px.nWidth * px.nComponents;
    BYTE* d = GetBits(px.nHeight - 1 - y);
    if (px.nComponents == 1) {
      memcpy(d, s, px.nWidth);
      continue;
    }
    for (JDIMENSION x = 0; x < px.nWidth; ++x, s += 3) {
      d[3 * x] = s[2];
      d[3 * x + 1] = s[1];
      d[3 * x + 2] = s[0];
    }
  }
  return true;
}
