// The plug-in interface of a sound decoder: it turns archive items of one
// type (for instance Ogg Vorbis) into PCM that the sound manager plays.
#pragma once

#include "platform/dsound/DSoundTypes.h"

class CSoundDecoderBase {
 public:
  CSoundDecoderBase() : m_dwType(0) { m_sExtension[0] = 0; }
  virtual ~CSoundDecoderBase() {}

  // Turns the item's bytes into PCM; true on success. The decoder then hands
  // over a format record made with new WAVEFORMATEX and a sample block made
  // with new unsigned char[], which the caller deletes once the buffer has
  // been made. On failure it leaves both outputs null.
  virtual bool Decode(const unsigned char* pData, DWORD nSize, WAVEFORMATEX** ppFormat,
                      unsigned char** ppSamples, DWORD* pnSampleSize) = 0;

  // The archive type code of the items it decodes ("OGG" is 0x4F4747).
  DWORD GetType() const { return m_dwType; }
  // The file extension with its dot (".OGG"); the sound manager does not read it.
  const char* GetExtension() const { return m_sExtension; }

 protected:
  DWORD m_dwType;
  char m_sExtension[8];
};
