// CDirectPal: a 256-colour palette for 8-bit display modes. It keeps its own
// copy of the colours and sends every change to a device palette; it can
// set and scale colour ranges, fade a range in one blocking call or step by
// step over time (timeGetTime), and save and restore its colours.
//
// The display device has no palettes: a palette then keeps its colours on
// the memory side, and the device operations act on those. The three
// Device... operations are the only places that talk to the device palette:
// a test device overrides them.
#pragma once

#include "platform/ddraw/DDraw.h"
#include "platform/mfc/Plex.h"

class CDirectDrawMgr;

class CDirectPal {
 public:
  CDirectPal();
  virtual ~CDirectPal();

  BOOL Init(LPDIRECTDRAW2 dd, const PALETTEENTRY* entries, DWORD flags);
  BOOL Init(LPDIRECTDRAW2 dd, const BYTE* rgb, DWORD flags);
  BOOL Init(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags);
  BOOL InitBmp(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags);
  BOOL InitPcx(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags);
  BOOL InitPcx(LPDIRECTDRAW2 dd, const BYTE* data, DWORD length, DWORD flags);
  BOOL InitRaw(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags);
  BOOL InitRes(LPDIRECTDRAW2 dd, LPCSTR name, DWORD flags);
  void Term();

  static void SetDirectDrawMgr(CDirectDrawMgr* mgr) { s_pDirectDrawMgr = mgr; }
  static CDirectDrawMgr* GetDirectDrawMgr() { return s_pDirectDrawMgr; }

  POSITION GetID() const { return m_id; }
  void SetID(POSITION id) { m_id = id; }
  PALETTEENTRY* GetColors() { return m_pColors; }
  // Entry i as red | green << 8 | blue << 16 | flags << 24; 0 without colours.
  DWORD GetColor(int i) const;
  LPDIRECTDRAWPALETTE GetPalette() const { return m_pPalette; }
  BOOL IsFading() const { return m_bFading; }

  // Colours.
  HRESULT SetEntries(DWORD flags, int first, int count, const PALETTEENTRY* entries);
  HRESULT SetColorRange(int first, int count, const PALETTEENTRY* entries, DWORD flags);
  HRESULT SetColorRangeRgb(int first, int count, const BYTE* rgb, DWORD flags);
  // Quads stored blue, green, red, reserved.
  HRESULT SetColorRangeQuads(int first, int count, const BYTE* quads, DWORD flags);
  HRESULT SetRangeToRgb(int first, int count, BYTE red, BYTE green, BYTE blue, DWORD flags);
  HRESULT SetRangeToRgb(int first, int count, const PALETTEENTRY& entry);
  void ScaleRangeToRgb(int percent, int first, int count, BYTE red, BYTE green, BYTE blue);
  void SaveColors();
  HRESULT RestoreColors(DWORD flags);
  HRESULT WaitForVerticalBlank();
  void TraceColors();
  int ClearSystemPalette();
  int ForceIdentity();

  // Fades. The blocking ones hold the caller for the whole duration; the
  // timed ones step on every UpdateFade until it answers 0. Target entries
  // are indexed by palette index (entry i for index i) and must stay valid
  // until the fade ends.
  void FadeRangeToColors(int first, int count, const PALETTEENTRY* targets, DWORD duration);
  void FadeRangeToRgb(int first, int count, BYTE red, BYTE green, BYTE blue, DWORD duration);
  int StartRangeFade(int first, int count, const PALETTEENTRY* targets, DWORD duration);
  int StartRangeFade(int first, int count, BYTE red, BYTE green, BYTE blue, DWORD duration);
  int UpdateFade();
  void EndFade();

 protected:
  // The device palette: made from the entries, written and read.
  virtual HRESULT DeviceCreate(LPDIRECTDRAW2 dd, DWORD flags, PALETTEENTRY* entries);
  virtual HRESULT DeviceSetEntries(DWORD flags, int first, int count, PALETTEENTRY* entries);
  virtual HRESULT DeviceGetEntries(DWORD flags, int first, int count, PALETTEENTRY* entries);

  // Clips a range to 0..255; false when nothing is left.
  static bool ClipRange(int& first, int& count);
  void FadeStep(DWORD elapsed, const PALETTEENTRY* start);
  void FinishFade();
  // Runs a whole fade of the range to the targets (or, without targets, to
  // the one colour) before returning.
  // Starts a timed fade of the range to the targets (or, without targets,
  // to the one colour) and takes its first step.
  int StartFade(int first, int count, const PALETTEENTRY* targets, BYTE red, BYTE green, BYTE blue,
                DWORD duration);
  void BlockingFade(int first, int count, const PALETTEENTRY* targets, BYTE red, BYTE green, BYTE blue,
                    DWORD duration);

  POSITION m_id;
  LPDIRECTDRAWPALETTE m_pPalette;
  PALETTEENTRY* m_pColors;
  PALETTEENTRY* m_pSavedColors;
  const PALETTEENTRY* m_pFadeTargets;
  PALETTEENTRY* m_pFadeStart;
  BYTE m_nFadeRed, m_nFadeGreen, m_nFadeBlue;
  DWORD m_dwFadeDuration;
  DWORD m_dwFadeStartTime;
  long m_nLastStepTime;
  int m_nFadeFirst;
  int m_nFadeCount;
  BOOL m_bFading;

  static CDirectDrawMgr* s_pDirectDrawMgr;

 private:
  CDirectPal(const CDirectPal&) = delete;
  CDirectPal& operator=(const CDirectPal&) = delete;
};
