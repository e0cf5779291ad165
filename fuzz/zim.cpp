// Runs arbitrary bytes as a Zim script over a small in-memory archive of
// images (TGA, written here) and a text object that answers every call.
// Digit runs of 4 to 9 characters are cut to 3, so that scripts cannot ask
// for canvases large enough to make one run take seconds; longer runs stay,
// to reach the out-of-range numbers.
#include <strings.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib/image/ZimDependancyInformation.h"
#include "lib/image/ZimProcessor.h"
#include "lib/image/ZimText.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRez.h"
#include "platform/kitimage/KitImage.h"

namespace {

// Builds an uncompressed true-colour TGA: an 18-byte header with type 2, width and height
// little-endian at bytes 12 to 15, depth 24 or 32 and a top-left origin (with 8 alpha bits for
// 32), then patterned pixels; Tga(4, 3, false) is 18 + 12 * 3 = 54 bytes.
std::string Tga(int w, int h, bool bAlpha) {
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = (char)w;
  s[13] = (char)(w >> 8);
  s[14] = (char)h;
  s[15] = (char)(h >> 8);
  s[16] = bAlpha ? 32 : 24;
  s[17] = bAlpha ? 0x28 : 0x20;
  for (int i = 0; i < w * h; i++) {
    s += (char)(i * 7);
    s += (char)(i * 13);
    s += (char)(i * 29);
    if (bAlpha) s += (char)(i * 31);
  }
  return s;
}

// An archive of six named items, looked up case-insensitively, for the script to load pictures
// from.
class CFuzzRez : public CZepRez {
 public:
  CFuzzRez() {
    m_aItems.push_back({"A.TGA", Tga(4, 3, false)});
    m_aItems.push_back({"M.TGA", Tga(4, 3, true)});
    m_aItems.push_back({"S.TGA", Tga(2, 2, true)});
    m_aItems.push_back({"W.TGA", Tga(40, 1, false)});
    m_aItems.push_back({"X.PCX", std::string(40, '\x0a')});
    // This item holds plain text, so a load by its name hands the PNG decoder bytes that are no
    // picture.
    m_aItems.push_back({"B.PNG", "not an image"});
  }
  // Copies the matched name into the caller's buffer when one with room is given, then either
  // copies the bytes into a given data buffer or only reports the size; returns 1 on a match, 0
  // otherwise.
  int Get(const char* name, BYTE** data, int* length, char** foundName, int* foundNameSize) override {
    for (const auto& item : m_aItems) {
      if (strcasecmp(item.first.c_str(), name) != 0) continue;
      const std::string& bytes = item.second;
      if (foundName && *foundName && foundNameSize && *foundNameSize > 0) {
        strncpy(*foundName, item.first.c_str(), (size_t)*foundNameSize - 1);
        (*foundName)[*foundNameSize - 1] = 0;
      }
      if (data && *data && length) {
        // A negative or too large length takes the whole item: with *length 10 on the 54-byte
        // A.TGA, 10 bytes are copied; with -1, all 54.
        int n = *length < 0 || *length > (int)bytes.size() ? (int)bytes.size() : *length;
        memcpy(*data, bytes.data(), (size_t)n);
        *length = n;
      } else if (length) {
        *length = (int)bytes.size();
      }
      return 1;
    }
    return 0;
  }

 private:
  std::vector<std::pair<std::string, std::string>> m_aItems;
};

// Text entries with edge values (a negative font step, a negative minimum font size, an image
// offset, INT_MAX as an absolute minimum) for the script's text drawing to meet.
const char kInfo[] =
    "[text]\nid=T\nval=x\nscale_font_to_fit_rect_enabled=true\nscale_font_to_fit_rect_increment=-5\n"
    "[text]\nid=I\nimage=M.TGA\nhoriz_center=RIGHT\nimage_adj_y=-2\n"
    "[text]\nid=J\nimage=A.TGA\nxmin_abs=2147483647\nxmin_rel=5\n"
    "[text_defaults]\nscale_font_to_fit_rect_min_font_size=-64\n";

class CFuzzText : public IZimText {
 public:
  CFuzzText() { m_Info.LoadFromBuf(kInfo, (int)strlen(kInfo)); }
  CZepInfo* GetZepInfo() override { return &m_Info; }
  bool DrawByID(CKitImage*, const char*, int&, int&, int&, int&, const char*, int, int, DWORD, int, int, int, DWORD,
                int, int, DWORD, int) override {
    return true;
  }
  // Surface drawing reports a layout of -1000..1000 each way and fails every seventh call (the
  // 7th, 14th, ...), so both outcomes are reached.
  bool DrawByID(CDirectSurf*, const char*, int& l, int& t, int& r, int& b, const char*, int, int, DWORD, int, int,
                int, DWORD, int, int, DWORD, int) override {
    l = t = -1000;
    r = b = 1000;
    return ++m_nLayouts % 7 != 0;
  }

 private:
  CZepInfo m_Info;
  int m_nLayouts = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string sText;
  sText.reserve(size);
  // Digit runs of 4 to 9 keep their first 3 digits and all others stay whole: "12345x" becomes
  // "123x", while "1234567890" stays.
  for (size_t i = 0; i < size;) {
    size_t n = 0;
    while (i + n < size && isdigit(data[i + n])) n++;
    if (n == 0) {
      sText += (char)data[i++];
      continue;
    }
    sText.append(reinterpret_cast<const char*>(data + i), (n >= 4 && n <= 9) ? 3 : n);
    i += n;
  }

  // Built once and shared by all runs, as neither changes between runs except the layout count.
  static CFuzzRez rez;
  static CFuzzText text;
  for (int i = 0; i < 2; i++) {
    // The second pass runs the same script with PNG alpha masks on.
    g_bUsePNGAlphaMasksInZims = i == 1;
    CKitImage image;
    CZimDependancyInformation deps;
    CreateImageFromZimData(&rez, sText.data(), (int)sText.size(), image, 8, 24, &text, &deps);
    // Walks the dependency list to its end; the body is empty because only the walk is exercised.
    for (const char* p = deps.GetFirstImage(); p; p = deps.GetNextImage()) {
    }
  }
  return 0;
}
