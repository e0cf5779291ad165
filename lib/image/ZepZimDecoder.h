// The engine's custom image format: Zim scripts (archive type "ZIM",
// extension ".ZIM"). Registered once through CImageMgr::AddCustomImageFormat;
// the engine then loads a ".ZIM" item wherever it loads an image.
#pragma once

#include "engine/core/CustomImageDecoder.h"

class CZepRez;
class IZimText;

class CZepZimDirectSurfCustomImageDecoder : public CDirectSurfCustomImageDecoderBase {
 public:
  // pRez serves the images the scripts name, pText their text commands;
  // either may be set later.
  explicit CZepZimDirectSurfCustomImageDecoder(CZepRez* pRez = nullptr, IZimText* pText = nullptr);

  void SetRez(CZepRez* pRez) { m_pRez = pRez; }
  void SetText(IZimText* pText) { m_pText = pText; }

  // Runs the script into the image at 24 bits per pixel; true when the
  // script's result is not negative.
  bool Decode(CKitImage& image, unsigned char* pData, unsigned int nSize) override;

 private:
  CZepRez* m_pRez;
  IZimText* m_pText;
};
