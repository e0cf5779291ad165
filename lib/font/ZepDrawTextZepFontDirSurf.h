// Two thin ways of drawing text on an engine surface with the text object:
// CZepDrawTextZepFontDirSurf, a small settings object in the manner of a
// device context (bind it to a surface, set font, box, colours, format and
// shadow, then draw strings), and the ZepDrawText functions, which hand their
// arguments straight to g_ZepText.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDirectSurf;
class CZepText;

class CZepDrawTextZepFontDirSurf {
 public:
  enum { FONT_NAME_SIZE = 256 };

  CZepDrawTextZepFontDirSurf();
  ~CZepDrawTextZepFontDirSurf();
  CZepDrawTextZepFontDirSurf(const CZepDrawTextZepFontDirSurf&) = delete;
  CZepDrawTextZepFontDirSurf& operator=(const CZepDrawTextZepFontDirSurf&) = delete;

  // False for a null surface or text object; otherwise takes the surface's
  // size and sets the defaults ("Arial", 10, the whole surface, white,
  // format 17, no shadow, centred vertically).
  bool Init(CDirectSurf* surf, CZepText* text);
  void Term() { m_bInitialized = false; }
  bool IsInitialized() const { return m_bInitialized; }

  // The name is cut to 255 bytes on a character boundary.
  void SetFont(const char* name);
  void SetFontSize(int size) { m_nFontSize = size; }
  void SetRect(int left, int top, int right, int bottom) {
    m_nLeft = left;
    m_nTop = top;
    m_nRight = right;
    m_nBottom = bottom;
  }
  void SetTextColor(int r, int g, int b) {
    m_nRed = r;
    m_nGreen = g;
    m_nBlue = b;
  }
  void SetTextBkColor(int r, int g, int b) {
    m_nBkRed = r;
    m_nBkGreen = g;
    m_nBkBlue = b;
  }
  void SetTextBkMode(int mode) { m_nBkMode = mode; }
  void SetTextFormat(unsigned format) { m_nFormat = format; }
  void SetShadowOffset(int dx, int dy) {
    m_nShadowDx = dx;
    m_nShadowDy = dy;
  }
  void SetShadowColor(int r, int g, int b) {
    m_nShadowRed = r;
    m_nShadowGreen = g;
    m_nShadowBlue = b;
  }
  void SetTextOpacity(unsigned char alpha) { m_nTextAlpha = alpha; }
  void SetShadowOpacity(unsigned char alpha) { m_nShadowAlpha = alpha; }
  void SetCenterVertically(bool on) { m_bCenterVertically = on; }
  void SetWrapOnChars(bool on) { m_bWrapOnChars = on; }
  void SetTruePositioning(bool on) { m_bTruePositioning = on; }
  void SetClipToRect(bool on) { m_bClipToRect = on; }
  // The size taken at Init stays.
  void SetSurf(CDirectSurf* surf) { m_pSurf = surf; }

  // Draws in the text colour; true whenever initialised, whatever the
  // drawing answered.
  bool Draw(const char* text);
  // The text object's answer.
  bool DoDrawText(const char* text, int dx, int dy, unsigned long colour);
  // The text flags DoDrawText passes for the current settings.
  unsigned GetTextFlags() const;

  const char* GetFont() const { return m_sFont; }
  int GetFontSize() const { return m_nFontSize; }
  unsigned GetTextFormat() const { return m_nFormat; }
  int GetBkMode() const { return m_nBkMode; }
  unsigned char GetTextOpacity() const { return m_nTextAlpha; }
  unsigned char GetShadowOpacity() const { return m_nShadowAlpha; }
  void GetRect(int& left, int& top, int& right, int& bottom) const {
    left = m_nLeft;
    top = m_nTop;
    right = m_nRight;
    bottom = m_nBottom;
  }

 private:
  bool m_bInitialized;
  CDirectSurf* m_pSurf;
  int m_nSurfWidth, m_nSurfHeight;
  CZepText* m_pText;
  char m_sFont[FONT_NAME_SIZE];
  int m_nFontSize;
  int m_nBkMode;
  int m_nLeft, m_nTop, m_nRight, m_nBottom;
  int m_nRed, m_nGreen, m_nBlue;
  int m_nBkRed, m_nBkGreen, m_nBkBlue;
  int m_nShadowDx, m_nShadowDy;
  bool m_bWrapOnChars;
  unsigned char m_nTextAlpha, m_nShadowAlpha;
  int m_nShadowRed, m_nShadowGreen, m_nShadowBlue;
  unsigned m_nFormat;
  bool m_bCenterVertically, m_bTruePositioning, m_bClipToRect;
};

// Draw on g_ZepText with copies of the box (an extent asked for with text
// flag 0x40 does not reach the caller).
bool ZepDrawText(CDirectSurf* surf, const char* text, int left, int top, int right, int bottom, const char* fontName,
                 int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx,
                 int shadowDy, unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
                 int charSpacing64);
bool ZepDrawText(CDirectSurf* surf, const char* text, const RECT& rect, const char* fontName, int charWidth64,
                 int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx, int shadowDy,
                 unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
                 int charSpacing64);
