/*
 * Keeps a 256-entry palette in m_pColors and mirrors each change to a device palette through the
 * three virtual Device methods, which fall back to m_pColors when no device palette exists. Every
 * Init overload converts its source (entries, RGB triples, a BMP colour table, a PCX tail or a raw
 * file) into PALETTEENTRY form and ends in the entries overload. Range setters clip with
 * ClipRange, write m_pColors, then push the range. Both fade styles share the m_nFade,
 * m_pFadeTargets and m_dwFade fields: BlockingFade loops until the duration passes, StartFade and
 * UpdateFade spread the same FadeStep calls over the caller's polls, and FinishFade lands exactly
 * on the target.
 */
#include "engine/ddraw/DirectPal.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "engine/ddraw/DirectDrawMgr.h"
#include "platform/WinTime.h"
#include "platform/mfc/File.h"

// Shared by all palettes; in this file only WaitForVerticalBlank reads it, and until
// SetDirectDrawMgr sets it, SetEntries pushes without waiting.
CDirectDrawMgr* CDirectPal::s_pDirectDrawMgr = nullptr;

namespace {

// Reads 3 * count bytes; entry 1, for example, comes from rgb[3], rgb[4] and rgb[5], with zero
// flags.
void RgbToEntries(const BYTE* rgb, PALETTEENTRY* entries, int count) {
  for (int i = 0; i < count; i++) {
    entries[i].peRed = rgb[3 * i];
    entries[i].peGreen = rgb[3 * i + 1];
    entries[i].peBlue = rgb[3 * i + 2];
    entries[i].peFlags = 0;
  }
}

// c + (target - c) * num / den, truncating towards zero.
BYTE Towards(BYTE c, BYTE target, long long num, long long den) {
  // Int arithmetic lets the difference go negative: c = 10, target = 0, num = 1, den = 3 gives 10
  // + (-10) / 3 = 7. Every caller passes a nonzero den, since the fades step only while elapsed is
  // below the duration.
  return BYTE(c + (int(target) - int(c)) * num / den);
}

}  // namespace

// m_nLastStepTime starts at -1, which no elapsed time equals, so the first UpdateFade always
// steps.
CDirectPal::CDirectPal()
    : m_id(nullptr),
      m_pPalette(nullptr),
      m_pColors(nullptr),
      m_pSavedColors(nullptr),
      m_pFadeTargets(nullptr),
      m_pFadeStart(nullptr),
      m_nFadeRed(0),
      m_nFadeGreen(0),
      m_nFadeBlue(0),
      m_dwFadeDuration(0),
      m_dwFadeStartTime(0),
      m_nLastStepTime(-1),
      m_nFadeFirst(0),
      m_nFadeCount(0),
      m_bFading(0) {}

CDirectPal::~CDirectPal() { Term(); }

// ---- The device palette ----

HRESULT CDirectPal::DeviceCreate(LPDIRECTDRAW2 dd, DWORD flags, PALETTEENTRY* entries) {
  // The display runs at 32 bits and makes no palettes: the palette then
  // lives in its own colours alone, which the 8-bit conversions and key
  // lookups read.
  if (dd && dd->CreatePalette(flags, entries, &m_pPalette, nullptr) == DD_OK) return DD_OK;
  // A failed or skipped creation is not an error, because the palette then runs on m_pColors
  // alone; this base version always returns DD_OK.
  m_pPalette = nullptr;
  return DD_OK;
}

HRESULT CDirectPal::DeviceSetEntries(DWORD flags, int first, int count, PALETTEENTRY* entries) {
  // With no device palette, callers have already written m_pColors, so success only needs those
  // colours to exist.
  if (!m_pPalette) return m_pColors ? DD_OK : DDERR_INVALIDOBJECT;
  return m_pPalette->SetEntries(flags, DWORD(first), DWORD(count), entries);
}

HRESULT CDirectPal::DeviceGetEntries(DWORD flags, int first, int count, PALETTEENTRY* entries) {
  if (m_pPalette) return m_pPalette->GetEntries(flags, DWORD(first), DWORD(count), entries);
  // The memory fallback checks the range by hand; first = 250 with count = 10 is refused because
  // 260 > 256.
  if (!m_pColors || !entries || first < 0 || count < 0 || first + count > 256) return DDERR_INVALIDOBJECT;
  // memmove, because the destination may lie inside m_pColors; when it is exactly that slice, as
  // in the fades reading into m_pColors, nothing is copied.
  if (entries != m_pColors + first) std::memmove(entries, m_pColors + first, size_t(count) * sizeof(PALETTEENTRY));
  return DD_OK;
}

// Both values change in place: first = -5, count = 10 becomes 0, 5; first = 250, count = 10
// becomes count = 6.
bool CDirectPal::ClipRange(int& first, int& count) {
  if (first < 0) {
    count += first;
    first = 0;
  }
  if (first >= 256 || count <= 0) return false;
  if (count > 256 - first) count = 256 - first;
  return true;
}

// ---- Making and ending ----

BOOL CDirectPal::Init(LPDIRECTDRAW2 dd, const PALETTEENTRY* entries, DWORD flags) {
  if (!entries) return 0;
  // Term first, so a second Init replaces the arrays and stops any running fade.
  Term();
  m_pColors = new (std::nothrow) PALETTEENTRY[256];
  m_pSavedColors = new (std::nothrow) PALETTEENTRY[256];
  if (!m_pColors || !m_pSavedColors) {
    Term();
    return 0;
  }
  std::memcpy(m_pColors, entries, 256 * sizeof(PALETTEENTRY));
  // Saved colours start black, so RestoreColors before any SaveColors blackens the palette.
  std::memset(m_pSavedColors, 0, 256 * sizeof(PALETTEENTRY));
  HRESULT hr = DeviceCreate(dd, flags, m_pColors);
  // Only an overriding DeviceCreate can fail here; the arrays stay until the next Term.
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return 0;
  }
  return 1;
}

BOOL CDirectPal::Init(LPDIRECTDRAW2 dd, const BYTE* rgb, DWORD flags) {
  if (!rgb) return 0;
  PALETTEENTRY entries[256];
  RgbToEntries(rgb, entries, 256);
  return Init(dd, entries, flags);
}

BOOL CDirectPal::Init(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags) {
  if (!path) return 0;
  // The last dot decides, compared without case; no extension or an unknown one goes to InitRes,
  // which always fails.
  const char* ext = std::strrchr(path, '.');
  if (ext && strcasecmp(ext, ".BMP") == 0) return InitBmp(dd, path, flags);
  if (ext && strcasecmp(ext, ".PCX") == 0) return InitPcx(dd, path, flags);
  if (ext && strcasecmp(ext, ".PAL") == 0) return InitRaw(dd, path, flags);
  return InitRes(dd, path, flags);
}

BOOL CDirectPal::InitBmp(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead)) return 0;
  BYTE headers[54];
  BYTE table[1024];
  // The first 54 bytes are taken as the bitmap file and info headers, with the 256 four-byte
  // colour entries right after them.
  if (file.Read(headers, sizeof(headers)) != sizeof(headers)) return 0;
  if (file.Read(table, sizeof(table)) != sizeof(table)) return 0;
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; i++) {
    // BMP colour entries are stored blue, green, red, reserved.
    entries[i].peRed = table[4 * i + 2];
    entries[i].peGreen = table[4 * i + 1];
    entries[i].peBlue = table[4 * i];
    entries[i].peFlags = 0;
  }
  return Init(dd, entries, flags);
}

BOOL CDirectPal::InitPcx(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead)) return 0;
  // The PCX palette is the last 768 bytes of the file; it fails if the seek reports an error or
  // fewer bytes come back.
  if (file.Seek(-768, CFile::end) < 0) return 0;
  BYTE rgb[768];
  if (file.Read(rgb, sizeof(rgb)) != sizeof(rgb)) return 0;
  return Init(dd, rgb, flags);
}

BOOL CDirectPal::InitPcx(LPDIRECTDRAW2 dd, const BYTE* data, DWORD length, DWORD flags) {
  if (!data || length < 768) return 0;
  // Same rule for a buffer: with length 1000 the palette starts at offset 232.
  return Init(dd, data + length - 768, flags);
}

BOOL CDirectPal::InitRaw(LPDIRECTDRAW2 dd, LPCSTR path, DWORD flags) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead)) return 0;
  BYTE rgb[768];
  // A raw file is 768 bytes of red, green, blue triples from offset 0; anything after them is not
  // read.
  if (file.Read(rgb, sizeof(rgb)) != sizeof(rgb)) return 0;
  return Init(dd, rgb, flags);
}

BOOL CDirectPal::InitRes(LPDIRECTDRAW2, LPCSTR, DWORD) {
  DDraw_SignalDebugger("resource palettes are not supported");
  return 0;
}

void CDirectPal::Term() {
  // m_pFadeTargets belongs to whoever started the fade, so only the pointer is dropped. Clearing
  // m_bFading keeps UpdateFade away from the freed arrays.
  m_id = nullptr;
  m_pPalette = nullptr;
  delete[] m_pColors;
  m_pColors = nullptr;
  delete[] m_pSavedColors;
  m_pSavedColors = nullptr;
  delete[] m_pFadeStart;
  m_pFadeStart = nullptr;
  m_pFadeTargets = nullptr;
  m_bFading = 0;
}

DWORD CDirectPal::GetColor(int i) const {
  // Bad indices and a palette with no colours both answer 0, the same value as black with zero
  // flags.
  if (!m_pColors || i < 0 || i > 255) return 0;
  const PALETTEENTRY& e = m_pColors[i];
  // Red 0x10, green 0x20, blue 0x30 and flags 0 pack to 0x00302010.
  return DWORD(e.peRed) | (DWORD(e.peGreen) << 8) | (DWORD(e.peBlue) << 16) | (DWORD(e.peFlags) << 24);
}

// ---- Colours ----

HRESULT CDirectPal::SetEntries(DWORD, int first, int count, const PALETTEENTRY* entries) {
  if (!m_pColors || !entries) return DDERR_INVALIDOBJECT;
  int clippedFirst = first, clippedCount = count;
  if (!ClipRange(clippedFirst, clippedCount)) return DDERR_GENERIC;
  // The source is indexed from the caller's first, so clipped-off leading entries are skipped;
  // first = -2 copies entries[2] into index 0.
  for (int i = clippedFirst; i < clippedFirst + clippedCount; i++) m_pColors[i] = entries[i - first];
  // Waits for the start of the vertical blank when a manager is set; the result is not checked.
  WaitForVerticalBlank();
  return DeviceSetEntries(0, clippedFirst, clippedCount, m_pColors + clippedFirst);
}

HRESULT CDirectPal::SetColorRange(int first, int count, const PALETTEENTRY* entries, DWORD flags) {
  return SetEntries(flags, first, count, entries);
}

HRESULT CDirectPal::SetColorRangeRgb(int first, int count, const BYTE* rgb, DWORD flags) {
  // count is bounded before allocating; -2 reports a failed allocation.
  if (!rgb || count <= 0 || count > 256) return DDERR_INVALIDOBJECT;
  PALETTEENTRY* temp = new (std::nothrow) PALETTEENTRY[count];
  if (!temp) return -2;
  RgbToEntries(rgb, temp, count);
  HRESULT hr = SetColorRange(first, count, temp, flags);
  delete[] temp;
  return hr;
}

HRESULT CDirectPal::SetColorRangeQuads(int first, int count, const BYTE* quads, DWORD flags) {
  if (!quads || count <= 0 || count > 256) return DDERR_INVALIDOBJECT;
  PALETTEENTRY* temp = new (std::nothrow) PALETTEENTRY[count];
  if (!temp) return -2;
  for (int i = 0; i < count; i++) {
    temp[i].peRed = quads[4 * i + 2];
    temp[i].peGreen = quads[4 * i + 1];
    temp[i].peBlue = quads[4 * i];
    temp[i].peFlags = 0;
  }
  HRESULT hr = SetColorRange(first, count, temp, flags);
  delete[] temp;
  return hr;
}

HRESULT CDirectPal::SetRangeToRgb(int first, int count, BYTE red, BYTE green, BYTE blue, DWORD flags) {
  if (!m_pColors) return DDERR_INVALIDOBJECT;
  // The clipped range is both written and pushed; this path does not wait for the vertical blank.
  if (!ClipRange(first, count)) return DDERR_GENERIC;
  for (int i = first; i < first + count; i++) {
    m_pColors[i].peRed = red;
    m_pColors[i].peGreen = green;
    m_pColors[i].peBlue = blue;
  }
  HRESULT hr = DeviceSetEntries(flags, first, count, m_pColors + first);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  return hr;
}

HRESULT CDirectPal::SetRangeToRgb(int first, int count, const PALETTEENTRY& entry) {
  return SetRangeToRgb(first, count, entry.peRed, entry.peGreen, entry.peBlue, 0);
}

void CDirectPal::ScaleRangeToRgb(int percent, int first, int count, BYTE red, BYTE green, BYTE blue) {
  if (!m_pColors || !ClipRange(first, count)) return;
  for (int i = first; i < first + count; i++) {
    // percent 0 keeps the colour and 100 reaches the target; red 100 moving towards 200 at 50
    // gives 100 + 100 * 50 / 100 = 150.
    m_pColors[i].peRed = Towards(m_pColors[i].peRed, red, percent, 100);
    m_pColors[i].peGreen = Towards(m_pColors[i].peGreen, green, percent, 100);
    m_pColors[i].peBlue = Towards(m_pColors[i].peBlue, blue, percent, 100);
  }
  HRESULT hr = DeviceSetEntries(0, first, count, m_pColors + first);
  if (hr != DD_OK) DDMGR_REPORT(hr);
}

void CDirectPal::SaveColors() {
  // Term frees this array, so it is remade on demand and zeroed in case the read fails.
  if (!m_pSavedColors) {
    m_pSavedColors = new (std::nothrow) PALETTEENTRY[256];
    if (!m_pSavedColors) return;
    std::memset(m_pSavedColors, 0, 256 * sizeof(PALETTEENTRY));
  }
  // Reads the device palette when there is one, or else m_pColors, so what is saved is what is
  // shown.
  HRESULT hr = DeviceGetEntries(0, 0, 256, m_pSavedColors);
  if (hr != DD_OK) DDMGR_REPORT(hr);
}

HRESULT CDirectPal::RestoreColors(DWORD flags) {
  if (!m_pSavedColors) return 0;
  return SetEntries(flags, 0, 256, m_pSavedColors);
}

HRESULT CDirectPal::WaitForVerticalBlank() {
  if (!s_pDirectDrawMgr) return -2;
  return s_pDirectDrawMgr->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
}

void CDirectPal::TraceColors() {
  PALETTEENTRY entries[256];
  HRESULT hr = DeviceGetEntries(0, 0, 256, entries);
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return;
  }
  for (int i = 0; i < 256; i++)
    DDbgTrace("I:%03i R:%03i G:%03i B:%03i\n", i, entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
}

int CDirectPal::ClearSystemPalette() {
  DDraw_SignalDebugger("ClearSystemPalette is not supported");
  return 0;
}

int CDirectPal::ForceIdentity() {
  DDraw_SignalDebugger("ForceIdentity is not supported");
  return 1;
}

// ---- Fades ----

void CDirectPal::FadeStep(DWORD elapsed, const PALETTEENTRY* start) {
  // start holds all 256 colours as they were at the start of the fade, so each step is computed
  // from the originals and truncation never builds up.
  for (int i = m_nFadeFirst; i < m_nFadeFirst + m_nFadeCount; i++) {
    BYTE r = m_nFadeRed, g = m_nFadeGreen, b = m_nFadeBlue;
    if (m_pFadeTargets) {
      r = m_pFadeTargets[i].peRed;
      g = m_pFadeTargets[i].peGreen;
      b = m_pFadeTargets[i].peBlue;
    }
    // Moves elapsed / duration of the way: from 200 towards 0 at 250 of 1000 ms gives 150.
    m_pColors[i].peRed = Towards(start[i].peRed, r, elapsed, m_dwFadeDuration);
    m_pColors[i].peGreen = Towards(start[i].peGreen, g, elapsed, m_dwFadeDuration);
    m_pColors[i].peBlue = Towards(start[i].peBlue, b, elapsed, m_dwFadeDuration);
  }
  DeviceSetEntries(0, m_nFadeFirst, m_nFadeCount, m_pColors + m_nFadeFirst);
}

// Puts the range at its target. Targets are indexed by palette index, the
// same way the steps read them, so a range that does not start at 0 ends
// where its steps were heading.
void CDirectPal::FinishFade() {
  if (m_pFadeTargets) {
    // Lands on the exact targets, because truncated steps can stop short; the caller's pointer is
    // dropped once the fade is over.
    SetColorRange(m_nFadeFirst, m_nFadeCount, m_pFadeTargets + m_nFadeFirst, 0);
    m_pFadeTargets = nullptr;
  } else {
    SetRangeToRgb(m_nFadeFirst, m_nFadeCount, m_nFadeRed, m_nFadeGreen, m_nFadeBlue, 0);
  }
}

void CDirectPal::BlockingFade(int first, int count, const PALETTEENTRY* targets, BYTE red, BYTE green,
                              BYTE blue, DWORD duration) {
  if (m_bFading) EndFade();
  HRESULT hr = DeviceGetEntries(0, 0, 256, m_pColors);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  PALETTEENTRY start[256];
  // A separate start copy is needed because FadeStep overwrites m_pColors, which was just filled
  // from the device.
  std::memcpy(start, m_pColors, sizeof(start));
  m_nFadeFirst = first;
  m_nFadeCount = count;
  m_dwFadeDuration = duration;
  m_pFadeTargets = targets;
  if (!targets) {
    m_nFadeRed = red;
    m_nFadeGreen = green;
    m_nFadeBlue = blue;
  }
  DWORD t0 = timeGetTime();
  // The first step uses elapsed = 10 without reading the clock; previous differs from it, so that
  // step is drawn. A duration of 10 ms or less skips every step and goes straight to the target.
  DWORD elapsed = 10, previous = 9;
  while (elapsed < duration) {
    // Busy-waits, drawing only when the clock has moved; unsigned subtraction keeps elapsed right
    // across a wrap of timeGetTime.
    if (elapsed != previous) FadeStep(elapsed, start);
    previous = elapsed;
    elapsed = timeGetTime() - t0;
  }
  FinishFade();
}

void CDirectPal::FadeRangeToColors(int first, int count, const PALETTEENTRY* targets, DWORD duration) {
  if (!m_pColors || !targets || !ClipRange(first, count)) return;
  BlockingFade(first, count, targets, 0, 0, 0, duration);
}

void CDirectPal::FadeRangeToRgb(int first, int count, BYTE red, BYTE green, BYTE blue, DWORD duration) {
  if (!m_pColors || !ClipRange(first, count)) return;
  BlockingFade(first, count, nullptr, red, green, blue, duration);
}

int CDirectPal::StartFade(int first, int count, const PALETTEENTRY* targets, BYTE red, BYTE green, BYTE blue,
                          DWORD duration) {
  if (m_bFading) EndFade();
  HRESULT hr = DeviceGetEntries(0, 0, 256, m_pColors);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  m_nFadeFirst = first;
  m_nFadeCount = count;
  m_dwFadeDuration = duration;
  m_dwFadeStartTime = timeGetTime();
  m_nLastStepTime = -1;
  m_pFadeTargets = targets;
  if (!targets) {
    m_nFadeRed = red;
    m_nFadeGreen = green;
    m_nFadeBlue = blue;
  }
  if (!m_pFadeStart) m_pFadeStart = new (std::nothrow) PALETTEENTRY[256];
  if (!m_pFadeStart) {
    // Without a start copy no step can be computed, so the range jumps to its target and 0 reports
    // the fade as over.
    FinishFade();
    return 0;
  }
  std::memcpy(m_pFadeStart, m_pColors, 256 * sizeof(PALETTEENTRY));
  m_bFading = 1;
  // Steps at once; the result is 0 only if the duration has already passed, as it has when the
  // duration is 0.
  return UpdateFade();
}

int CDirectPal::StartRangeFade(int first, int count, const PALETTEENTRY* targets, DWORD duration) {
  if (!m_pColors || !targets || !ClipRange(first, count)) return 0;
  return StartFade(first, count, targets, 0, 0, 0, duration);
}

int CDirectPal::StartRangeFade(int first, int count, BYTE red, BYTE green, BYTE blue, DWORD duration) {
  if (!m_pColors || !ClipRange(first, count)) return 0;
  return StartFade(first, count, nullptr, red, green, blue, duration);
}

int CDirectPal::UpdateFade() {
  if (!m_bFading) return 0;
  DWORD elapsed = timeGetTime() - m_dwFadeStartTime;
  // Reaching the duration finishes at the exact target and answers 0, so duration 0 ends on the
  // first update without dividing by it.
  if (elapsed >= m_dwFadeDuration) {
    EndFade();
    return 0;
  }
  if (long(elapsed) == m_nLastStepTime) return 1;
  FadeStep(elapsed, m_pFadeStart);
  m_nLastStepTime = long(elapsed);
  return 1;
}

void CDirectPal::EndFade() {
  if (!m_bFading) return;
  // Cleared first, so a later EndFade or UpdateFade does nothing more.
  m_bFading = 0;
  FinishFade();
}
