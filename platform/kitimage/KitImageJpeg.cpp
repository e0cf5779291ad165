// CKitImage: JPEG decoding over libjpeg. Colour images become 24 bits;
// greyscale images become 8 bits with a grey palette (the surface loaders
// refuse those). Data that ends early is refused rather than padded.
// libjpeg writes straight into the destination rows: the image's own rows,
// or a sink's RGBA rows.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <csetjmp>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/kitimage/KitImage.h"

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

// The libjpeg calls that may jump back here; only plain locals in this
// frame. libjpeg writes the rows straight into the sink's rows, a few rows
// a call, colour files in the given layout (RGBA rows refuse grey files).
bool JpegDecodeToSink(jpeg_decompress_struct* cinfo, SJpegError* err, const BYTE* pData, size_t nSize,
                      jpeg_progress_mgr* pProgress, J_COLOR_SPACE nColourOut, IKitImageRowSink* pSink) {
  if (setjmp(err->jump)) return false;
  if (!JpegStart(cinfo, err, pData, nSize, pProgress, nColourOut)) return false;
  const int nComp = cinfo->output_components;
  if (nColourOut == JCS_EXT_RGBA && nComp != 4) {
    strcpy(err->sError, "greyscale JPEG");
    return false;
  }
  if (nColourOut != JCS_EXT_RGBA && nComp != 1 && nComp != 3) {
    strcpy(err->sError, "unexpected pixel layout");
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
  // Without a sink: the image's own rows, bottom row first, made once the
  // header is read (blue, green, red; grey files 8 bits).
  class CKitRows : public IKitImageRowSink {
   public:
    CKitImage* m_pImage;
    const jpeg_decompress_struct* m_pInfo;
    DWORD m_nHeight = 0;
    CKitRows(CKitImage* pImage, const jpeg_decompress_struct* pInfo) : m_pImage(pImage), m_pInfo(pInfo) {}
    bool Begin(DWORD nWidth, DWORD nHeight, bool) override {
      m_nHeight = nHeight;
      return m_pImage->CreateInternal(nWidth, nHeight, m_pInfo->output_components == 1 ? 8 : 24,
                                      KITIMAGE_FORMAT_JPG);
    }
    BYTE* Row(DWORD nRow) override { return m_pImage->GetBits(m_nHeight - 1 - nRow); }
  } kitRows(this, &cinfo);
  bool bOk = false;
  try {
    bOk = pSink ? JpegDecodeToSink(&cinfo, &err, pData, nSize, &progress, JCS_EXT_RGBA, pSink)
                : JpegDecodeToSink(&cinfo, &err, pData, nSize, &progress, JCS_EXT_BGR, &kitRows);
  } catch (...) {
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  if (!bOk) {
    // The image's own reason (size, memory) comes first.
    if (!m_sError[0]) SetError(err.sError[0] ? err.sError : "bad JPEG image");
    return false;
  }
  return true;
}
