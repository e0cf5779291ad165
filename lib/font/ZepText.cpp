/*
 * Keeps a list of loaded fonts and lays out and draws multi-line UTF-8 text with them. Fonts come
 * from "font" entries of the info data or from LoadFont, read from the resource archive or from a
 * path, and are found by case-insensitive name, with a default for unknown names. Draw converts
 * the text to UTF-32, splits it at CR and LF, and wraps each line to the box width by words or by
 * characters. It then places the block by the alignment flags and draws a shadow and the text line
 * by line through CZepFont. Init must set the info and resource sources before fonts load from
 * them, and Term frees every font entry.
 */
#include "lib/font/ZepText.h"

#include <strings.h>

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRez.h"
#include "lib/std/ZepLog.h"

// Built by the default constructor, so it has no info, archive or fonts until Init is called on
// it.
CZepText g_ZepText;

namespace {

// Saturates 64-bit layout values into int, e.g. 3000000000 becomes INT_MAX, so far-off boxes
// cannot wrap around.
int ClampTextInt(long long v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return (int)v;
}

// Only CR and LF split lines; any other separator stays inside a line.
bool IsBreak(unsigned long c) { return c == '\r' || c == '\n'; }

}  // namespace

// ---------------------------------------------------------------------------
// Font entries and lines

CZepTextFont::CZepTextFont(CZepFont* font, const char* name, unsigned char* data, bool wrapOnChars)
    : m_pFont(font), m_sName(name ? name : ""), m_pData(data), m_bWrapOnChars(wrapOnChars) {}

CZepTextFont::~CZepTextFont() {
  delete m_pFont;  // the face first: it reads the file data
  delete[] m_pData;
}

// A malformed UTF-8 string yields an empty line rather than a null text, so m_pText is never null
// and always ends in a zero.
CZepText::CLine::CLine(const char* text) : m_pText(nullptr), m_nLength(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0) {
  int count = 0;
  m_pText = CZepFont::ConvertUTF8ToUTF32(text, &count);
  if (!m_pText) {
    m_pText = new unsigned long[1];
    m_pText[0] = 0;
  }
  m_nLength = CZepFont::strlenUTF32(m_pText);
}

// Copies the characters into storage the line owns, so callers may free the source (Draw deletes
// its UTF-32 buffer right after splitting). A negative length gives an empty line, and the copy
// always has one extra slot for the terminating zero.
CZepText::CLine::CLine(const unsigned long* text, int length)
    : m_pText(nullptr), m_nLength(length > 0 ? length : 0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0) {
  m_pText = new unsigned long[(size_t)m_nLength + 1];
  for (int i = 0; i < m_nLength; i++) m_pText[i] = text[i];
  m_pText[m_nLength] = 0;
}

// ---------------------------------------------------------------------------
// Lifecycle

CZepText::CZepText()
    : m_pInfo(nullptr),
      m_pRez(nullptr),
      m_pDefaultFont(nullptr),
      m_bInitialized(false),
      m_nLinesDrawn(0),
      m_bOverflow(false),
      m_pLog(nullptr) {}

// Delegates to the default constructor so every member is set before Init runs.
CZepText::CZepText(CZepInfo* info, CZepRez* rez, const char* systemFontFolder, bool loadFonts) : CZepText() {
  Init(info, rez, systemFontFolder, loadFonts);
}

CZepText::~CZepText() { Term(); }

// A second Init without Term returns false and changes nothing.
bool CZepText::Init(CZepInfo* info, CZepRez* rez, const char* systemFontFolder, bool loadFonts) {
  if (m_bInitialized) return false;
  m_pInfo = info;
  m_pRez = rez;
  m_pDefaultFont = nullptr;
  m_sSystemFolder.clear();
  if (systemFontFolder && systemFontFolder[0]) {
    m_sSystemFolder = systemFontFolder;
    char last = m_sSystemFolder.back();
    // A folder without a trailing separator gets a backslash, so "C:\Fonts" becomes "C:\Fonts\"
    // before file names are appended.
    if (last != '\\' && last != '/') m_sSystemFolder += '\\';
  }
  if (loadFonts) {
    // Default-marked fonts load first, so m_pDefaultFont is one of them if any loads; the second
    // pass only fills it when none did.
    LoadFontsFromInfoFile(true);
    LoadFontsFromInfoFile(false);
  }
  m_nLinesDrawn = 0;
  m_bInitialized = true;
  return true;
}

void CZepText::Term() {
  // Unlinks and deletes every entry, which deletes each face and its file data; Init may run again
  // afterwards.
  while (CZepBaseListElem* p = GetFirst()) {
    Delete(p);
    delete p;
  }
  m_pDefaultFont = nullptr;
  m_sSystemFolder.clear();
  m_nLinesDrawn = 0;
  m_bInitialized = false;
}

void CZepText::Log(const char* format, const char* arg) {
  // A null argument prints as an empty string; with no log nothing is written.
  if (m_pLog) m_pLog->printf(format, arg ? arg : "");
}

// ---------------------------------------------------------------------------
// Font registry

bool CZepText::LoadFontsFromInfoFile(bool defaultFonts) {
  if (m_pLog) m_pLog->printf("CZepText::LoadFontsFromInfoFile bLoadDefaultFonts = %i\n", defaultFonts ? 1 : 0);
  // Having no info data counts as success, but a missing "font" type or element list returns
  // false; failed loads still return true.
  if (!m_pInfo) return true;
  CZepInfoType* type = m_pInfo->GetType("font");
  if (!type || !type->GetElementList()) return false;
  for (CZepInfoElem* e = type->GetFirstElem(); e; e = e->Next()) {
    const char* name = e->GetVal("name", nullptr);
    const char* file = e->GetVal("file", nullptr);
    const int index = e->GetValInt("index", 0);
    const int gamma = e->GetValInt("gamma", 3000);
    const bool system = e->GetValBool("system", false);
    const bool isDefault = e->GetValBool("default", false);
    const bool wrap = e->GetValBool("wrap_on_chars", false);
    const char* altName = e->GetVal("altname", name);
    const char* altFile = e->GetVal("altfile", nullptr);
    const bool altSystem = e->GetValBool("altsystem", false);
    Log("CZepText::LoadFontsFromInfoFile attempting to load font file %s\n", name);
    // Entries without a file, or that belong to the other pass, are skipped.
    if (!file || isDefault != defaultFonts) continue;

    CZepTextFont* font = LoadFont(file, name, system, index, false, wrap, gamma);
    if (font) {
      // In the default pass every loaded entry replaces the default, so the last one loaded wins;
      // in the other pass isDefault is false and only an empty default is filled.
      if (isDefault || !m_pDefaultFont) m_pDefaultFont = font;
      continue;
    }
    Log("failed to load font %s\n", file);
    // Alternates are tried only in the non-default pass, and they load with gamma 3000 rather than
    // the entry's gamma.
    if (defaultFonts || !altFile) continue;
    CZepTextFont* alt = LoadFont(altFile, altName, altSystem, index, false, wrap, 3000);
    if (alt) {
      if (!m_pDefaultFont) m_pDefaultFont = alt;
    } else {
      Log("failed to alternate font %s\n", file);
    }
  }
  return true;
}

CZepTextFont* CZepText::LoadFont(const char* file, const char* name, bool system, int faceIndex, bool fromDisk,
                                 bool wrapOnChars, int gamma) {
  if (!file) return nullptr;
  // Without a system folder a system font is looked up by its plain path instead.
  if (m_sSystemFolder.empty()) system = false;
  std::string path = system ? m_sSystemFolder + file : std::string(file);

  CZepFont* font = new CZepFont;
  font->SetLog(m_pLog);
  BYTE* data = nullptr;
  bool ok;
  // Fonts come from a path when asked, when they are system fonts or when there is no archive.
  // Otherwise the archive's buffer becomes the face's memory, and the entry keeps it so it
  // outlives the face.
  if (fromDisk || system || !m_pRez) {
    ok = font->Load(path.c_str(), faceIndex, gamma);
  } else {
    int length = -1;
    ok = m_pRez->Get(path.c_str(), &data, &length, nullptr, nullptr) && data && length > 0 &&
         font->Load(data, length, faceIndex, gamma);
  }
  if (!ok) {
    delete font;
    delete[] data;
    return nullptr;
  }
  // Without a given name the entry is named from the face, e.g. family "Serif" and style "Bold"
  // give "Serif Bold"; an empty style adds nothing.
  std::string entryName;
  if (name) {
    entryName = name;
  } else {
    entryName = font->GetFamilyName();
    if (font->GetStyleName()[0]) entryName += std::string(" ") + font->GetStyleName();
  }
  CZepTextFont* entry = new CZepTextFont(font, entryName.c_str(), data, wrapOnChars);
  // Appended at the end, so with duplicate names GetFont keeps finding the earliest loaded entry.
  InsertLast(entry);
  return entry;
}

// Case-insensitive match in load order; a null name finds nothing.
CZepTextFont* CZepText::GetFont(const char* name) {
  if (!name) return nullptr;
  for (CZepTextFont* f = GetFirstFont(); f; f = f->Next())
    if (strcasecmp(f->GetName(), name) == 0) return f;
  return nullptr;
}

bool CZepText::FontDrawsChar(const char* name, unsigned long ch) {
  CZepTextFont* f = GetFont(name);
  // Unknown or null names fall back to the default font; with no default the answer is false.
  if (!f) f = m_pDefaultFont;
  return f && f->GetFont() && f->GetFont()->HasGlyph(ch);
}

bool CZepText::SetCustomCharHandler(CZepFontCustomCharHandler* handler, const char* fontName) {
  // With a name only that font changes, and an unknown name returns false. Without one every
  // loaded font gets the handler, or loses it when the handler is null.
  if (fontName) {
    CZepTextFont* f = GetFont(fontName);
    if (!f) return false;
    f->GetFont()->SetCustomCharHandler(handler);
    return true;
  }
  for (CZepTextFont* f = GetFirstFont(); f; f = f->Next()) f->GetFont()->SetCustomCharHandler(handler);
  return true;
}

CZepFontCustomCharHandler* CZepText::GetCustomCharHandler(const char* fontName) {
  // Without a name this reports the first loaded font's handler, which need not be the default
  // font's.
  CZepTextFont* f = fontName ? GetFont(fontName) : GetFirstFont();
  return f ? f->GetFont()->GetCustomCharHandler() : nullptr;
}

// ---------------------------------------------------------------------------
// Layout and drawing

bool CZepText::Draw(CKitImage* image, DDPORT* port, CDirectSurf* surf, const char* text, int& left, int& top,
                    int& right, int& bottom, const char* fontName, int charWidth64, int charHeight64,
                    unsigned long colour, unsigned char alpha, int shadowDx, int shadowDy, unsigned long shadowColour,
                    unsigned char shadowAlpha, int lineSpacing, unsigned flags, int charSpacing64) {
  // Fails for a null text or when both sizes are zero.
  if (!text || (charWidth64 == 0 && charHeight64 == 0)) return false;
  // The box is copied because with ZEPTEXT_EXTENT the four references are overwritten. A call that
  // fails after this leaves left and top at INT_MAX and right and bottom at INT_MIN.
  int bl = left, bt = top, br = right, bb = bottom;
  const bool extent = (flags & ZEPTEXT_EXTENT) != 0;
  if (extent) {
    left = top = INT_MAX;
    right = bottom = INT_MIN;
  }
  m_bOverflow = false;
  // An empty or unknown name uses the default font; with no default the call fails.
  CZepTextFont* entry = (fontName && fontName[0]) ? GetFont(fontName) : nullptr;
  if (!entry) entry = m_pDefaultFont;
  if (!entry) return false;
  CZepFont* font = entry->GetFont();

  // Corners given in either order are normalised, and the width is kept in 64 bits so a box from
  // INT_MIN to INT_MAX does not overflow.
  if (br < bl) Zep_SwapInt(bl, br);
  if (bb < bt) Zep_SwapInt(bt, bb);
  const long long boxWidth = (long long)br - bl;

  // Lines: a CR LF or LF CR pair is one break; the break stays at the start
  // of the line it opens.
  int count = 0;
  unsigned long* text32 = CZepFont::ConvertUTF8ToUTF32(text, &count);
  if (!text32) return false;
  const int n = count - 1;
  CZepBaseList lines;
  int nLines = 0;
  // Always builds at least one line. For "ab\r\ncd" the lines are "ab" and "\r\ncd", and "\n\n"
  // gives two lines "\n" because equal breaks are not paired. A trailing "a\n" gives "a" and "\n".
  for (int s = 0;;) {
    int j = s;
    if (j < n && IsBreak(text32[j])) {
      j++;
      if (j < n && IsBreak(text32[j]) && text32[j] != text32[j - 1]) j++;
    }
    while (j < n && !IsBreak(text32[j])) j++;
    lines.InsertLast(new CLine(text32 + s, j - s));
    nLines++;
    s = j;
    if (s >= n) break;
  }
  delete[] text32;

  // Wrapping.
  const bool textWrapOnChars = (flags & ZEPTEXT_WRAP_ON_CHARS) != 0;
  // Word wrapping unless the font entry or the flags ask for breaking between any characters.
  const bool wordMode = !entry->GetWrapOnChars() && !textWrapOnChars;
  const unsigned measureFlags = (flags & ZEPTEXT_FACE_BOX) ? 0 : ZEPFONT_FLAG_GLYPH_HORIZONTAL;
  for (CLine* line = static_cast<CLine*>(lines.GetFirst()); line; line = line->Next()) {
    // When the line does not fit and there is no handler, every prefix of
    // it is measured in one pass; with a handler, each candidate on its own.
    std::vector<int> pl, pt, pr, pb;
    std::unique_ptr<bool[]> pok;
    bool prefixes = false;
    auto measurePrefixes = [&]() {
      // Prefix bounds need a non-empty line and no handler; if GetPrefixBounds fails, prefixes
      // stays false and each candidate is measured on its own.
      if (line->m_nLength <= 0 || font->GetCustomCharHandler()) return;
      const size_t n = (size_t)line->m_nLength;
      pl.resize(n);
      pt.resize(n);
      pr.resize(n);
      pb.resize(n);
      pok.reset(new bool[n]);
      prefixes = font->GetPrefixBounds(line->m_pText, line->m_nLength, charWidth64, charHeight64, measureFlags,
                                       charSpacing64, pl.data(), pt.data(), pr.data(), pb.data(), pok.get());
    };
    auto measure = [&](int length, int& l, int& t, int& r, int& b) {
      if (prefixes && length > 0) {
        l = pl[(size_t)length - 1];
        t = pt[(size_t)length - 1];
        r = pr[(size_t)length - 1];
        b = pb[(size_t)length - 1];
        return pok[(size_t)length - 1];
      }
      // Temporarily ends the text at length by writing a zero and restores it. This relies on the
      // line holding length plus one entries, which CLine guarantees.
      unsigned long saved = line->m_pText[length];
      line->m_pText[length] = 0;
      bool ok = font->GetBoundingRect(line->m_pText, l, t, r, b, charWidth64, charHeight64, 0, 0, measureFlags,
                                      charSpacing64, nullptr, nullptr);
      line->m_pText[length] = saved;
      return ok;
    };
    auto fitsBox = [&](bool ok, int l, int r) {
      // A failed measurement or ZEPTEXT_NO_WRAP counts as fitting, so such lines are never broken.
      return !ok || (flags & ZEPTEXT_NO_WRAP) || (long long)r - l <= boxWidth;
    };
    int l = 0, t = 0, r = 0, b = 0;
    // The whole line's bounds are stored first and stay when it fits or cannot be broken.
    bool ok = measure(line->m_nLength, l, t, r, b);
    line->m_nLeft = l;
    line->m_nTop = t;
    line->m_nRight = r;
    line->m_nBottom = b;
    if (fitsBox(ok, l, r)) continue;
    measurePrefixes();
    int cut = line->m_nLength;
    bool fits = false;
    while (!fits) {
      int k = cut - 1;
      if (wordMode)
        while (k > 0 && line->m_pText[k] != ' ') k--;
      if (k <= 0) break;
      cut = k;
      ok = measure(cut, l, t, r, b);
      fits = fitsBox(ok, l, r);
    }
    if (!fits || cut <= 0 || cut >= line->m_nLength) continue;  // overhangs, unbroken
    line->m_nLeft = l;
    line->m_nTop = t;
    line->m_nRight = r;
    line->m_nBottom = b;
    int restStart = cut;
    // Spaces after a word cut are dropped, so "aa bb   cc" continues with "cc"; if only spaces
    // remain, no new line is added.
    if (wordMode)
      while (restStart < line->m_nLength && line->m_pText[restStart] == ' ') restStart++;
    if (restStart < line->m_nLength) {
      // The rest goes right after this line, so the outer loop reaches it next and may wrap it
      // again.
      lines.InsertAfter(line, new CLine(line->m_pText + restStart, line->m_nLength - restStart));
      nLines++;
    }
    // Truncated in place; the buffer keeps its size.
    line->m_pText[cut] = 0;
    line->m_nLength = cut;
  }
  // Counts lines after wrapping, and is set even if the measuring below fails.
  m_nLinesDrawn = nLines;

  // The font's line spacing is that of the size set by the measures above, so this must follow
  // them.
  const long long pitch = lineSpacing ? lineSpacing : font->GetLineSpacing() / 64;
  const long long fontHeight = font->GetHeight() / 64;

  CLine* first = static_cast<CLine*>(lines.GetFirst());
  CLine* last = static_cast<CLine*>(lines.GetLast());
  // First and last lines are measured again with glyph vertical extents unless ZEPTEXT_LINE_BOX,
  // to get the true top and bottom of the block.
  const unsigned edgeFlags = ((flags & ZEPTEXT_LINE_BOX) ? 0 : ZEPFONT_FLAG_GLYPH_VERTICAL) |
                             ((flags & ZEPTEXT_FACE_BOX) ? 0 : ZEPFONT_FLAG_GLYPH_HORIZONTAL);
  int fL, fT, fR, fB, lL, lT, lR, lB;
  bool ok = font->GetBoundingRect(first->m_pText, fL, fT, fR, fB, charWidth64, charHeight64, 0, 0, edgeFlags,
                                  charSpacing64, nullptr, nullptr);
  if (ok) {
    if (first == last) {
      lL = fL;
      lT = fT;
      lR = fR;
      lB = fB;
    } else {
      ok = font->GetBoundingRect(last->m_pText, lL, lT, lR, lB, charWidth64, charHeight64, 0, 0, edgeFlags,
                                 charSpacing64, nullptr, nullptr);
    }
  }
  if (ok) {
    // Block height from the first line's y to the last bottom, counting the shadow offset. With 3
    // lines, pitch 20, height 18, lB 5, last bottom 5 and shadowDy 2: 40 + 18 + 5 + 2 - 5 = 60.
    const long long H = pitch * nLines + fontHeight + lB + shadowDy - pitch - (long long)last->m_nBottom;
    long long y;
    // Top wins over bottom. Top puts the extent top at bt, bottom puts y + H at bb, and centring
    // splits the rest evenly. E.g. bt 0, bb 100, H 60 and equal tops gives y 20 and extent 20 to
    // 80.
    if (flags & ZEPTEXT_TOP) y = (long long)bt + first->m_nTop - fT;
    else if (flags & ZEPTEXT_BOTTOM) y = bb - H;
    else y = ((long long)bb + first->m_nTop - bt - H - fT) / 2 + bt;
    if (extent) {
      top = ClampTextInt(fT + y - first->m_nTop);
      bottom = ClampTextInt(H + y);
    }
    unsigned fontFlags = 0;
    if (flags & ZEPTEXT_HINTING) fontFlags |= ZEPFONT_FLAG_HINTING;
    if (flags & ZEPTEXT_SNAP_BOTTOM) fontFlags |= ZEPFONT_FLAG_SNAP_BOTTOM;
    if (flags & ZEPTEXT_SNAP_TOP) fontFlags |= ZEPFONT_FLAG_SNAP_TOP;
    if (!(flags & ZEPTEXT_FACE_BOX)) fontFlags |= ZEPFONT_FLAG_GLYPH_HORIZONTAL;
    if (flags & ZEPTEXT_NO_ANTI_ALIAS) fontFlags |= ZEPFONT_FLAG_NO_ANTI_ALIAS;
    // With no image, port or surface only layout, extent and overflow are computed.
    const bool target = image || port || surf;
    // Unclipped unless ZEPTEXT_CLIP, which clips to the normalised box.
    int cl = INT_MIN, ct = INT_MIN, cr = INT_MAX, cb = INT_MAX;
    if (flags & ZEPTEXT_CLIP) {
      cl = bl;
      ct = bt;
      cr = br;
      cb = bb;
    }
    long long minX = INT_MAX, maxX = INT_MIN;
    for (CLine* line = first; line; line = line->Next()) {
      // The width includes the shadow's x offset. Left wins over right, and centring with bl 0, br
      // 100 and w 30 gives x 35.
      const long long w = (long long)line->m_nRight + shadowDx - line->m_nLeft;
      long long x;
      if (flags & ZEPTEXT_LEFT) x = bl;
      else if (flags & ZEPTEXT_RIGHT) x = br - w;
      else x = ((long long)br - bl - w) / 2 + bl;
      if (x < minX) minX = x;
      if (x + w > maxX) maxX = x + w;
      // Only the right edge sets overflow, including lines too long to break or drawn with
      // ZEPTEXT_NO_WRAP.
      if (x + w > br) m_bOverflow = true;
      if (target) {
        // The shadow is drawn first so the text covers it.
        if (shadowDx || shadowDy)
          font->Draw(image, port, surf, line->m_pText, ClampTextInt(x + shadowDx), ClampTextInt(y + shadowDy),
                     charWidth64, charHeight64, shadowColour, shadowAlpha, fontFlags, charSpacing64, cl, ct, cr, cb);
        font->Draw(image, port, surf, line->m_pText, ClampTextInt(x), ClampTextInt(y), charWidth64, charHeight64,
                   colour, alpha, fontFlags, charSpacing64, cl, ct, cr, cb);
      }
      y += pitch;
    }
    if (extent) {
      left = ClampTextInt(minX);
      right = ClampTextInt(maxX);
    }
  }

  // Lines are freed whether or not measuring succeeded.
  while (CZepBaseListElem* p = lines.GetFirst()) {
    lines.Delete(p);
    delete p;
  }
  return ok;
}

bool CZepText::DrawByIDAny(CKitImage* image, DDPORT* port, CDirectSurf* surf, const char* id, int& left, int& top,
                           int& right, int& bottom, const char* fontName, int charWidth64, int charHeight64,
                           DWORD colour, int alpha, int shadowDx, int shadowDy, DWORD shadowColour, int shadowAlpha,
                           int lineSpacing, DWORD flags, int charSpacing64) {
  if (!m_pInfo || !id) return false;
  // The text is looked up in the info data by its id; an unknown id fails without touching the
  // box.
  const char* text = m_pInfo->GetVal("text", "id", id, "val", nullptr, true);
  if (!text) return false;
  // The int alphas are cut to unsigned char, so 256 becomes 0.
  return Draw(image, port, surf, text, left, top, right, bottom, fontName, charWidth64, charHeight64, colour,
              (unsigned char)alpha, shadowDx, shadowDy, shadowColour, (unsigned char)shadowAlpha, lineSpacing, flags,
              charSpacing64);
}

bool CZepText::DrawByID(CKitImage* image, const char* id, int& left, int& top, int& right, int& bottom,
                        const char* fontName, int charWidth64, int charHeight64, DWORD colour, int alpha,
                        int shadowDx, int shadowDy, DWORD shadowColour, int shadowAlpha, int lineSpacing,
                        DWORD flags, int charSpacing64) {
  // Image-only form; the port and surface stay null.
  return DrawByIDAny(image, nullptr, nullptr, id, left, top, right, bottom, fontName, charWidth64, charHeight64,
                     colour, alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
}

bool CZepText::DrawByID(CDirectSurf* surf, const char* id, int& left, int& top, int& right, int& bottom,
                        const char* fontName, int charWidth64, int charHeight64, DWORD colour, int alpha,
                        int shadowDx, int shadowDy, DWORD shadowColour, int shadowAlpha, int lineSpacing,
                        DWORD flags, int charSpacing64) {
  // Surface-only form of the lookup and draw.
  return DrawByIDAny(nullptr, nullptr, surf, id, left, top, right, bottom, fontName, charWidth64, charHeight64,
                     colour, alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
}

bool CZepText::DrawByID(DDPORT* port, const char* id, int& left, int& top, int& right, int& bottom,
                        const char* fontName, int charWidth64, int charHeight64, DWORD colour, int alpha,
                        int shadowDx, int shadowDy, DWORD shadowColour, int shadowAlpha, int lineSpacing,
                        DWORD flags, int charSpacing64) {
  // Port-only form of the lookup and draw.
  return DrawByIDAny(nullptr, port, nullptr, id, left, top, right, bottom, fontName, charWidth64, charHeight64,
                     colour, alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
}
