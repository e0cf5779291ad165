// Points of the game's 1024 x 768 picture and the colours that mark a screen
// there: the tests that drive the running program look at its window
// through these to tell which screen it shows.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/WindowShot.h"

namespace gwtest {

// A point and the colour it must (or, with bNot, must not) be near: the
// sum of the three channels' differences at most tol.
struct Probe {
  int x, y;
  Rgb rgb;
  int tol = 45;
  bool bNot = false;
};
typedef std::vector<Probe> Probes;

inline int Dist(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The probes the shot does not meet, in words; empty when it meets them all.
inline std::string Mismatch(const WindowShot& s, const Probes& probes) {
  std::ostringstream why;
  for (const Probe& p : probes) {
    const Rgb c = s.At(p.x, p.y);
    const bool bNear = Dist(c, p.rgb) <= p.tol;
    if (bNear == p.bNot)
      why << "(" << p.x << "," << p.y << ") is " << c[0] << "," << c[1] << "," << c[2] << (p.bNot ? " not" : "")
          << " wanted near " << p.rgb[0] << "," << p.rgb[1] << "," << p.rgb[2] << "; ";
  }
  return why.str();
}

// The whole picture was caught and it meets every probe.
inline bool Shows(const WindowShot& s, const Probes& probes) {
  return s.w >= 1024 && s.h >= 768 && Mismatch(s, probes).empty();
}

}  // namespace gwtest
