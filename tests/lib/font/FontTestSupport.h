// Shared pieces of the font tests: the DejaVu files, an archive of fonts made
// in the test, memory surfaces and their coverage, and a handler that records
// the lines the layout draws.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/font/ZepFont.h"
#include "lib/font/ZepText.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRezWrapRezMgr.h"
#include "lib/std/ZepLog.h"
#include "tests/support/TestEnv.h"
#include "tools/rezwriter/RezWriter.h"

namespace fonttest {

inline std::string DejaVu(const char* file) { return std::string("/usr/share/fonts/truetype/dejavu/") + file; }
inline const std::string kSans = DejaVu("DejaVuSans.ttf");
inline const std::string kSansBold = DejaVu("DejaVuSans-Bold.ttf");
inline const std::string kMono = DejaVu("DejaVuSansMono.ttf");
inline const std::string kSerif = DejaVu("DejaVuSerif.ttf");

inline std::string ReadFont(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(gwtest::ReadFile(path, bytes)) << "missing font file " << path << " (scripts/setup installs it)";
  return bytes;
}

// The archive (folder FONTS): PRIMARY.TTF DejaVu Sans, ARIAL.TTF DejaVu Sans
// Bold, MONO.TTF DejaVu Sans Mono, COMIC.TTF DejaVu Serif, BROKEN.TTF bytes
// that are no font.
class FontArchive {
 public:
  FontArchive() {
    CRezWriter writer;
    const DWORD ttf = CRezMgr::StrToType("TTF");
    writer.AddItem("FONTS", "PRIMARY", ttf, ReadFont(kSans));
    writer.AddItem("FONTS", "ARIAL", ttf, ReadFont(kSansBold));
    writer.AddItem("FONTS", "MONO", ttf, ReadFont(kMono));
    writer.AddItem("FONTS", "COMIC", ttf, ReadFont(kSerif));
    writer.AddItem("FONTS", "BROKEN", ttf, "this is not a font file at all");
    writer.WriteToMemory(m_aBytes);
    m_Mgr.OpenFromMemory(m_aBytes.data(), (DWORD)m_aBytes.size());
    m_Rez.Init(&m_Mgr);
  }
  CZepRez* Rez() { return &m_Rez; }

 private:
  std::vector<BYTE> m_aBytes;
  CRezMgr m_Mgr;
  CZepRezWrapRezMgr m_Rez;
};

// An information store from text.
inline void LoadInfo(CZepInfo& info, const std::string& text) { info.LoadFromBuf(text.c_str(), (int)text.size()); }

// The game's font declarations, the way the content pack writes them.
inline const char* kGameFonts =
    "[font]\nname=Primary\nfile=fonts/primary.ttf\ndefault=true\n"
    "[font]\nname=Arial\nfile=fonts/arial.ttf\n"
    "[font]\nname=Mono\nfile=fonts/mono.ttf\n"
    "[font]\nname=Comic Sans MS\nfile=fonts/comic.ttf\n";

// A memory surface, cleared to 0.
inline void MakeSurface(CDirectSurf& surf, int w, int h, int depth) { ASSERT_TRUE(surf.InitMemory(w, h, depth)); }

inline BYTE* PixelAt(CDirectSurf& surf, int x, int y) {
  BYTE* p = surf.LockBytes(nullptr);
  surf.Unlock();
  return p + surf.GetIndex(x, y);
}

// Bounds of the pixels that differ from 'blank' (32-bit surface; rgb only).
struct Bounds {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
  bool Empty() const { return count == 0; }
  void Add(int x, int y) {
    if (x < left) left = x;
    if (y < top) top = y;
    if (x > right) right = x;
    if (y > bottom) bottom = y;
    count++;
  }
};

template <class Pred>
Bounds Scan(CDirectSurf& surf, Pred touched) {
  Bounds b;
  BYTE* bits = surf.LockBytes(nullptr);
  for (int y = 0; y < surf.GetHeight(); y++)
    for (int x = 0; x < surf.GetWidth(); x++)
      if (touched(bits + surf.GetIndex(x, y))) b.Add(x, y);
  surf.Unlock();
  return b;
}

inline Bounds Coverage32(CDirectSurf& surf) {
  return Scan(surf, [](const BYTE* p) { return p[0] || p[1] || p[2]; });
}

// Records the text of every line the font draws (the first character's
// call of each pass) as UTF-8-free code points.
class LineRecorder : public CZepFontCustomCharHandler {
 public:
  bool Draw(unsigned long&, int& index, int&, int&) override {
    if (index == 0) {
      std::u32string s;
      for (int i = 0; i < m_nLength; i++) s += (char32_t)m_pText[i];
      m_aLines.push_back(s);
    }
    return false;
  }
  // The lines with their control characters removed.
  std::vector<std::string> Visible() const {
    std::vector<std::string> out;
    for (const auto& s : m_aLines) {
      std::string v;
      for (char32_t c : s)
        if (c >= 32) v += (char)c;
      out.push_back(v);
    }
    return out;
  }
  std::vector<std::u32string> m_aLines;
};

}  // namespace fonttest
