// The game's Ogg Vorbis plug-in for the engine's sound manager: archive items
// of type "OGG" become PCM sounds.
#pragma once

#include "engine/core/SoundDecoderBase.h"

class CZepOggVorbisDecoderTrov32 : public CSoundDecoderBase {
 public:
  CZepOggVorbisDecoderTrov32();
  ~CZepOggVorbisDecoderTrov32() override {}

  // Decodes the whole item: 8-bit samples when g_bConvertSoundsTo8Bit is
  // set, else 16-bit; with g_bConvertSounds44to22 a stream of 44100 Hz or
  // more comes out at half its rate. On success the format and samples are
  // the caller's; on failure both stay null.
  bool Decode(const unsigned char* pData, DWORD nSize, WAVEFORMATEX** ppFormat, unsigned char** ppSamples,
              DWORD* pnSampleSize) override;
};

// The archive type code of Ogg Vorbis items.
#define GAME_OGG_TYPE 0x4F4747u
