/*
 * Keeps a fill meter's amount against its total and turns it into one image index of the gem image
 * set, drawn as a fixed tile at the meter's place. Setters only mark the meter dirty. Once a
 * frame, Update redraws through Draw, which either jumps to the target image or climbs towards it
 * by speed times frame time. When the shown image reaches a full target, Update posts the full
 * command and arms a delay. After that delay the total is subtracted and the meter starts again
 * from empty. Save and Load move the state as 13 ints in one fixed order.
 */
#include "game/play/ValueMeter.h"

#include <cmath>
#include <cstring>

#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/play/PlayState.h"
#include "game/sim/SimRecord.h"

namespace {

// The float's raw bits are copied with memcpy rather than cast, which keeps within the aliasing
// rules and keeps the exact value.
DWORD FloatBits(float f) {
  DWORD d = 0;
  memcpy(&d, &f, sizeof(d));
  return d;
}
float BitsFloat(DWORD d) {
  float f = 0.0f;
  memcpy(&f, &d, sizeof(f));
  return f;
}

}  // namespace

// Term first wipes every field, the set included. The total is set before the current amount, so
// SetCurrent clamps against the new total. The result is false when no set was found, and only the
// gem type looks one up.
bool CValueMeter::Init(int x, int y, int nTotal, int nType, float fSpeed) {
  Term();
  m_x = x;
  m_y = y;
  m_nType = nType;
  m_fSpeed = fSpeed;
  SetTotal(nTotal);
  SetCurrent(0);
  LookUpSet();
  return m_pSet != nullptr;
}

void CValueMeter::LookUpSet() {
  m_pSet = nullptr;
  if (m_nType == VALUEMETER_TYPE_GEM && g_Trov.GetImageMgr())
    m_pSet = g_Trov.GetImageMgr()->GetImageSet("GAME_METERS_GEM");
}

void CValueMeter::Clear() {
  m_nType = m_nTotal = m_nCurrent = m_nTarget = m_nShown = m_x = m_y = 0;
  m_pSet = nullptr;
  m_bDirty = m_bHidden = false;
  m_nSpare = 0;
  m_dwFullTime = 0;
}

void CValueMeter::SetTotal(int nTotal) {
  m_nTotal = nTotal;
  if (m_nCurrent > m_nTotal) m_nCurrent = m_nTotal;
  m_bDirty = true;
}

void CValueMeter::SetCurrent(int nCurrent) {
  m_nCurrent = nCurrent > m_nTotal ? m_nTotal : nCurrent;
  m_bDirty = true;
}

void CValueMeter::AddCurrent(int n) {
  m_nCurrent += n;
  m_bDirty = true;
}

void CValueMeter::Reset() {
  m_nCurrent = m_nTarget = m_nShown = m_nSpare = 0;
  m_dwFullTime = 0;
  m_fSpeed = m_fSpare = m_fRemainder = 0.0f;
  m_bDirty = true;
}

void CValueMeter::Copy(const CValueMeter& other) {
  m_nTotal = other.m_nTotal;
  m_nCurrent = other.m_nCurrent;
  m_nTarget = other.m_nTarget;
  m_nShown = other.m_nShown;
  m_nSpare = other.m_nSpare;
}

void CValueMeter::DrawImage(int n) {
  if (m_pSet && g_Trov.GetFixedMgr()) g_Trov.GetFixedMgr()->AddTile(m_x, m_y, m_pSet, DWORD(n), 0);
}

bool CValueMeter::Erase() {
  if (!m_pSet || m_bHidden) return false;
  DrawImage(0);
  return true;
}

// Maps the amount to a percentage rounded half up, then to an image index. Example: total 3 and
// current 2 give 2/3*100+0.5 = 67.17, so 67. With 10 valid images and last index 10, the target is
// 67*11/100 = 7.
void CValueMeter::Draw(bool bAnimated) {
  if (!m_pSet) return;
  m_bDirty = false;
  if (m_nTotal == 0 || m_nCurrent == 0) {
    Erase();
    m_nTarget = m_nShown = 0;
    return;
  }
  if (bAnimated && m_fSpeed == 0.0f) return;
  const int c = m_nCurrent < m_nTotal ? m_nCurrent : m_nTotal;
  const double fPercent = double(c) / double(m_nTotal) * 100.0 + 0.5;
  int nPercent = fPercent > 101.0 ? 101 : fPercent < 0.0 ? 0 : int(fPercent);
  if (nPercent <= 0) return;
  if (nPercent > 100) nPercent = 100;
  // Rounding must not show full before the total is reached: 995 of 1000 gives 100.0, which is
  // held at 99.
  if (nPercent == 100 && c < m_nTotal) nPercent = 99;
  if (c == m_nTotal) nPercent = 100;
  const int nLast = m_pSet->GetLastImageIndex();
  int nTarget = int(int64_t(nPercent) * (m_pSet->GetNumValidImages() + 1) / 100);
  if (nPercent == 100 || nTarget > nLast) nTarget = nLast;
  m_nTarget = nTarget;
  // Going down, or drawing unanimated, jumps straight to the target; climbing moves only part of
  // the way on each call.
  if (m_nShown > m_nTarget || !bAnimated) {
    DrawImage(m_nTarget);
    m_nShown = m_nTarget;
  } else if (m_nShown < m_nTarget) {
    // The fraction left over is carried, so slow speeds still advance. With 16 ms frames at 0.1,
    // the step 1.6 rounds to 2 and leaves -0.4; the next step 1.2 rounds to 1 and leaves 0.2.
    const float fStep = float(g_dwDeltaTime) * m_fSpeed + m_fRemainder;
    // A step too large for a whole number (a wild speed) fills the gap.
    const float fRound = fStep + 0.5f;
    const int n = fRound > -1e9f && fRound < 1e9f ? int(fRound) : m_nTarget - m_nShown;
    m_fRemainder = fStep - float(n);
    m_nShown = m_nShown + n < m_nTarget ? m_nShown + n : m_nTarget;
    if (!m_bHidden) DrawImage(m_nShown);
  }
}

void CValueMeter::Update() {
  // The delay armed below has run out. The total is taken off so any surplus starts the next fill,
  // and the meter is redrawn from empty.
  if (m_dwFullTime && g_dwGameTime >= m_dwFullTime) {
    m_nCurrent -= m_nTotal;
    Erase();
    m_nTarget = m_nShown = 0;
    m_dwFullTime = 0;
    m_bDirty = true;
  }
  if (m_bDirty || m_nShown != m_nTarget) Draw(true);
  // Posted once per fill, and only after the climb has reached the target. The armed time blocks a
  // repeat until the wrap-around clears it.
  if (m_nTotal != 0 && !m_bDirty && g_pPlayState && m_nShown == m_nTarget && m_nCurrent >= m_nTotal &&
      !m_dwFullTime) {
    PostMessage(g_hWnd, WM_COMMAND, VALUEMETER_CMD_FULL, m_nType);
    m_dwFullTime = g_dwGameTime + VALUEMETER_WRAP_DELAY;
  }
}

// Floats go out as their raw bits, and the order here is the order Load reads back.
BYTE* CValueMeter::Save(BYTE* pOut) const {
  if (!pOut) return nullptr;
  const int32_t aryWords[] = {m_nTotal,         m_nCurrent,
                              m_nType,          m_x,
                              m_y,              m_nSpare,
                              m_bHidden ? 1 : 0, int32_t(m_dwFullTime),
                              int32_t(FloatBits(m_fSpeed)), int32_t(FloatBits(m_fSpare)),
                              int32_t(FloatBits(m_fRemainder)), m_nTarget,
                              m_nShown};
  for (int32_t n : aryWords) pOut = SimRecord_PutInt(pOut, n);
  return pOut;
}

const BYTE* CValueMeter::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  // Reset comes first so a refused record leaves no old values behind; all 13 words are read
  // before any of them is checked.
  Reset();
  int32_t a[13] = {};
  const BYTE* p = pIn;
  for (int32_t& n : a) p = SimRecord_GetInt(p, n);
  // Amounts and images index the meter's pictures and divide: a damaged
  // record must not reach them.
  const float fSpeed = BitsFloat(DWORD(a[8])), fRemainder = BitsFloat(DWORD(a[10]));
  if (a[0] < 0 || a[1] < 0 || a[11] < 0 || a[12] < 0 || !std::isfinite(fSpeed) || !std::isfinite(fRemainder)) {
    Clear();
    return nullptr;
  }
  m_nTotal = a[0];
  m_nCurrent = a[1];
  m_nType = a[2];
  m_x = a[3];
  m_y = a[4];
  m_nSpare = a[5];
  m_bHidden = a[6] != 0;
  m_dwFullTime = DWORD(a[7]);
  m_fSpeed = BitsFloat(DWORD(a[8]));
  m_fSpare = BitsFloat(DWORD(a[9]));
  m_fRemainder = BitsFloat(DWORD(a[10]));
  m_nTarget = a[11];
  m_nShown = a[12];
  // The set pointer is not in the record, so it is found again from the loaded type.
  LookUpSet();
  return p;
}
