/*
 * Writes the pixel's colour byte at its position into the back page when one is given, then into
 * the work page.
 */
#include "engine/core/Pixel.h"

#include "engine/core/Page.h"

BOOL CPixel::Draw(CPage* pWork, CVirtPage* pBack) {
  if (pBack) pBack->SetPixel(m_nX, m_nY, m_byColor);
  CVirtPage* pWorkPage = dynamic_cast<CVirtPage*>(pWork);
  if (!pWorkPage) return 0;
  pWorkPage->SetPixel(m_nX, m_nY, m_byColor);
  return 1;
}
