// CVisual: a drawable engine object: position, drawing adjustments, draw
// flags, blink, alpha, clip rectangle and the record of what was drawn last.
#pragma once

#include "engine/core/TrovObj.h"
#include "engine/world/Location.h"
#include "engine/world/TrovRect.h"
#include "platform/ddraw/DDrawTypes.h"

class CColorLookup;
class CDirectSurfReColor;
class CWorldMgr;

// Draw-flag bits.
enum {
  VISUAL_HIDDEN = 0x1,
  VISUAL_MIRROR = 0x2,
  VISUAL_FLIP = 0x4,
  VISUAL_BLINK = 0x8,
  VISUAL_ALPHA = 0x10,
  VISUAL_CUSTOMBLT = 0x20,
  VISUAL_RECOLOR = 0x40,
  VISUAL_ADDITIVE = 0x100,
  // The two high bits are state kept by UpdateBlink rather than options: the current phase and the
  // short-dark rule.
  VISUAL_BLINKPHASE = 0x10000000,
  VISUAL_BLINKSHORTDARK = 0x20000000
};

// The world position is m_nX and m_nY, the offset is m_nAdjX and m_nAdjY, and m_Location records
// what was drawn last.
class CVisual : public CTrovObj {
 public:
  CVisual();
  CVisual(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CVisual() override;

  using CTrovObj::Init;
  // Resets the position, offsets, location, draw flags, blink and blit type, and caches the
  // engine's world manager.
  virtual BOOL Init(int x, int y);
  // The throw-away visual with which an image is drawn at a point.
  BOOL Init(CTrov* pTrov, DWORD dwID, int x, int y, DWORD dwDrawFlags, DWORD dwFlags);
  void Term() override;

  // Position.
  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }
  void SetX(int x) { m_nX = x; }
  void SetY(int y) { m_nY = y; }
  void AddX(int dx) { m_nX += dx; }
  void SubX(int dx) { m_nX -= dx; }
  void AddY(int dy) { m_nY += dy; }
  void SubY(int dy) { m_nY -= dy; }
  void AddPos(int dx, int dy) {
    m_nX += dx;
    m_nY += dy;
  }
  void SetAdj(int x, int y) {
    m_nAdjX = x;
    m_nAdjY = y;
  }
  int GetAdjX() const { return m_nAdjX; }
  int GetAdjY() const { return m_nAdjY; }
  void ClearAdj() { m_nAdjX = m_nAdjY = 0; }

  // Draw flags.
  void SetDrawFlag(DWORD dwBits) { m_dwDrawFlags |= dwBits; }
  void ClearDrawFlag(DWORD dwBits) { m_dwDrawFlags &= ~dwBits; }
  void SetDrawFlags(DWORD dwAll) { m_dwDrawFlags = dwAll; }
  DWORD GetDrawFlags() const { return m_dwDrawFlags; }
  BOOL IsDrawFlagSet(DWORD dwBits) const { return (m_dwDrawFlags & dwBits) != 0; }
  // Returns the flag word after the toggle.
  DWORD ToggleDrawFlag(DWORD dwBits) { return m_dwDrawFlags ^= dwBits; }

  // Blink: runs the countdown down by the step; returns whether the visual
  // shows (the phase bit) when blinking, else 1. Called by drawing.
  BOOL UpdateBlink(DWORD dwStep);
  DWORD GetBlinkPeriod() const { return m_dwBlinkPeriod; }
  void SetBlinkPeriod(DWORD dwMs) { m_dwBlinkPeriod = dwMs; }
  DWORD GetBlinkCount() const { return m_dwBlinkCount; }
  void SetBlinkCount(DWORD dwMs) { m_dwBlinkCount = dwMs; }

  void SetAlphaValue(BYTE alpha) { m_byAlpha = alpha; }
  BYTE GetAlphaValue() const { return m_byAlpha; }
  void SetClipRect(const RECT& rect) { m_ClipRect = CTrovRect(rect); }
  void SetClipRect(LONG l, LONG t, LONG r, LONG b) { m_ClipRect.Set(l, t, r, b); }
  const CTrovRect& GetClipRect() const { return m_ClipRect; }
  // A clip rectangle counts only when it is not absent. Construct starts it with TROV_ABSENT in
  // all four sides.
  BOOL HasClipRect() const { return !m_ClipRect.IsAbsent(); }

  // Blit settings read by drawing.
  CColorLookup* GetRleClut() const { return m_pRleClut; }
  void SetRleClut(CColorLookup* pClut) { m_pRleClut = pClut; }
  int GetRleBlitType() const { return m_nRleBlitType; }
  void SetRleBlitType(int nType) { m_nRleBlitType = nType; }
  DWORD GetRleSfxValue() const { return m_dwRleSfxValue; }
  void SetRleSfxValue(DWORD dwValue) { m_dwRleSfxValue = dwValue; }
  BOOL ExistRleInfo() const { return m_bRleInfo; }
  void SetRleInfo(BOOL bOn) { m_bRleInfo = bOn; }
  DDBLTFX* GetCustomBlitFx() { return &m_BltFx; }
  DWORD GetCustomBlitFlags() const { return m_dwCustomBltFlags; }
  void SetCustomBlitFlags(DWORD dwFlags) { m_dwCustomBltFlags = dwFlags; }
  // The recolor object is kept as an integer in the first of four words, which Construct zeroes.
  CDirectSurfReColor* GetReColor() const { return reinterpret_cast<CDirectSurfReColor*>(m_aReColor[0]); }
  void SetReColor(CDirectSurfReColor* pReColor) { m_aReColor[0] = reinterpret_cast<uintptr_t>(pReColor); }

  CLocation& GetLocation() { return m_Location; }
  // Drawn in the last pass.
  BOOL IsVisible() const { return m_Location.m_nIndex != -1; }
  CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }
  // World coordinates to page coordinates.
  void WorldToLocal(int* x, int* y) const;
  void WorldToLocal(int& x, int& y) const { WorldToLocal(&x, &y); }

 protected:
  void Construct();

  int m_nAdjX;
  int m_nAdjY;
  CLocation m_Location;
  CWorldMgr* m_pWorldMgr;
  DWORD m_dwDrawFlags;
  DWORD m_dwBlinkCount;
  DWORD m_dwBlinkPeriod;
  CColorLookup* m_pRleClut;
  int m_nRleBlitType;
  DWORD m_dwRleSfxValue;
  BOOL m_bRleInfo;
  DDBLTFX m_BltFx;
  DWORD m_dwCustomBltFlags;
  BYTE m_byAlpha;
  uintptr_t m_aReColor[4];
  // Construct sets this to TROV_ABSENT, and so does Term, until Init places the visual.
  int m_nX;
  int m_nY;
  // TROV_ABSENT on every side means no clipping.
  CTrovRect m_ClipRect;
};
