// The plug-in interface for the one custom image format the engine loads
// (the game registers its image-script decoder through it).
#pragma once

#include "platform/WinTypes.h"

class CKitImage;
// The image the decoder fills (the image class of lib/image).
typedef CKitImage CZepImage;

class CDirectSurfCustomImageDecoderBase {
 public:
  CDirectSurfCustomImageDecoderBase() : m_nType(0) { m_sExtension[0] = 0; }
  virtual ~CDirectSurfCustomImageDecoderBase() {}

  // Fills the empty image from the data; true on success.
  virtual bool Decode(CKitImage& image, unsigned char* pData, unsigned int nSize) = 0;
  // The archive type code of the format.
  virtual DWORD GetType() const { return m_nType; }
  // The file extension with its dot, e.g. ".ZIM".
  virtual const char* GetExtension() const { return m_sExtension; }

 protected:
  DWORD m_nType;
  char m_sExtension[8];
};
