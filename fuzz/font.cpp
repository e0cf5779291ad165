// Feeds damaged font files and arbitrary texts (malformed UTF-8 included) to
// measuring, layout and drawing.
//
// Input: byte 0 flags, byte 1 size in pixels (1..64), bytes 2-4 an offset
// into DejaVu Sans Mono, byte 5 a patch length n, n patch bytes written over
// the font at that offset, and the rest the text. A font the patch breaks
// falls back to the pristine one, so the texts are always drawn.
//
// Each run costs what it draws: inputs above a small size are refused
// before any work, and the damaged font is read in place (patched and
// restored) instead of being copied whole every run.
#include <strings.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "lib/font/ZepFont.h"
#include "lib/font/ZepText.h"
#include "platform/kitimage/KitImage.h"
#include "lib/rez/ZepRez.h"
#include "platform/ddraw/DirectDrawSurface3.h"

namespace {

std::string ReadAll(const char* path) {
  std::string s;
  FILE* f = fopen(path, "rb");
  if (!f) return s;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

// Serves one font file under any name.
class CFontRez : public CZepRez {
 public:
  explicit CFontRez(const std::string& bytes) : m_sBytes(bytes) {}
  int Get(const char*, BYTE** data, int* length, char**, int*) override {
    if (!data || *data || !length) return 0;
    *data = new BYTE[m_sBytes.size()];
    memcpy(*data, m_sBytes.data(), m_sBytes.size());
    *length = (int)m_sBytes.size();
    return 1;
  }

 private:
  const std::string& m_sBytes;
};

// Texts longer than a few lines only repeat the work of shorter ones in a
// 48 x 24 box.
const size_t kMaxInput = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string s_sFont = ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  if (s_sFont.empty() || size < 6 || size > kMaxInput) return 0;
  const unsigned flags = data[0];
  const int px = 1 + data[1] % 64;
  const size_t offset = ((size_t)data[2] | ((size_t)data[3] << 8) | ((size_t)data[4] << 16)) % s_sFont.size();
  size_t n = data[5];
  if (n > size - 6) n = size - 6;
  // Patched in place and restored at the end: the file is large.
  // Exactly the font's size, so that a read past its end shows.
  static std::vector<unsigned char> s_aPatched(s_sFont.begin(), s_sFont.end());
  for (size_t i = 0; i < n && offset + i < s_aPatched.size(); i++) s_aPatched[offset + i] = data[6 + i];
  std::string text(reinterpret_cast<const char*>(data + 6 + n), size - 6 - n);
  text = std::string(text.c_str());  // the texts are zero-terminated

  // Through the registry: the pristine font (loaded once, with and without
  // wrapping at characters) and the damaged one.
  static CFontRez s_Pristine(s_sFont);
  static CZepText s_Text;
  if (!s_Text.GetFirstFont()) {
    s_Text.Init(nullptr, &s_Pristine, nullptr, false);
    s_Text.LoadFont("fonts/mono.ttf", "Mono", false, 0, false, false, 3000);
    s_Text.LoadFont("fonts/mono.ttf", "MonoChars", false, 0, false, true, 3000);
  }
  // The damaged font reads the patched bytes where they lie (the registry
  // entry owns no copy); FreeType is done with them before they are
  // restored.
  CZepText broken;
  broken.Init(nullptr, nullptr, nullptr, false);
  CZepTextFont* pDamaged = nullptr;
  {
    CZepFont* pFont = new CZepFont;
    if (pFont->Load(s_aPatched.data(), long(s_aPatched.size()), 0, 1000 + flags * 20)) {
      pDamaged = new CZepTextFont(pFont, "Broken", nullptr, false);
      broken.InsertLast(pDamaged);
    } else {
      delete pFont;
    }
  }

  CDirectSurf surf32, surf16;
  surf32.InitMemory(48, 24, 32);
  surf16.InitMemory(48, 24, 16);
  CKitImage image(48, 24, 24);
  std::vector<BYTE> portBits(48 * 24 * 4);
  DDPORT port = {portBits.data(), 48, 24, 48 * 4, 32};

  const unsigned textFlags = (flags * 0x101u) & 0x3FFFu;
  for (CZepText* pText : {&s_Text, &broken}) {
    if (pText == &broken && !pDamaged) break;
    const char* name = pText == &broken ? "Broken" : (flags & 0x80) ? "MonoChars" : "Mono";
    int l = 2, t = 2, r = 45, b = 21;
    pText->Draw((CDirectSurf*)nullptr, text.c_str(), l, t, r, b, name, 0, px * 64, 0xFFFFFF, 255, 1, 1, 0, 128, 0,
                textFlags | 0x40, (int)(flags & 7) - 3);
    l = 2, t = 2, r = 45, b = 21;
    pText->Draw(&surf32, text.c_str(), l, t, r, b, name, 0, px * 64, 0xFF8000, 200, 1, 1, 0x0000FF, 128, 0,
                textFlags, 0);
    l = 2, t = 2, r = 45, b = 21;
    pText->Draw(&surf16, text.c_str(), l, t, r, b, name, px * 48, px * 64, 0xFF8000, 255, 0, 0, 0, 0, 0, textFlags, 0);
    l = -5, t = -5, r = 60, b = 30;
    pText->Draw(&image, text.c_str(), l, t, r, b, name, 0, px * 64, 0x0080FF, 255, 0, 0, 0, 0, 3, textFlags, 0);
    l = 0, t = 0, r = 47, b = 23;
    pText->Draw(&port, text.c_str(), l, t, r, b, name, 0, px * 64, 0x123456, 255, 0, 0, 0, 0, 0, textFlags, 0);
  }
  if (pDamaged) {
    CZepFont* f = pDamaged->GetFont();
    int l, t, r, b;
    f->GetBoundingRect(text.c_str(), l, t, r, b, 0, px * 64, 0, 0, flags & 0x3F, 0);
    int w, rows, left, top, pitch;
    unsigned char* bits = nullptr;
    if (f->GetGlyphMask(text.empty() ? 'A' : (unsigned char)text[0], 0, px * 64, w, rows, left, top, pitch, bits,
                        flags))
      delete[] bits;
  }
  broken.Term();
  for (size_t i = 0; i < n && offset + i < s_aPatched.size(); i++) s_aPatched[offset + i] = (unsigned char)s_sFont[offset + i];
  return 0;
}
