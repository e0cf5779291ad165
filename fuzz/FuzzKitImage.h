// Shared body of the image-decoder fuzz targets: decode arbitrary bytes in
// one format and touch every decoded byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kitimage/KitImage.h"

// Rows of exactly the announced size, so that a write past them shows.
class CFuzzKitRows : public IKitImageRowSink {
 public:
  bool Begin(DWORD nWidth, DWORD nHeight, bool) override {
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_aRows.assign(nHeight, std::vector<BYTE>(size_t(nWidth) * 4));
    return true;
  }
  BYTE* Row(DWORD nRow) override { return nRow < m_nHeight ? m_aRows[nRow].data() : nullptr; }
  void RowsDone(DWORD nFirst, DWORD nCount) override {
    for (DWORD r = nFirst; r < nFirst + nCount; r++) m_nSum += m_aRows.at(r)[size_t(m_nWidth) * 4 - 1];
  }
  unsigned m_nSum = 0;

 private:
  DWORD m_nWidth = 0, m_nHeight = 0;
  std::vector<std::vector<BYTE>> m_aRows;
};

inline int FuzzKitImageDecode(const uint8_t* data, size_t size, DWORD format) {
  if (size > 0xFFFFFFFFu) return 0;
  if (format == KITIMAGE_FORMAT_PNG || format == KITIMAGE_FORMAT_JPG) {
    CFuzzKitRows rows;
    CKitImage decoder;
    if (decoder.DecodeRgbaRows(data, (DWORD)size, format, true, &rows) && rows.m_nSum == 0xFFFFFFFFu) return 1;
  }
  CKitImage img(data, (DWORD)size, format);
  if (!img.IsValid()) return 0;
  unsigned sum = 0;
  for (DWORD y = 0; y < img.GetHeight(); ++y) {
    const BYTE* row = img.GetBits(y);
    for (DWORD i = 0; i < img.GetEffWidth(); ++i) sum += row[i];
  }
  if (img.AlphaIsValid()) sum += img.AlphaGet((long)img.GetWidth() - 1, (long)img.GetHeight() - 1);
  if (img.IncreaseBpp(24)) sum += img.GetPixelColor(0, 0, true).rgbRed;
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
