/*
 * Registers Zim scripts as an engine image format and decodes one by running the whole script
 * through CreateImageFromZimData, without collecting dependencies.
 */
#include "lib/image/ZepZimDecoder.h"

#include <climits>
#include <cstring>

#include "lib/image/ZimProcessor.h"
#include "platform/kitimage/KitImage.h"

CZepZimDirectSurfCustomImageDecoder::CZepZimDirectSurfCustomImageDecoder(CZepRez* pRez, IZimText* pText)
    : m_pRez(pRez), m_pText(pText) {
  m_nType = ((DWORD)'Z' << 16) | ((DWORD)'I' << 8) | (DWORD)'M';
  strcpy(m_sExtension, ".ZIM");
}

bool CZepZimDirectSurfCustomImageDecoder::Decode(CKitImage& image, unsigned char* pData, unsigned int nSize) {
  // The interpreter takes an int length, so larger buffers are refused.
  if (!pData || nSize == 0 || nSize > (unsigned int)INT_MAX) return false;
  return CreateImageFromZimData(m_pRez, reinterpret_cast<const char*>(pData), (int)nSize, image, 8, 24, m_pText,
                                nullptr) >= 0;
}
