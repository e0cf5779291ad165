/*
 * Connects the game's sound options to the Ogg decoding library: the constructor marks the decoder
 * with the OGG type code and extension, and Decode passes the whole item to the library.
 */
#include "game/app/OggVorbisDecoder.h"

#include <cstring>

#include "game/app/GameOptions.h"
#include "lib/oggvorbis/ZepDecodeOggFromMemToMem.h"

CZepOggVorbisDecoderTrov32::CZepOggVorbisDecoderTrov32() {
  m_dwType = GAME_OGG_TYPE;
  strcpy(m_sExtension, ".OGG");
}

bool CZepOggVorbisDecoderTrov32::Decode(const unsigned char* pData, DWORD nSize, WAVEFORMATEX** ppFormat,
                                        unsigned char** ppSamples, DWORD* pnSampleSize) {
  // Both outputs are cleared before the argument check, so a rejected call still leaves them null.
  if (ppFormat) *ppFormat = nullptr;
  if (ppSamples) *ppSamples = nullptr;
  if (!pData || !nSize || !ppFormat || !ppSamples || !pnSampleSize) return false;
  // With the option off, the largest DWORD is passed as the limit, which no sample rate reaches.
  DWORD nRateLimit = g_bConvertSounds44to22 ? 44100u : 0xFFFFFFFFu;
  DWORD nFlags = g_bConvertSoundsTo8Bit ? ZEPOGG_8BIT : 0;
  return ZepDecodeOggFromMemToMem(pData, nSize, ppFormat, ppSamples, pnSampleSize, nRateLimit, nFlags) ==
         ZEPOGG_OK;
}
