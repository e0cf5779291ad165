/*
 * Precomputes a bounce as an array of constant-acceleration segments, one per floor contact, and
 * evaluates it on demand. Init finds each contact with FindBounceTime and starts the next segment
 * there with the reduced upward speed. GetPos, GetSegment and LastSegment only read that array,
 * which Term frees. The YFlip form passes its inputs and its GetPos output through ZepFunc_FlipY
 * around a base y and reuses the same path.
 */
#include "lib/funcs/ZepFuncSimpVerticalBounce.h"

#include <cmath>
#include <cstddef>
#include <new>

CZepFuncSimpVerticalBounce::~CZepFuncSimpVerticalBounce() {
  if (m_bInit) Term();
}

// Solves a dt^2 / 2 + v dt + (y - floorY) = 0 and takes the first positive root: for v 0, a -10, y
// 20 and floorY 0 the first root is -2, so the second, 2, is taken.
bool CZepFuncSimpVerticalBounce::FindBounceTime(double v, double a, double y, double floorY, double& dt) {
  if (a != 0) {
    double disc = v * v - 2 * a * (y - floorY);
    if (disc < 0) return false;
    double root = std::sqrt(disc);
    double t = (root - v) / a;
    if (t > 0) {
      dt = t;
      return true;
    }
    t = (-v - root) / a;
    if (t > 0) {
      dt = t;
      return true;
    }
    return false;
  }
  // Without acceleration the motion is linear, and with no speed the floor is never reached.
  if (v == 0) return false;
  double t = (floorY - y) / v;
  if (!(t > 0)) return false;
  dt = t;
  return true;
}

bool CZepFuncSimpVerticalBounce::Init(int start, int x, int y, int vx, int vy, int ax, int ay, int floorY, int mass,
                                      int keep, int maxBounces) {
  if (maxBounces <= 0 || mass <= 0) return false;
  // Room for the start, up to maxBounces bounces and one resting segment; allocating before Term
  // keeps the old path if this fails.
  Segment* segs = new (std::nothrow) Segment[static_cast<size_t>(maxBounces) + 2];
  if (!segs) return false;
  Term();
  m_pSegments = segs;
  const double keepShare = keep / 1000.0;
  const double fl = floorY;
  segs[0] = {static_cast<double>(x), static_cast<double>(y), vx / 1000.0, vy / 1000.0, ax / 1000.0, ay / 1000.0,
             mass / 1000.0, start / 1000.0};
  int count = 1;
  for (;;) {
    const Segment p = segs[count - 1];
    double dt;
    if (!FindBounceTime(p.vy, p.ay, p.y, fl, dt)) break;
    double contact = p.start + dt;
    double cx = p.x + p.vx * dt + p.ax * dt * dt / 2;
    // Past maxBounces the object rests at the contact point with zero speed and acceleration, so
    // the loop ends.
    if (count > maxBounces) {
      segs[count++] = {cx, fl, 0, 0, 0, 0, p.mass, contact};
      break;
    }
    double impact = -(p.vy + p.ay * dt);
    double energy = p.mass * impact * impact / 2;
    // Mass cancels, so vyUp is |impact| times the root of keepShare: keep 250 and impact 10 give
    // 5. With negative ay, keep 0 ends the loop because the next contact time is 0, which
    // FindBounceTime refuses.
    double vyUp = std::sqrt(2 * (energy * keepShare) / p.mass);
    segs[count++] = {cx, fl, p.vx + p.ax * dt, vyUp, p.ax, p.ay, p.mass, contact};
  }
  m_nSegments = count;
  m_bInit = true;
  return true;
}

void CZepFuncSimpVerticalBounce::Term() {
  m_bInit = false;
  delete[] m_pSegments;
  m_pSegments = nullptr;
  m_nSegments = 0;
}

int CZepFuncSimpVerticalBounce::GetSegment(int t) const {
  if (!m_bInit) return 0;
  double q = ZepFunc_ConvTime(t);
  int n = 0;
  for (int i = 0; i < m_nSegments; i++) {
    // Starts strictly ascend, since each dt is positive, so this count is one past the index of
    // the current segment.
    if (m_pSegments[i].start <= q) n++;
  }
  return n;
}

bool CZepFuncSimpVerticalBounce::LastSegment(int t) const {
  if (!m_bInit) return false;
  return GetSegment(t) >= m_nSegments;
}

bool CZepFuncSimpVerticalBounce::GetPos(int t, int& x, int& y) {
  if (!m_bInit) return false;
  double q = ZepFunc_ConvTime(t);
  const Segment* s = nullptr;
  // Picks the last segment started strictly before q; at or before the first start, the initial
  // point is returned.
  for (int i = 0; i < m_nSegments && m_pSegments[i].start < q; i++) s = &m_pSegments[i];
  if (!s) {
    x = ZepFunc_TruncToInt(m_pSegments[0].x);
    y = ZepFunc_TruncToInt(m_pSegments[0].y);
    return true;
  }
  double d = q - s->start;
  x = ZepFunc_TruncToInt(s->x + s->vx * d + s->ax * d * d / 2);
  y = ZepFunc_TruncToInt(s->y + s->vy * d + s->ay * d * d / 2);
  return true;
}

bool CZepFuncSimpVerticalBounceYFlip::Init(int baseY, int start, int x, int y, int vx, int vy, int ax, int ay,
                                           int floorY, int mass, int keep, int maxBounces) {
  m_nBaseY = baseY;
  // Positions are flipped about baseY, speed and acceleration about 0.
  return CZepFuncSimpVerticalBounce::Init(start, x, ZepFunc_FlipY(baseY, y), vx, ZepFunc_FlipY(0, vy), ax,
                                          ZepFunc_FlipY(0, ay), ZepFunc_FlipY(baseY, floorY), mass, keep,
                                          maxBounces);
}

bool CZepFuncSimpVerticalBounceYFlip::GetPos(int t, int& x, int& y) {
  bool made = CZepFuncSimpVerticalBounce::GetPos(t, x, y);
  y = ZepFunc_FlipY(m_nBaseY, y);
  return made;
}
