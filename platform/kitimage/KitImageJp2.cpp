// CKitImage: JPEG 2000 decoding over OpenJPEG, from memory. Both the JP2 file
// format and raw codestreams are read. One or two components give an 8-bit
// grey image, three or more a 24-bit image; an alpha component (marked as
// such, or the one after the colours) goes into the alpha plane.
#include <openjpeg.h>

#include <cstring>

#include "platform/kitimage/KitImage.h"

namespace {

// Read state over a memory buffer; nPos stays within 0..nSize.
struct SJp2Source {
  const BYTE* pData;
  size_t nSize;
  size_t nPos;
};

OPJ_SIZE_T Jp2Read(void* pBuffer, OPJ_SIZE_T nBytes, void* pUser) {
  SJp2Source* src = (SJp2Source*)pUser;
  size_t nLeft = src->nSize - src->nPos;
  // (OPJ_SIZE_T)-1 tells OpenJPEG that the stream has ended.
  if (nLeft == 0) return (OPJ_SIZE_T)-1;
  if (nBytes > nLeft) nBytes = nLeft;
  memcpy(pBuffer, src->pData + src->nPos, nBytes);
  src->nPos += nBytes;
  return nBytes;
}

OPJ_OFF_T Jp2Skip(OPJ_OFF_T nBytes, void* pUser) {
  SJp2Source* src = (SJp2Source*)pUser;
  if (nBytes < 0) {
    // A backward skip past the start is refused.
    if ((size_t)(-nBytes) > src->nPos) return -1;
    src->nPos -= (size_t)(-nBytes);
    return nBytes;
  }
  size_t nLeft = src->nSize - src->nPos;
  // Forward skips are cut to the bytes left, and the count actually skipped is returned.
  if ((unsigned long long)nBytes > nLeft) nBytes = (OPJ_OFF_T)nLeft;
  src->nPos += (size_t)nBytes;
  return nBytes;
}

OPJ_BOOL Jp2Seek(OPJ_OFF_T nPos, void* pUser) {
  SJp2Source* src = (SJp2Source*)pUser;
  // Seeking to exactly nSize, the end, is allowed.
  if (nPos < 0 || (unsigned long long)nPos > src->nSize) return OPJ_FALSE;
  src->nPos = (size_t)nPos;
  return OPJ_TRUE;
}

void Jp2Quiet(const char*, void*) {}

void Jp2Error(const char* msg, void* pUser) {
  char* sError = (char*)pUser;
  if (sError[0] || !msg) return;  // keep the first message
  // pUser is the decoder's 96-byte buffer: at most 95 characters are kept, and one trailing
  // newline is removed.
  strncpy(sError, msg, 95);
  sError[95] = 0;
  size_t n = strlen(sError);
  if (n && sError[n - 1] == '\n') sError[n - 1] = 0;
}

// One component as 0..255.
BYTE Jp2Value(const opj_image_comp_t& c, size_t i) {
  long long v = c.data[i];
  // Signed samples are shifted up by half their range: an 8-bit value of -128 becomes 0.
  if (c.sgnd) v += 1LL << (c.prec - 1);
  // Wider samples are shifted down (12-bit 4095 >> 4 = 255); narrower ones are scaled (4-bit 15 *
  // 255 / 15 = 255). The result is then clamped to 0..255.
  if (c.prec > 8) v >>= (c.prec - 8);
  else if (c.prec < 8) v = v * 255 / ((1LL << c.prec) - 1);
  if (v < 0) v = 0;
  if (v > 255) v = 255;
  return (BYTE)v;
}

bool Jp2CompUsable(const opj_image_comp_t& c, OPJ_UINT32 w, OPJ_UINT32 h) {
  // Needs no subsampling and the same size as the first component; a precision of 1..31 keeps the
  // shifts in Jp2Value defined.
  return c.data && c.dx == 1 && c.dy == 1 && c.w == w && c.h == h && c.prec >= 1 && c.prec <= 31;
}

}  // namespace

bool CKitImage::DecodeJp2(const BYTE* pData, size_t nSize) {
  static const BYTE kJp2Sig[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  static const BYTE kJ2kSig[4] = {0xFF, 0x4F, 0xFF, 0x51};
  OPJ_CODEC_FORMAT nCodec;
  if (nSize >= 12 && !memcmp(pData, kJp2Sig, 12)) nCodec = OPJ_CODEC_JP2;
  else if (nSize >= 4 && !memcmp(pData, kJ2kSig, 4)) nCodec = OPJ_CODEC_J2K;
  else {
    SetError("not a JPEG 2000 image");
    return false;
  }

  SJp2Source src = {pData, nSize, 0};
  char sError[96] = {0};
  // The whole file fits in one read buffer: no need for the default 1 MB one.
  const size_t nChunk = nSize < 4096 ? 4096 : nSize < OPJ_J2K_STREAM_CHUNK_SIZE ? nSize : OPJ_J2K_STREAM_CHUNK_SIZE;
  opj_stream_t* pStream = opj_stream_create(nChunk, OPJ_TRUE);
  opj_codec_t* pCodec = opj_create_decompress(nCodec);
  opj_image_t* pImage = nullptr;
  bool bOk = false;
  if (pStream && pCodec) {
    opj_stream_set_user_data(pStream, &src, nullptr);
    // Giving the total length lets the library know where the data ends.
    opj_stream_set_user_data_length(pStream, nSize);
    opj_stream_set_read_function(pStream, Jp2Read);
    opj_stream_set_skip_function(pStream, Jp2Skip);
    opj_stream_set_seek_function(pStream, Jp2Seek);
    opj_set_error_handler(pCodec, Jp2Error, sError);
    opj_set_warning_handler(pCodec, Jp2Quiet, nullptr);
    opj_set_info_handler(pCodec, Jp2Quiet, nullptr);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    // The header is read on its own first, so the size and colour checks below refuse an image
    // before opj_decode allocates its components.
    bOk = opj_setup_decoder(pCodec, &params) && opj_decoder_set_strict_mode(pCodec, OPJ_TRUE) &&
          opj_read_header(pStream, pCodec, &pImage) && pImage;
    if (bOk) {
      OPJ_UINT32 w = pImage->x1 - pImage->x0, h = pImage->y1 - pImage->y0;
      if (pImage->x1 <= pImage->x0 || pImage->y1 <= pImage->y0 || w > KITIMAGE_MAX_SIDE ||
          h > KITIMAGE_MAX_SIDE || (unsigned long long)w * h > KITIMAGE_MAX_PIXELS) {
        strcpy(sError, "image size out of range");
        bOk = false;
      } else if (pImage->numcomps == 0 || pImage->color_space == OPJ_CLRSPC_SYCC ||
                 pImage->color_space == OPJ_CLRSPC_EYCC || pImage->color_space == OPJ_CLRSPC_CMYK) {
        strcpy(sError, "unsupported JPEG 2000 colour layout");
        bOk = false;
      }
    }
    bOk = bOk && opj_decode(pCodec, pStream, pImage) && opj_end_decompress(pCodec, pStream);
  } else {
    strcpy(sError, "out of memory");
  }

  if (bOk) {
    // Colour components first, then the alpha one.
    int aColour[3] = {-1, -1, -1};
    int nColours = 0, nAlpha = -1;
    for (OPJ_UINT32 i = 0; i < pImage->numcomps; ++i) {
      // The first component flagged as alpha is taken, plus at most three colour components.
      if (pImage->comps[i].alpha) {
        if (nAlpha < 0) nAlpha = (int)i;
      } else if (nColours < 3) {
        aColour[nColours++] = (int)i;
      }
    }
    // With two colour components, only the first is used, as grey.
    if (nColours == 2) nColours = 1;  // grey with a component we don't know
    // Without a flagged alpha, a 2- or 4-component image takes its last component as alpha: 4
    // unmarked components give colours 0..2 and alpha 3.
    if (nAlpha < 0 && pImage->numcomps > (OPJ_UINT32)nColours && (nColours == 1 || nColours == 3) &&
        (pImage->numcomps == 2 || pImage->numcomps == 4))
      nAlpha = (int)pImage->numcomps - 1;
    OPJ_UINT32 w = pImage->comps[0].w, h = pImage->comps[0].h;
    bOk = nColours > 0 && w > 0 && h > 0;
    for (int i = 0; bOk && i < nColours; ++i) bOk = Jp2CompUsable(pImage->comps[aColour[i]], w, h);
    // An alpha component of the wrong shape is dropped instead of failing the decode.
    if (bOk && nAlpha >= 0 && !Jp2CompUsable(pImage->comps[nAlpha], w, h)) nAlpha = -1;
    if (!bOk) strcpy(sError, "unsupported JPEG 2000 component layout");
    if (bOk) bOk = CreateInternal(w, h, nColours == 1 ? 8 : 24, KITIMAGE_FORMAT_JP2);
    if (bOk && nAlpha >= 0) bOk = AlphaCreate();
    for (OPJ_UINT32 y = 0; bOk && y < h; ++y) {
      // Component rows run from the top; the kit's from the bottom.
      DWORD nKitRow = h - 1 - y;
      BYTE* d = GetBits(nKitRow);
      BYTE* a = nAlpha >= 0 ? AlphaGetPointer(0, nKitRow) : nullptr;
      for (OPJ_UINT32 x = 0; x < w; ++x) {
        size_t i = (size_t)y * w + x;
        if (nColours == 1) {
          d[x] = Jp2Value(pImage->comps[aColour[0]], i);
        } else {
          // Kit pixels are stored blue, green, red, so the first colour component goes to byte 2.
          d[3 * x] = Jp2Value(pImage->comps[aColour[2]], i);
          d[3 * x + 1] = Jp2Value(pImage->comps[aColour[1]], i);
          d[3 * x + 2] = Jp2Value(pImage->comps[aColour[0]], i);
        }
        if (a) a[x] = Jp2Value(pImage->comps[nAlpha], i);
      }
    }
  }

  // Library objects are freed on every path, successful or not.
  if (pImage) opj_image_destroy(pImage);
  if (pCodec) opj_destroy_codec(pCodec);
  if (pStream) opj_stream_destroy(pStream);
  if (!bOk) {
    // The captured library or size message comes first; otherwise a message already set here, for
    // example by CreateInternal, is kept; otherwise a generic one is used.
    if (sError[0]) SetError(sError);
    else if (!m_sError[0]) SetError("bad JPEG 2000 image");
    return false;
  }
  return true;
}
