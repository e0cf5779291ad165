#include "lib/oggvorbis/ZepDecodeOggFromMemToMem.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

enum { PIECE_SIZE = 4096, CONV_VALUES = 4096 };

// Hands the source to the sync layer in pieces of at most 4096 bytes.
class CPieceFeeder {
 public:
  CPieceFeeder(const unsigned char* pSrc, DWORD nLength) : m_pSrc(pSrc), m_nLeft(nLength) {}
  // Bytes fed (0 once the source is used up, or when the sync layer fails).
  DWORD Feed(ogg_sync_state& oy) {
    const DWORD n = std::min<DWORD>(m_nLeft, PIECE_SIZE);
    char* pBuffer = ogg_sync_buffer(&oy, PIECE_SIZE);
    if (!pBuffer) return 0;
    if (n) std::memcpy(pBuffer, m_pSrc, n);
    ogg_sync_wrote(&oy, static_cast<long>(n));
    m_pSrc += n;
    m_nLeft -= n;
    return n;
  }

 private:
  const unsigned char* m_pSrc;
  DWORD m_nLeft;
};

// One stream's output: where the next bytes go and how many are still owed.
struct OggOutput {
  WAVEFORMATEX* pFormat = nullptr;
  unsigned char* pPCM = nullptr;
  DWORD nSize = 0;
  DWORD nPos = 0;
  bool bHalfRate = false;
  bool b8Bit = false;

  void Free() {
    delete pFormat;
    delete[] pPCM;
    pFormat = nullptr;
    pPCM = nullptr;
    nSize = 0;
  }
};

inline unsigned char To8Bit(int nValue) {
  return static_cast<unsigned char>(std::clamp(nValue, 0, 255));
}

// Writes nValues interleaved 16-bit values in the output's form, up to what
// is still owed.
void WriteBlock(OggOutput& out, const int16_t* pValues, DWORD nValues) {
  const DWORD nBytes = nValues * 2;
  const DWORD nRemaining = out.nSize - out.nPos;
  unsigned char* pDest = out.pPCM + out.nPos;
  DWORD c;
  if (!out.bHalfRate && !out.b8Bit) {
    c = std::min(nBytes, nRemaining);
    std::memcpy(pDest, pValues, c);
  } else if (!out.bHalfRate) {
    c = std::min(nBytes / 2, nRemaining);
    for (DWORD k = 0; k < c; ++k) pDest[k] = To8Bit(pValues[k] / 256 + 127);
  } else if (!out.b8Bit) {
    c = std::min((nBytes / 2) & ~1u, nRemaining);
    for (DWORD k = 0; k < c / 2; ++k) {
      const int16_t v = static_cast<int16_t>((pValues[2 * k] + pValues[2 * k + 1]) / 2);
      std::memcpy(pDest + 2 * k, &v, 2);
    }
  } else {
    c = std::min(nBytes / 4, nRemaining);
    for (DWORD k = 0; k < c; ++k) {
      pDest[k] = To8Bit((pValues[2 * k] + pValues[2 * k + 1]) / 512 + 127);
    }
  }
  out.nPos += c;
}

// The "ORIGSIZE" comment, or 0 when missing, not a number or out of bounds.
DWORD ReadOrigSize(vorbis_comment& vc) {
  const char* pText = vorbis_comment_query(&vc, "ORIGSIZE", 0);
  if (!pText) return 0;
  errno = 0;
  const long long n = std::strtoll(pText, nullptr, 10);
  if (errno != 0 || n <= 0 || n > static_cast<long long>(ZEPOGG_MAX_ORIGSIZE)) return 0;
  return static_cast<DWORD>(n);
}

// Decodes one logical stream whose first page is og. Returns a result code;
// on success out holds the new stream's data.
int DecodeStream(ogg_sync_state& oy, ogg_page& og, CPieceFeeder& feeder, DWORD nRateLimit,
                 DWORD nFlags, OggOutput& out) {
  ogg_stream_state os;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_packet op;
  bool bDsp = false;
  int nResult = ZEPOGG_OK;

  ogg_stream_init(&os, ogg_page_serialno(&og));
  vorbis_info_init(&vi);
  vorbis_comment_init(&vc);

  // The three header packets.
  int nHeaders = 0;
  if (ogg_stream_pagein(&os, &og) < 0 || ogg_stream_packetout(&os, &op) != 1 ||
      vorbis_synthesis_headerin(&vi, &vc, &op) < 0) {
    nResult = ZEPOGG_BAD_STREAM;
  } else {
    nHeaders = 1;
  }
  while (nResult == ZEPOGG_OK && nHeaders < 3) {
    int r = ogg_sync_pageout(&oy, &og);
    if (r == 0) {
      if (feeder.Feed(oy) == 0) nResult = ZEPOGG_BAD_STREAM;  // input ended in the headers
      continue;
    }
    if (r < 0) continue;
    ogg_stream_pagein(&os, &og);
    while (nResult == ZEPOGG_OK && nHeaders < 3) {
      r = ogg_stream_packetout(&os, &op);
      if (r == 0) break;
      // A damaged comment or setup header would leave the codec half set up.
      if (r < 0 || vorbis_synthesis_headerin(&vi, &vc, &op) < 0) {
        nResult = ZEPOGG_BAD_STREAM;
      } else {
        ++nHeaders;
      }
    }
  }

  DWORD nOrigSize = 0;
  if (nResult == ZEPOGG_OK) {
    nOrigSize = ReadOrigSize(vc);
    if (nOrigSize == 0) nResult = ZEPOGG_NO_SIZE;
  }
  if (nResult == ZEPOGG_OK && (vi.channels <= 0 || vi.rate <= 0)) nResult = ZEPOGG_BAD_STREAM;
  if (nResult == ZEPOGG_OK && vorbis_synthesis_init(&vd, &vi) != 0) nResult = ZEPOGG_BAD_STREAM;
  if (nResult == ZEPOGG_OK) {
    bDsp = true;
    vorbis_block_init(&vd, &vb);
  }

  if (nResult == ZEPOGG_OK) {
    const DWORD nChannels = static_cast<DWORD>(vi.channels);
    const DWORD nRate = static_cast<DWORD>(vi.rate);
    out.bHalfRate = nRateLimit != 0xFFFFFFFFu && nRate >= nRateLimit;
    out.b8Bit = (nFlags & ZEPOGG_8BIT) != 0;
    const DWORD nOutRate = out.bHalfRate ? ((nRate / 2) & ~1u) : nRate;
    if (out.bHalfRate) {
      out.nSize = out.b8Bit ? nOrigSize / 4 : (nOrigSize / 2) & ~1u;
    } else {
      out.nSize = out.b8Bit ? nOrigSize / 2 : nOrigSize;
    }
    out.nPos = 0;
    out.pFormat = new (std::nothrow) WAVEFORMATEX;
    out.pPCM = out.pFormat ? new (std::nothrow) unsigned char[out.nSize ? out.nSize : 1] : nullptr;
    if (!out.pFormat || !out.pPCM) {
      out.Free();
      nResult = ZEPOGG_NO_SIZE;
    } else {
      const DWORD nSampleBytes = out.b8Bit ? 1 : 2;
      out.pFormat->wFormatTag = WAVE_FORMAT_PCM;
      out.pFormat->nChannels = static_cast<WORD>(nChannels);
      out.pFormat->nSamplesPerSec = nOutRate;
      out.pFormat->nAvgBytesPerSec = nChannels * nOutRate * nSampleBytes;
      out.pFormat->nBlockAlign = static_cast<WORD>(nChannels * nSampleBytes);
      out.pFormat->wBitsPerSample = static_cast<WORD>(8 * nSampleBytes);
      out.pFormat->cbSize = 0;
    }
  }

  if (nResult == ZEPOGG_OK) {
    int16_t convbuffer[CONV_VALUES];
    const int nConvSize = CONV_VALUES / vi.channels;
    bool bEnd = false;
    while (!bEnd) {
      for (;;) {
        int r = ogg_sync_pageout(&oy, &og);
        if (r == 0) break;
        if (r < 0) continue;  // a hole in the data
        ogg_stream_pagein(&os, &og);
        for (;;) {
          r = ogg_stream_packetout(&os, &op);
          if (r == 0) break;
          if (r < 0) continue;
          if (vorbis_synthesis(&vb, &op) == 0) vorbis_synthesis_blockin(&vd, &vb);
          float** ppPcm;
          int n;
          while ((n = vorbis_synthesis_pcmout(&vd, &ppPcm)) > 0) {
            const int m = std::min(n, nConvSize);
            for (int ch = 0; ch < vi.channels; ++ch) {
              const float* pMono = ppPcm[ch];
              for (int i = 0; i < m; ++i) {
                // Clamp as a float first: the cast of an out-of-range value is undefined.
                float f = pMono[i] * 32767.0f;
                if (f != f) f = 0.0f;
                f = std::clamp(f, -32768.0f, 32767.0f);
                convbuffer[i * vi.channels + ch] = static_cast<int16_t>(f);
              }
            }
            WriteBlock(out, convbuffer, static_cast<DWORD>(m * vi.channels));
            vorbis_synthesis_read(&vd, m);
          }
        }
        if (ogg_page_eos(&og)) {
          bEnd = true;
          break;
        }
      }
      if (!bEnd && feeder.Feed(oy) == 0) bEnd = true;
    }
    // A short decode is padded with silence.
    if (out.nPos < out.nSize) {
      std::memset(out.pPCM + out.nPos, out.b8Bit ? 127 : 0, out.nSize - out.nPos);
    }
  }

  ogg_stream_clear(&os);
  if (bDsp) {
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
  }
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return nResult;
}

}  // namespace

int ZepDecodeOggFromMemToMem(const unsigned char* pSrc, DWORD nLength, WAVEFORMATEX** ppFormat,
                             unsigned char** ppPCM, DWORD* pnSize, DWORD nRateLimit,
                             DWORD nFlags) {
  if (!pSrc || !ppFormat || !ppPCM || !pnSize) return ZEPOGG_BAD_STREAM;
  ogg_sync_state oy;
  ogg_page og;
  ogg_sync_init(&oy);
  CPieceFeeder feeder(pSrc, nLength);
  OggOutput result;
  bool bDecoded = false;
  int nResult = ZEPOGG_OK;
  for (;;) {
    const DWORD nFed = feeder.Feed(oy);
    if (ogg_sync_pageout(&oy, &og) != 1) {
      // A full piece without a page is not Ogg; a short one is the end of the input.
      if (nFed == PIECE_SIZE || !bDecoded) nResult = ZEPOGG_BAD_STREAM;
      break;
    }
    OggOutput stream;
    nResult = DecodeStream(oy, og, feeder, nRateLimit, nFlags, stream);
    if (nResult != ZEPOGG_OK) {
      stream.Free();
      break;
    }
    // A further chained stream replaces the one before it.
    result.Free();
    result = stream;
    bDecoded = true;
  }
  ogg_sync_clear(&oy);
  if (nResult != ZEPOGG_OK) {
    result.Free();
    return nResult;
  }
  *ppFormat = result.pFormat;
  *ppPCM = result.pPCM;
  *pnSize = result.nSize;
  return ZEPOGG_OK;
}
