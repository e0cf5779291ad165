// Shared pieces of the Zim script tests: an archive of small images made in
// the test, a runner that keeps the canvas, and a recording text object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "lib/image/ZimDependancyInformation.h"
#include "lib/image/ZimProcessor.h"
#include "lib/image/ZimText.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRezWrapRezMgr.h"
#include "platform/kitimage/KitImage.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tools/rezwriter/RezWriter.h"

namespace zimtest {

// Colour of pixel (x, y) of the test picture A (4 x 3), top row first.
inline KITRGBQUAD ColorA(int x, int y) { return KitRGB((BYTE)(10 + x * 40), (BYTE)(20 + y * 50), 7); }

inline std::string Str(const imgtest::Bytes& b) { return std::string(b.begin(), b.end()); }

// RGB pixels, top row first, from a colour function.
template <class F>
imgtest::Bytes Rgb(int w, int h, F color) {
  imgtest::Bytes px;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      KITRGBQUAD c = color(x, y);
      px.insert(px.end(), {c.rgbRed, c.rgbGreen, c.rgbBlue});
    }
  return px;
}

// Restores the alpha switch of the scripts after a test.
class ScopedAlphaMasks {
 public:
  explicit ScopedAlphaMasks(bool bOn) : m_bOld(g_bUsePNGAlphaMasksInZims) { g_bUsePNGAlphaMasksInZims = bOn; }
  ~ScopedAlphaMasks() { g_bUsePNGAlphaMasksInZims = m_bOld; }

 private:
  bool m_bOld;
};

// The archive (folder IMAGES):
//   A.PNG     4 x 3 picture, ColorA
//   KEY.PNG   3 x 1: red, magenta, blue
//   MASK.PNG  4 x 3 grey with alpha 255, 0, 128, 255 by column
//   SMALL.PNG 2 x 2 with alpha
//   BIG.PNG   200 x 150 noise, more than 64 KB encoded
//   PIC.PCX   a name the image class has no decoder for
//   BAD.PNG   not an image
class ZimArchive {
 public:
  ZimArchive() {
    CRezWriter writer;
    const DWORD png = CRezMgr::StrToType("PNG");
    writer.AddItem("IMAGES", "A", png, Str(imgtest::EncodePng(4, 3, PNG_COLOR_TYPE_RGB, 8, Rgb(4, 3, ColorA))));
    writer.AddItem("IMAGES", "KEY", png,
                   Str(imgtest::EncodePng(3, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 255, 0, 255, 0, 0, 255})));
    imgtest::Bytes mask;
    const BYTE aAlpha[4] = {255, 0, 128, 255};
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 4; x++) mask.insert(mask.end(), {200, 200, 200, aAlpha[x]});
    writer.AddItem("IMAGES", "MASK", png, Str(imgtest::EncodePng(4, 3, PNG_COLOR_TYPE_RGBA, 8, mask)));
    writer.AddItem("IMAGES", "SMALL", png,
                   Str(imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGBA, 8, imgtest::Bytes(16, 99))));
    uint32_t seed = 12345;
    imgtest::Bytes noise;
    for (int i = 0; i < 200 * 150 * 3; i++) {
      seed = seed * 1103515245u + 12345u;
      noise.push_back((BYTE)(seed >> 16));
    }
    m_sBig = Str(imgtest::EncodePng(200, 150, PNG_COLOR_TYPE_RGB, 8, noise));
    writer.AddItem("IMAGES", "BIG", png, m_sBig);
    writer.AddItem("IMAGES", "PIC", CRezMgr::StrToType("PCX"), std::string(128, '\x0a'));
    writer.AddItem("IMAGES", "BAD", png, "not an image at all");
    writer.WriteToMemory(m_aBytes);
    m_Mgr.OpenFromMemory(m_aBytes.data(), (DWORD)m_aBytes.size());
    m_Rez.Init(&m_Mgr);
  }
  CZepRez* Rez() { return &m_Rez; }
  size_t BigSize() const { return m_sBig.size(); }

 private:
  std::vector<BYTE> m_aBytes;
  std::string m_sBig;
  CRezMgr m_Mgr;
  CZepRezWrapRezMgr m_Rez;
};

// One DrawByID call as the text object saw it.
struct TextCall {
  bool bLayout;  // surface form without a surface
  std::string sID, sFont;
  int l, t, r, b;
  int nSizeX, nSizeY;
  DWORD nColor;
  int nOpacity, nShadowX, nShadowY;
  DWORD nShadowColor;
  int nShadowOpacity, nLineSpacing;
  DWORD nFlags;
  int nSpacingAdj;
};

// Records every call; layouts answer a fixed extent, draws answer m_bResult.
class RecordingText : public IZimText {
 public:
  explicit RecordingText(const char* sInfo = "") {
    m_Info.LoadFromBuf(sInfo, (int)strlen(sInfo));
    m_aExtent[0] = m_aExtent[1] = m_aExtent[2] = m_aExtent[3] = 0;
  }
  CZepInfo* GetZepInfo() override { return &m_Info; }
  bool DrawByID(CKitImage*, const char* sID, int& l, int& t, int& r, int& b, const char* sFont, int sx, int sy,
                DWORD color, int opacity, int shx, int shy, DWORD shColor, int shOpacity, int lineSpacing,
                DWORD flags, int spacingAdj) override {
    m_aCalls.push_back({false, sID, sFont, l, t, r, b, sx, sy, color, opacity, shx, shy, shColor, shOpacity,
                        lineSpacing, flags, spacingAdj});
    return m_bResult;
  }
  bool DrawByID(CDirectSurf*, const char* sID, int& l, int& t, int& r, int& b, const char* sFont, int sx, int sy,
                DWORD color, int opacity, int shx, int shy, DWORD shColor, int shOpacity, int lineSpacing,
                DWORD flags, int spacingAdj) override {
    m_aCalls.push_back({true, sID, sFont, l, t, r, b, sx, sy, color, opacity, shx, shy, shColor, shOpacity,
                        lineSpacing, flags, spacingAdj});
    l = m_aExtent[0];
    t = m_aExtent[1];
    r = m_aExtent[2];
    b = m_aExtent[3];
    return true;
  }
  void SetExtent(int l, int t, int r, int b) {
    m_aExtent[0] = l;
    m_aExtent[1] = t;
    m_aExtent[2] = r;
    m_aExtent[3] = b;
  }

  CZepInfo m_Info;
  std::vector<TextCall> m_aCalls;
  bool m_bResult = true;
  int m_aExtent[4];
};

// Runs scripts against the archive and keeps the canvas and the record.
class ZimRunner {
 public:
  int Run(const std::string& sScript, IZimText* pText = nullptr) {
    return CreateImageFromZimData(m_Archive.Rez(), sScript.data(), (int)sScript.size(), m_Image, 8, 24, pText,
                                  &m_Deps);
  }
  // Pixel (x, y) in script coordinates (top row 0).
  KITRGBQUAD Px(int x, int y) const {
    return m_Image.GetPixelColor(x, (long)m_Image.GetHeight() - 1 - y, false);
  }
  BYTE Alpha(int x, int y) const { return m_Image.AlphaGet(x, (long)m_Image.GetHeight() - 1 - y); }
  std::vector<std::string> Images() {
    std::vector<std::string> out;
    for (const char* p = m_Deps.GetFirstImage(); p; p = m_Deps.GetNextImage()) out.push_back(p);
    return out;
  }
  std::vector<std::string> TextIDs() {
    std::vector<std::string> out;
    for (const char* p = m_Deps.GetFirstTextID(); p; p = m_Deps.GetNextTextID()) out.push_back(p);
    return out;
  }

  ZimArchive m_Archive;
  CKitImage m_Image;
  CZimDependancyInformation m_Deps;
};

inline ::testing::AssertionResult SameColor(KITRGBQUAD a, KITRGBQUAD b) {
  if (a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(a.rgbRed) << "," << int(a.rgbGreen) << "," << int(a.rgbBlue)
                                       << ") != (" << int(b.rgbRed) << "," << int(b.rgbGreen) << ","
                                       << int(b.rgbBlue) << ")";
}

}  // namespace zimtest
