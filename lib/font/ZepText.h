// CZepText: the program's text object. A registry of named fonts declared in
// the information files (elements of type "font"), and the layout that breaks
// UTF-8 text into lines, wraps them to a box, aligns them and draws each line
// with an optional drop shadow through CZepFont. It also serves the Zim
// scripts' text commands (IZimText).
//
// Font files are read through the resource interface (the archives), or from
// disk for "system" fonts and when there is no resource interface.
#pragma once

#include <string>

#include "lib/font/ZepFont.h"
#include "lib/image/ZimText.h"
#include "lib/std/ZepBaseList.h"
#include "platform/WinTypes.h"

class CZepInfo;
class CZepRez;
class CZepLog;
struct DDPORT;

// Text flags of CZepText::Draw.
enum {
  ZEPTEXT_TOP = 0x1,
  ZEPTEXT_BOTTOM = 0x2,
  ZEPTEXT_LEFT = 0x4,
  ZEPTEXT_RIGHT = 0x8,
  ZEPTEXT_NO_WRAP = 0x10,
  ZEPTEXT_WRAP_ON_CHARS = 0x20,
  ZEPTEXT_EXTENT = 0x40,
  ZEPTEXT_HINTING = 0x80,
  ZEPTEXT_SNAP_BOTTOM = 0x100,
  ZEPTEXT_SNAP_TOP = 0x200,
  ZEPTEXT_LINE_BOX = 0x400,
  ZEPTEXT_CLIP = 0x800,
  ZEPTEXT_FACE_BOX = 0x1000,
  ZEPTEXT_NO_ANTI_ALIAS = 0x2000
};

// A text style as the game passes it around (68 bytes, copied whole).
struct ZepFontInfo_struct {
  char name[32];
  int nCharWidth64;  // 0 takes the height
  int nCharHeight64;
  unsigned int dwColor;  // 0x00RRGGBB for surfaces
  unsigned int dwAlpha;  // low byte used
  int nShadowDx;
  int nShadowDy;
  unsigned int dwShadowColor;
  unsigned int dwShadowAlpha;
  unsigned int nFlags;
};

static_assert(sizeof(ZepFontInfo_struct) == 68, "a font-info record is copied as 68 bytes");

class CZepTextFont : public CZepBaseListElem {
 public:
  CZepTextFont(CZepFont* font, const char* name, unsigned char* data, bool wrapOnChars);
  ~CZepTextFont() override;
  CZepTextFont(const CZepTextFont&) = delete;
  CZepTextFont& operator=(const CZepTextFont&) = delete;

  CZepTextFont* Next() const { return static_cast<CZepTextFont*>(CZepBaseListElem::Next()); }
  const char* GetName() const { return m_sName.c_str(); }
  CZepFont* GetFont() const { return m_pFont; }
  bool GetWrapOnChars() const { return m_bWrapOnChars; }

 private:
  CZepFont* m_pFont;
  std::string m_sName;
  unsigned char* m_pData;  // the font file, kept while the face lives
  bool m_bWrapOnChars;
};

class CZepText : public CZepBaseList, public IZimText {
 public:
  // One laid-out line.
  class CLine : public CZepBaseListElem {
   public:
    explicit CLine(const char* text);
    CLine(const unsigned long* text, int length);
    ~CLine() override { delete[] m_pText; }
    CLine(const CLine&) = delete;
    CLine& operator=(const CLine&) = delete;
    CLine* Next() const { return static_cast<CLine*>(CZepBaseListElem::Next()); }

    unsigned long* m_pText;  // never null
    int m_nLength;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
  };

  CZepText();
  CZepText(CZepInfo* info, CZepRez* rez, const char* systemFontFolder, bool loadFonts);
  ~CZepText() override;
  CZepText(const CZepText&) = delete;
  CZepText& operator=(const CZepText&) = delete;

  bool Init(CZepInfo* info, CZepRez* rez, const char* systemFontFolder, bool loadFonts);
  void Term();
  bool IsInitialized() const { return m_bInitialized; }

  bool LoadFontsFromInfoFile(bool defaultFonts);
  CZepTextFont* LoadFont(const char* file, const char* name, bool system, int faceIndex, bool fromDisk,
                         bool wrapOnChars, int gamma);
  CZepTextFont* GetFont(const char* name);
  // Whether the font of that name (the default font for a name no font
  // has) has a picture for the character.
  bool FontDrawsChar(const char* name, unsigned long ch);
  CZepTextFont* GetFirstFont() const { return static_cast<CZepTextFont*>(GetFirst()); }
  CZepTextFont* GetDefaultFont() const { return m_pDefaultFont; }
  const char* GetSystemFontFolder() const { return m_sSystemFolder.empty() ? nullptr : m_sSystemFolder.c_str(); }

  bool SetCustomCharHandler(CZepFontCustomCharHandler* handler, const char* fontName);
  CZepFontCustomCharHandler* GetCustomCharHandler(const char* fontName);

  // Lays the text out in the box and draws it into the one target given
  // (none: layout only). Colours 0x00RRGGBB for surfaces and ports,
  // 0x00BBGGRR for images. With ZEPTEXT_EXTENT the box arguments receive
  // the extent of the laid-out text.
  bool Draw(CKitImage* image, DDPORT* port, CDirectSurf* surf, const char* text, int& left, int& top, int& right,
            int& bottom, const char* fontName, int charWidth64, int charHeight64, unsigned long colour,
            unsigned char alpha, int shadowDx, int shadowDy, unsigned long shadowColour, unsigned char shadowAlpha,
            int lineSpacing, unsigned flags, int charSpacing64);
  bool Draw(CDirectSurf* surf, const char* text, int& left, int& top, int& right, int& bottom, const char* fontName,
            int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx, int shadowDy,
            unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
            int charSpacing64) {
    return Draw(nullptr, nullptr, surf, text, left, top, right, bottom, fontName, charWidth64, charHeight64, colour,
                alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
  }
  bool Draw(CKitImage* image, const char* text, int& left, int& top, int& right, int& bottom, const char* fontName,
            int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx, int shadowDy,
            unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
            int charSpacing64) {
    return Draw(image, nullptr, nullptr, text, left, top, right, bottom, fontName, charWidth64, charHeight64, colour,
                alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
  }
  bool Draw(DDPORT* port, const char* text, int& left, int& top, int& right, int& bottom, const char* fontName,
            int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx, int shadowDy,
            unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
            int charSpacing64) {
    return Draw(nullptr, port, nullptr, text, left, top, right, bottom, fontName, charWidth64, charHeight64, colour,
                alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
  }

  // The same with the text of the "text" element whose "id" equals id
  // (ignoring case and surrounding blanks). Opacities use their low byte.
  bool DrawByID(CKitImage* image, const char* id, int& left, int& top, int& right, int& bottom, const char* fontName,
                int charWidth64, int charHeight64, DWORD colour, int alpha, int shadowDx, int shadowDy,
                DWORD shadowColour, int shadowAlpha, int lineSpacing, DWORD flags, int charSpacing64) override;
  bool DrawByID(CDirectSurf* surf, const char* id, int& left, int& top, int& right, int& bottom,
                const char* fontName, int charWidth64, int charHeight64, DWORD colour, int alpha, int shadowDx,
                int shadowDy, DWORD shadowColour, int shadowAlpha, int lineSpacing, DWORD flags,
                int charSpacing64) override;
  bool DrawByID(DDPORT* port, const char* id, int& left, int& top, int& right, int& bottom, const char* fontName,
                int charWidth64, int charHeight64, DWORD colour, int alpha, int shadowDx, int shadowDy,
                DWORD shadowColour, int shadowAlpha, int lineSpacing, DWORD flags, int charSpacing64);

  int GetLastNumLinesDrawn() const { return m_nLinesDrawn; }
  bool GetLastOverflow() const { return m_bOverflow; }
  CZepInfo* GetZepInfo() override { return m_pInfo; }
  void SetLog(CZepLog* log) { m_pLog = log; }

  static void Zep_SwapInt(int& a, int& b) {
    int t = a;
    a = b;
    b = t;
  }

 private:
  bool DrawByIDAny(CKitImage* image, DDPORT* port, CDirectSurf* surf, const char* id, int& left, int& top,
                   int& right, int& bottom, const char* fontName, int charWidth64, int charHeight64, DWORD colour,
                   int alpha, int shadowDx, int shadowDy, DWORD shadowColour, int shadowAlpha, int lineSpacing,
                   DWORD flags, int charSpacing64);
  void Log(const char* format, const char* arg);

  CZepInfo* m_pInfo;
  CZepRez* m_pRez;
  CZepTextFont* m_pDefaultFont;
  std::string m_sSystemFolder;
  bool m_bInitialized;
  int m_nLinesDrawn;
  bool m_bOverflow;
  CZepLog* m_pLog;
};

// The program's one text object.
extern CZepText g_ZepText;
