// Decodes a whole Ogg Vorbis file held in memory into one block of
// interleaved PCM and a wave format record that describes it.
//
// The size of the output comes from the "ORIGSIZE" comment of the stream
// (the PCM size in bytes at the stream's rate and 16 bits per sample); the
// decoded data is cut or padded with silence to it.
#pragma once

#include "platform/dsound/DSoundTypes.h"

enum {
  ZEPOGG_OK = 0,
  ZEPOGG_BAD_STREAM = 1,  // not Ogg Vorbis, damaged, or nothing decoded
  ZEPOGG_NO_SIZE = 4,     // "ORIGSIZE" missing, 0 or out of bounds, or out of memory
};

// Largest "ORIGSIZE" accepted (256 MB, about 25 minutes of 44.1 kHz stereo).
enum : DWORD { ZEPOGG_MAX_ORIGSIZE = 256u * 1024u * 1024u };

// Flags: bit 0 asks for 8-bit unsigned samples (silence 127).
enum { ZEPOGG_8BIT = 1 };

// nRateLimit: when not 0xFFFFFFFF and the stream's rate is at least this,
// the output is at half the rate. On success (ZEPOGG_OK) *ppFormat and *ppPCM
// are new allocations owned by the caller (free with delete and delete[]);
// on failure the outputs are left untouched. A chained file gives the last
// stream's data.
int ZepDecodeOggFromMemToMem(const unsigned char* pSrc, DWORD nLength, WAVEFORMATEX** ppFormat,
                             unsigned char** ppPCM, DWORD* pnSize, DWORD nRateLimit,
                             DWORD nFlags);
