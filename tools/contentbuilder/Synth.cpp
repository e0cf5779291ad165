#include "tools/contentbuilder/Synth.h"

#include "tools/loudness/Loudness.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const double kPi = 3.14159265358979323846;
const int kRate = CSynth::kRate;

// A small fixed generator, so every build makes the same noise.
class CRand {
 public:
  explicit CRand(uint32_t nSeed) : m_n(nSeed ? nSeed : 1) {}
  uint32_t Next() {
    m_n ^= m_n << 13;
    m_n ^= m_n >> 17;
    m_n ^= m_n << 5;
    return m_n;
  }
  double Unit() { return double(Next() % 1000000u) / 1000000.0; }
  double Noise() { return Unit() * 2.0 - 1.0; }
  int Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }

 private:
  uint32_t m_n;
};

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// The output buffer: adds wrap around when the sound loops, else grow it.
struct CBuffer {
  std::vector<float> v;
  bool bLoop = false;
  void Add(long i, double x) {
    if (bLoop) {
      long n = long(v.size());
      if (n == 0) return;
      i %= n;
      if (i < 0) i += n;
      v[size_t(i)] += float(x);
    } else {
      if (i < 0) return;
      if (size_t(i) >= v.size()) v.resize(size_t(i) + 1, 0.0f);
      v[size_t(i)] += float(x);
    }
  }
};

double Get(const CTemplate::Vars& vars, const char* sKey, double def) {
  auto it = vars.find(sKey);
  if (it == vars.end() || it->second.empty()) return def;
  return strtod(it->second.c_str(), nullptr);
}

std::string GetS(const CTemplate::Vars& vars, const char* sKey, const char* def) {
  auto it = vars.find(sKey);
  return it == vars.end() ? def : it->second;
}

double MidiToHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

bool ParseNote(const std::string& s, double& midi) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return false;
  int n = base[s[0] - 'A'];
  size_t i = 1;
  if (i < s.size() && s[i] == '#') n++, i++;
  else if (i < s.size() && s[i] == 'b') n--, i++;
  if (i >= s.size()) return false;
  char* pEnd = nullptr;
  long oct = strtol(s.c_str() + i, &pEnd, 10);
  if (*pEnd) return false;
  midi = double(n + 12 * (oct + 1));
  return true;
}

// One pitched note of an instrument, starting at sample 'at'.
void Note(CBuffer& out, const std::string& voice, double hz, double dur, long at, double amp, CRand& rnd) {
  if (voice == "pluck") {
    // Plucked string: a delay line of noise smoothed on every pass.
    int nLen = std::max(2, int(std::lround(kRate / hz)));
    std::vector<double> line(static_cast<size_t>(nLen), 0.0);
    for (double& x : line) x = rnd.Noise();
    double prev = 0;
    for (double& x : line) {  // soften the pluck
      x = 0.5 * (x + prev);
      prev = x;
    }
    long nTotal = long(kRate * std::max(0.9, dur + 0.5));
    size_t p = 0;
    for (long i = 0; i < nTotal; i++) {
      size_t q = (p + 1) % line.size();
      double y = line[p];
      line[p] = 0.4985 * (line[p] + line[q]);
      p = q;
      double fade = i > nTotal - 2000 ? double(nTotal - i) / 2000.0 : 1.0;
      out.Add(at + i, amp * y * fade);
    }
    return;
  }
  struct Partial {
    double ratio, level, tau;
  };
  // Up to four partials; a level of 0 ends the list.
  Partial partials[4] = {};
  double attack = 0.004, hold = 0;
  double len;
  auto set = [&](int i, double ratio, double level, double tau) { partials[i] = Partial{ratio, level, tau}; };
  if (voice == "marimba") {
    double t = 0.45 * std::pow(440.0 / hz, 0.35);
    set(0, 1.0, 1.0, t);
    set(1, 3.93, 0.28, t * 0.25);
    set(2, 9.2, 0.06, t * 0.1);
    len = t * 5;
  } else if (voice == "chime") {
    // A cue, not a church bell: it has rung out (about -35 dB) after 1.2 s.
    set(0, 1.0, 1.0, 0.34);
    set(1, 2.76, 0.45, 0.2);
    set(2, 5.40, 0.22, 0.12);
    set(3, 8.93, 0.1, 0.07);
    len = 1.2;
  } else if (voice == "bell") {
    set(0, 1.0, 1.0, 0.7);
    set(1, 2.0, 0.5, 0.5);
    set(2, 3.0, 0.25, 0.3);
    set(3, 4.2, 0.12, 0.2);
    len = 3.0;
  } else {  // "soft": a rounded tone held for the step
    set(0, 1.0, 1.0, 1e9);
    set(1, 2.0, 0.25, 1e9);
    set(2, 3.0, 0.06, 1e9);
    attack = 0.02;
    hold = std::max(0.02, dur);
    len = hold + 0.12;
  }
  long n = long(len * kRate);
  for (long i = 0; i < n; i++) {
    double t = double(i) / kRate;
    double env = t < attack ? t / attack : 1.0;
    if (voice == "soft" && t > hold) env *= std::max(0.0, 1.0 - (t - hold) / 0.12);
    double y = 0;
    for (const Partial& pt : partials) {
      if (pt.level == 0) continue;
      double f = hz * pt.ratio;
      if (f >= kRate / 2.0) continue;
      y += pt.level * std::exp(-t / pt.tau) * std::sin(2 * kPi * f * t);
    }
    double tail = i > n - 400 ? double(n - i) / 400.0 : 1.0;
    out.Add(at + i, amp * env * y * tail);
  }
}

// A noise band: a state-variable filter with its centre moving from f1 to f2.
void NoiseBand(CBuffer& out, double f1, double f2, double len, double attack, double q, long at, double amp,
               CRand& rnd) {
  long n = long(len * kRate);
  double low = 0, band = 0;
  for (long i = 0; i < n; i++) {
    double t = double(i) / double(std::max(1L, n - 1));
    double f = f1 * std::pow(f2 / f1, t);
    double k = 2 * std::sin(kPi * std::min(f, kRate / 4.0) / kRate);
    double x = rnd.Noise();
    low += k * band;
    double high = x - low - q * band;
    band += k * high;
    double sec = double(i) / kRate;
    double env = sec < attack ? sec / attack : 1.0;
    env *= std::pow(1.0 - t, 1.5);
    out.Add(at + i, amp * band * env);
  }
}

void Thud(CBuffer& out, double hz, double len, long at, double amp, CRand& rnd) {
  long n = long(len * kRate);
  double phase = 0, low = 0;
  for (long i = 0; i < n; i++) {
    double t = double(i) / kRate;
    double f = hz * (1.0 + 0.8 * std::exp(-t / 0.03));
    phase += 2 * kPi * f / kRate;
    low += 0.2 * (rnd.Noise() - low);
    double env = std::exp(-t / (len * 0.3));
    double attackEnv = std::min(1.0, t / 0.002);
    out.Add(at + i, amp * attackEnv * env * (0.85 * std::sin(phase) + 0.35 * low * std::exp(-t / 0.02)));
  }
}

void Cymbal(CBuffer& out, double len, long at, double amp, CRand& rnd) {
  long n = long(len * kRate);
  double prev = 0, prev2 = 0;
  static const double metal[] = {3120, 4370, 5230, 6610, 7790, 9030};
  for (long i = 0; i < n; i++) {
    double t = double(i) / kRate;
    double x = rnd.Noise();
    double hp = x - 2 * prev + prev2;  // second difference: the bright part
    prev2 = prev;
    prev = x;
    double m = 0;
    for (double f : metal) m += std::sin(2 * kPi * f * t + f);
    double env = std::min(1.0, t / 0.003) * std::exp(-t / (len * 0.28));
    double tail = i > n - 800 ? double(n - i) / 800.0 : 1.0;
    out.Add(at + i, amp * env * tail * (0.22 * hp + 0.05 * m));
  }
}

// One knock of a hammer on wood: the head's click, the board's short woody
// note and a dull body under them.
void HammerTap(CBuffer& out, long at, double amp, double pitch, CRand& rnd) {
  NoiseBand(out, 3800, 2600, 0.012, 0.0005, 0.4, at, amp * 0.7, rnd);
  long n = long(0.16 * kRate);
  double ph1 = 0, ph2 = 0;
  for (long i = 0; i < n; i++) {
    double t = double(i) / kRate;
    ph1 += 2 * kPi * pitch * (1 + 0.25 * std::exp(-t / 0.01)) / kRate;
    ph2 += 2 * kPi * pitch * 3.4 / kRate;
    double y = 0.8 * std::sin(ph1) * std::exp(-t / 0.035) + 0.35 * std::sin(ph2) * std::exp(-t / 0.02);
    out.Add(at + i, amp * std::min(1.0, t / 0.0008) * y);
  }
}

// --- the work of the building jobs ------------------------------------------
//
// Each piece below is one event of a job's loop, shaped so that it swells
// in and dies away on its own (no edge a speaker would click on), and
// built from resonances (a board's note, a blade's ring, a motor's
// harmonics) rather than plain noise, so that it reads as the work.

// A struck resonance: a damped sine with a soft 1 ms onset.
void Ping(CBuffer& out, long at, double hz, double tau, double amp) {
  if (hz >= kRate / 2.0) return;
  long n = long(std::min(1.5, tau * 7) * kRate);
  double onset = 0.001 * kRate;
  for (long i = 0; i < n; i++) {
    double t = double(i) / kRate;
    double env = i < onset ? 0.5 - 0.5 * std::cos(kPi * i / onset) : 1.0;
    out.Add(at + i, amp * env * std::exp(-t / tau) * std::sin(2 * kPi * hz * t));
  }
}

// A swell of filtered noise: rises over 'rise' of its length and falls
// away over the rest (raised-cosine shapes), its band centre gliding from
// f1 to f2. 'grain' (0..1) roughens it with a smooth random flutter.
void Swell(CBuffer& out, long at, double len, double f1, double f2, double q, double rise, double amp, double grain,
           CRand& rnd) {
  long n = long(len * kRate);
  double low = 0, band = 0, flutter = 1, target = 1;
  for (long i = 0; i < n; i++) {
    double t = double(i) / double(std::max(1L, n - 1));
    double f = f1 * std::pow(f2 / f1, t);
    double k = 2 * std::sin(kPi * std::min(f, kRate / 4.0) / kRate);
    low += k * band;
    double high = rnd.Noise() - low - q * band;
    band += k * high;
    double env = t < rise ? 0.5 - 0.5 * std::cos(kPi * t / rise) : 0.5 + 0.5 * std::cos(kPi * (t - rise) / (1 - rise));
    if (grain > 0) {
      if (i % 90 == 0) target = 1 - grain + grain * 2 * rnd.Unit();
      flutter += 0.02 * (target - flutter);
    }
    out.Add(at + i, amp * band * env * flutter);
  }
}

// A tone of a few harmonics whose pitch glides from f1 to f2, with soft
// ends of 'edge' seconds: a motor's whine, a hinge's squeak.
void Glide(CBuffer& out, long at, double len, double f1, double f2, int nHarmonics, double edge, double vibrato,
           double amp) {
  long n = long(len * kRate);
  long nEdge = std::max(1L, long(edge * kRate));
  double phase = 0;
  for (long i = 0; i < n; i++) {
    double t = double(i) / double(std::max(1L, n - 1));
    double f = f1 + (f2 - f1) * (0.5 - 0.5 * std::cos(kPi * t));
    f *= 1 + vibrato * std::sin(2 * kPi * 7.0 * double(i) / kRate);
    phase += 2 * kPi * f / kRate;
    double y = 0;
    for (int h = 1; h <= nHarmonics; h++)
      if (f * h < kRate / 2.0) y += std::sin(h * phase) / h;
    double env = 1.0;
    if (i < nEdge) env = 0.5 - 0.5 * std::cos(kPi * i / nEdge);
    if (n - i < nEdge) env = 0.5 - 0.5 * std::cos(kPi * (n - i) / nEdge);
    out.Add(at + i, amp * env * y);
  }
}

// A hand saw's stroke: the teeth tick through the wood at a rate that
// follows the stroke's speed, each tick ringing in the blade.
void SawStroke(CBuffer& out, long at, double len, double amp, CRand& rnd) {
  long n = long(len * kRate);
  double phase = 1, low = 0, band = 0;
  for (long i = 0; i < n; i++) {
    double t = double(i) / double(std::max(1L, n - 1));
    double speed = std::sin(kPi * t);
    phase += (55 + 110 * speed) / kRate;
    if (phase >= 1) phase -= 1;
    double tick = std::exp(-phase * 25) + 0.25 * std::exp(-phase * 6) * rnd.Noise();
    double k = 2 * std::sin(kPi * 2300 / kRate);
    low += k * band;
    double high = tick - low - 0.35 * band;
    band += k * high;
    double env = std::pow(speed, 0.8);
    out.Add(at + i, amp * env * (band + 0.6 * tick));
  }
}

// A nail driven home: the hammer's knock on the board, pitched a little
// higher each blow as the nail goes in.
void NailTap(CBuffer& out, long at, double amp, double pitch, CRand& rnd) {
  Ping(out, at, pitch, 0.045, amp * 0.9);
  Ping(out, at, pitch * 2.7, 0.02, amp * 0.35);
  Ping(out, at, 2600 + 600 * rnd.Unit(), 0.006, amp * 0.5);
  Ping(out, at, pitch * 0.5, 0.06, amp * 0.4);
}

// Bits of brick and plaster: small hard pieces clacking as they land.
void Rubble(CBuffer& out, long at, double len, int nPieces, double amp, CRand& rnd) {
  for (int g = 0; g < nPieces; g++) {
    double u = rnd.Unit();
    double dt = len * u * u;
    double f = 700 + 2200 * rnd.Unit();
    Ping(out, at + long(dt * kRate), f, 0.008 + 0.012 * rnd.Unit(), amp * (0.4 + 0.6 * rnd.Unit()) * (1 - 0.7 * u));
  }
}

// The sounds of the building jobs, looped while a job runs: PATTERN lays
// the events out on a grid of STEP seconds ('.' a rest; the letters are the
// kind's own). The pattern should end in rests, so that the loop starts and
// joins where the work is quiet.
bool JobFoley(CBuffer& out, const std::string& kind, const std::string& pattern, double step, CRand& rnd,
              std::string& sError) {
  long nLoop = long(out.v.size());
  long nStep = long(step * kRate);
  int nSteps = int(nLoop / std::max(1L, nStep));
  int nTaps = 0;
  for (int k = 0; k < nSteps; k++) {
    char c = pattern[size_t(k) % pattern.size()];
    if (c == '.') {
      nTaps = 0;
      continue;
    }
    long at = long(k) * nStep + long(0.004 * kRate * rnd.Unit());
    double v = 0.9 + 0.2 * rnd.Unit();
    bool bKnown = true;
    if (kind == "carpentry") {
      // Construct: nails hammered home, then boards sawn.
      if (c == 'h') NailTap(out, at, v, 190 + 14 * nTaps++, rnd);
      else if (c == 's') SawStroke(out, at, step * 2.8, 0.55 * v, rnd);
      else bKnown = false;
    } else if (kind == "wrecking") {
      // Demolish: a sledge's blow and the wall crumbling after it; 'c' a
      // section of wall giving way, rumbling down.
      if (c == 'b') {
        Ping(out, at, 58 + 8 * rnd.Unit(), 0.12, v);
        Ping(out, at, 130 + 20 * rnd.Unit(), 0.05, 0.5 * v);
        Swell(out, at, 0.35, 900, 300, 0.8, 0.04, 0.5 * v, 0.6, rnd);
        Rubble(out, at + long(0.05 * kRate), 0.6, 18, 0.35 * v, rnd);
      } else if (c == 'c') {
        Swell(out, at, step * 3.5, 260, 90, 0.9, 0.12, 1.2 * v, 0.7, rnd);
        Ping(out, at, 48, 0.3, 0.8 * v);
        Rubble(out, at + long(0.1 * kRate), step * 3, 40, 0.3 * v, rnd);
      } else {
        bKnown = false;
      }
    } else if (kind == "roller") {
      // Paint: a roller rolled up and down the wall (its sticky hiss and the
      // squeak of its frame at the turn), dipped in the tray.
      if (c == 'u' || c == 'd') {
        bool bUp = c == 'u';
        Swell(out, at, step * 3, bUp ? 380 : 520, bUp ? 560 : 360, 0.6, 0.3, 0.6 * v, 0.5, rnd);
        Glide(out, at + long(step * 2.3 * kRate), 0.16, bUp ? 1180 : 1040, bUp ? 1320 : 960, 2, 0.05, 0.01,
              0.09 * v);
      } else if (c == 't') {
        // The wet roll in the tray: a soft bubbling squelch.
        for (int b = 0; b < 5; b++) {
          double f = 190 + 120 * rnd.Unit();
          Glide(out, at + long(b * 0.055 * kRate), 0.07, f, f * 1.6, 1, 0.02, 0, 0.22 * v);
        }
        Swell(out, at, step * 1.2, 300, 220, 0.7, 0.3, 0.4 * v, 0.6, rnd);
      } else {
        bKnown = false;
      }
    } else if (kind == "garden") {
      // Landscape: a spade cut into the soil and its earth tipped out; a
      // rake's tines combing the bed.
      if (c == 'd') {
        Swell(out, at, 0.14, 1400, 700, 0.7, 0.12, 0.7 * v, 0.5, rnd);
        Ping(out, at, 1850, 0.05, 0.12 * v);
        Ping(out, at, 2930, 0.03, 0.06 * v);
        long drop = at + long(step * 1.2 * kRate);
        Ping(out, drop, 85, 0.06, 0.5 * v);
        Swell(out, drop, 0.25, 500, 260, 0.8, 0.1, 0.5 * v, 0.7, rnd);
      } else if (c == 'r') {
        Swell(out, at, step * 1.9, 900, 650, 0.7, 0.35, 0.35 * v, 0.6, rnd);
        for (int g = 0; g < 40; g++) {
          double u = rnd.Unit();
          Ping(out, at + long(step * 1.8 * u * kRate), 2300 + 1500 * rnd.Unit(), 0.006,
               0.14 * v * std::sin(kPi * u));
        }
      } else {
        bKnown = false;
      }
    } else if (kind == "drill") {
      // Upgrade: a cordless drill spinning up and driving a screw, and a
      // ratchet turned by hand.
      if (c == 'd') {
        Glide(out, at, step * 3, 150, 240, 6, 0.06, 0.004, 0.35 * v);
        Swell(out, at, step * 3, 2600, 3000, 0.5, 0.2, 0.08 * v, 0.3, rnd);
      } else if (c == 'r') {
        for (int g = 0; g < 4; g++) {
          long t = at + long(g * step * 0.25 * kRate);
          Ping(out, t, 3100 + 200 * rnd.Unit(), 0.01, 0.3 * v);
          Ping(out, t, 1250, 0.015, 0.15 * v);
        }
      } else {
        bKnown = false;
      }
    } else if (kind == "clipboard") {
      // Inspect: notes scribbled on a clipboard, the pencil tapped on it,
      // a knuckle knocking on a wall to hear it.
      if (c == 'w') {
        // Each stroke of the lead: its hiss on the paper and the faint
        // whistle of the board under it.
        for (int g = 0; g < 4; g++) {
          double len = 0.08 + 0.06 * rnd.Unit();
          double f = 2600 + 900 * rnd.Unit();
          long t = at + long(g * step * 0.22 * kRate);
          Swell(out, t, len, f, 3400, 0.3, 0.4, 0.9 * v, 0.5, rnd);
          Glide(out, t, len, f * 0.6, f * 0.66, 2, len * 0.4, 0.01, 0.5 * v);
        }
      } else if (c == 't') {
        Ping(out, at, 1150 + 80 * rnd.Unit(), 0.018, 0.35 * v);
        Ping(out, at, 2900, 0.006, 0.15 * v);
      } else if (c == 'k') {
        Ping(out, at, 210 + 20 * rnd.Unit(), 0.05, 0.7 * v);
        Ping(out, at, 640, 0.02, 0.25 * v);
      } else {
        bKnown = false;
      }
    } else if (kind == "shopdoor") {
      // Assign: the new hand's steps to the shop and its door's bell.
      if (c == 'f') {
        Ping(out, at, 95 + 10 * rnd.Unit(), 0.03, 0.5 * v);
        Swell(out, at, 0.22, 900, 500, 0.9, 0.15, 0.15 * v, 0.5, rnd);
      } else if (c == 'b') {
        static const double bell[] = {1568, 2094, 2637};
        for (int g = 0; g < 3; g++)
          for (double f : bell) Ping(out, at + long(g * 0.07 * kRate), f * (1 + 0.004 * g), 0.25, 0.11 * v);
      } else {
        bKnown = false;
      }
    } else {
      sError = "unknown foley kind '" + kind + "'";
      return false;
    }
    if (!bKnown) {
      sError = std::string("foley kind '") + kind + "' has no event '" + c + "'";
      return false;
    }
  }
  return true;
}

// The repair job's loop: taps of a hammer on boards, laid out by PATTERN on
// a grid of STEP seconds ('x' a full tap, 'o' a lighter one, '.' a rest).
bool HammerFoley(CBuffer& out, const std::string& pattern, double step, CRand& rnd) {
  long nLoop = long(out.v.size());
  long nStep = long(step * kRate);
  int nSteps = int(nLoop / std::max(1L, nStep));
  for (int k = 0; k < nSteps; k++) {
    char c = pattern[size_t(k) % pattern.size()];
    if (c == '.') continue;
    double amp = (c == 'o' ? 0.55 : 1.0) * (0.9 + 0.2 * rnd.Unit());
    long at = long(k) * nStep + long(0.006 * kRate * rnd.Unit());
    HammerTap(out, at, amp, 170 + 40 * rnd.Unit(), rnd);
  }
  return true;
}

bool Foley(CBuffer& out, const CTemplate::Vars& r, CRand& rnd, std::string& sError) {
  std::string kind = GetS(r, "kind", "hammer");
  std::string pattern = GetS(r, "pattern", "x.");
  double step = Get(r, "step", 0.2);
  if (pattern.empty() || step <= 0) {
    sError = "foley needs a pattern and a step";
    return false;
  }
  if (kind == "hammer") return HammerFoley(out, pattern, step, rnd);
  return JobFoley(out, kind, pattern, step, rnd, sError);
}

// The notes of a recipe: "C5/0.1 E5+G5/0.2 -/0.1".
bool PlayNotes(CBuffer& out, const CTemplate::Vars& r, long at, CRand& rnd, std::string& sError, long& end) {
  std::string voice = GetS(r, "voice", "marimba");
  double gain = Get(r, "gain", 0.7);
  int octave = int(Get(r, "octave", 0));
  int repeat = std::max(1, int(Get(r, "repeat", 1)));
  std::istringstream words(GetS(r, "notes", ""));
  std::vector<std::string> list;
  std::string w;
  while (words >> w) list.push_back(w);
  long pos = at;
  for (int k = 0; k < repeat; k++) {
    int nIndex = 0;
    for (const std::string& word : list) {
      size_t nSlash = word.find('/');
      if (nSlash == std::string::npos) {
        sError = "note without a step: " + word;
        return false;
      }
      double step = strtod(word.c_str() + nSlash + 1, nullptr);
      std::string chord = word.substr(0, nSlash);
      if (chord != "-") {
        size_t b = 0;
        while (b <= chord.size()) {
          size_t e = chord.find('+', b);
          if (e == std::string::npos) e = chord.size();
          double midi;
          if (!ParseNote(chord.substr(b, e - b), midi)) {
            sError = "bad note " + chord.substr(b, e - b);
            return false;
          }
          // Later notes of a phrase a little softer, like a light touch.
          double amp = gain * (nIndex == 0 ? 1.0 : 0.85);
          Note(out, voice, MidiToHz(midi + 12 * octave), step, pos, amp, rnd);
          b = e + 1;
        }
      }
      pos += long(step * kRate);
      nIndex++;
    }
  }
  end = pos;
  return true;
}

// A looping piece: bass, strummed chords, a melody and a light shaker.
void Tune(CBuffer& out, const CTemplate::Vars& r, CRand& rnd) {
  double bpm = Get(r, "bpm", 100);
  int bars = std::max(4, int(Get(r, "bars", 16)));
  int key = int(Get(r, "key", 60));
  std::string lead = GetS(r, "lead", "marimba");
  std::vector<int> prog;
  {
    std::istringstream s(GetS(r, "prog", "0 7 9 5"));
    int d;
    while (s >> d) prog.push_back(d);
    if (prog.empty()) prog = {0, 7, 9, 5};
  }
  double beat = 60.0 / bpm;
  long nBeat = long(beat * kRate);
  out.v.assign(size_t(nBeat * 4 * bars), 0.0f);
  out.bLoop = true;
  static const int scale[] = {0, 2, 4, 7, 9};  // major pentatonic
  auto chordTones = [&](int deg) {
    bool minor = deg == 9 || deg == 2 || deg == 4;
    return std::vector<int>{deg, deg + (minor ? 3 : 4), deg + 7};
  };
  // Two melodic phrases of four bars, played A B A B' over the chords.
  std::vector<std::vector<std::pair<double, int>>> phrases(2);
  static const double rhythms[][4] = {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {1, 0.5, 0.5, 2}, {2, 1, 1, 0}};
  for (int p = 0; p < 2; p++) {
    int note = 2 + rnd.Below(3);  // index into the scale, 0..9 over two octaves
    for (int b = 0; b < 4; b++) {
      const double* rh = rhythms[rnd.Below(5)];
      if (b == 3) rh = rhythms[4];
      for (int k = 0; k < 4 && rh[k] > 0; k++) {
        int step = rnd.Below(5) - 2;
        note = std::min(9, std::max(0, note + step));
        phrases[size_t(p)].push_back({rh[k], note});
      }
    }
  }
  for (int bar = 0; bar < bars; bar++) {
    int deg = prog[size_t(bar) % prog.size()];
    std::vector<int> tones = chordTones(deg);
    long barStart = long(bar) * 4 * nBeat;
    // Bass on beats 1 and 3.
    for (int b : {0, 2}) {
      int m = key - 24 + tones[b == 0 ? 0 : 2] % 12;
      Note(out, "pluck", MidiToHz(m), beat * 2, barStart + b * nBeat, 0.55, rnd);
    }
    // Strummed chord on every beat, the off-beats lighter.
    for (int b = 0; b < 4; b++)
      for (size_t t = 0; t < tones.size(); t++) {
        int m = key - 12 + tones[t] % 12 + (tones[t] % 12 < 5 ? 12 : 0);
        Note(out, "pluck", MidiToHz(m), beat, barStart + b * nBeat + long(t) * 140, b % 2 ? 0.12 : 0.18, rnd);
      }
    // Shaker on the eighths.
    for (int e = 0; e < 8; e++) {
      CRand shake(uint32_t(bar * 8 + e + 7));
      NoiseBand(out, 6000, 5000, 0.06, 0.005, 0.6, barStart + e * nBeat / 2, e % 2 ? 0.05 : 0.09, shake);
    }
    // Melody.
    int phraseBar = bar % 8;
    const auto& phrase = phrases[size_t(phraseBar / 4)];
    int barInPhrase = phraseBar % 4;
    double beatPos = 0;
    int seen = 0;
    for (const auto& nt : phrase) {
      // Notes belonging to this bar of the phrase: count 4 beats a bar.
      int noteBar = int(beatPos / 4.0);
      if (noteBar == barInPhrase) {
        int idx = nt.second;
        int m = key + 12 * (idx / 5) + scale[idx % 5];
        bool lastBar = bar == bars - 1;
        if (lastBar && seen == 0) m = key + 12;  // settle home at the end
        long at = long(bar) * 4 * nBeat + long((beatPos - 4.0 * noteBar) * nBeat);
        Note(out, lead, MidiToHz(m), nt.first * beat, at, 0.42, rnd);
        seen++;
      }
      beatPos += nt.first;
    }
  }
}

// Second-order filter sections (the usual audio cookbook forms), run round
// a loop twice so that the second lap is the loop's steady state and its end
// leads into its start.
struct CBiquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  static CBiquad Make(bool bHigh, double hz) {
    const double w = 2 * kPi * hz / kRate, c = std::cos(w), a = std::sin(w) / (2 * 0.7071);
    CBiquad f;
    const double a0 = 1 + a;
    f.b0 = (bHigh ? (1 + c) / 2 : (1 - c) / 2) / a0;
    f.b1 = (bHigh ? -(1 + c) : 1 - c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - a) / a0;
    return f;
  }
  void RunLoop(std::vector<float>& v) const {
    const size_t n = v.size();
    if (n == 0) return;
    std::vector<float> in = v;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t k = 0; k < 2 * n; k++) {
      const double x = in[k % n];
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      if (k >= n) v[k - n] = float(y);
    }
  }
};

// A band of noise that repeats exactly with the loop: lo..hi Hz.
std::vector<float> LoopNoise(size_t n, double lo, double hi, CRand& rnd) {
  std::vector<float> v(n);
  for (float& x : v) x = float(rnd.Noise());
  CBiquad::Make(false, hi).RunLoop(v);
  CBiquad::Make(true, lo).RunLoop(v);
  return v;
}

// A slow swell with whole cycles in the loop: 1 - depth .. 1.
double Swell(long i, long n, double cycles, double phase, double depth) {
  return 1 - depth * 0.5 * (1 + std::sin(2 * kPi * (cycles * double(i) / double(n) + phase)));
}

// One bird call: a few chirps, each a short tone gliding up, down or
// warbling.
void BirdCall(CBuffer& out, long at, double base, double amp, CRand& rnd) {
  int syllables = 2 + rnd.Below(5);
  int kind = rnd.Below(3);
  for (int s = 0; s < syllables; s++) {
    double sl = 0.05 + 0.06 * rnd.Unit();
    long m = long(sl * kRate);
    double phase = 0;
    for (long i = 0; i < m; i++) {
      double t = double(i) / double(m);
      double f = kind == 0 ? base * (1.0 + 0.35 * t) : kind == 1 ? base * (1.3 - 0.4 * t)
                                                                 : base * (1.0 + 0.15 * std::sin(2 * kPi * 3 * t));
      phase += 2 * kPi * f / kRate;
      double env = std::sin(kPi * t);
      out.Add(at + i, amp * env * env * std::sin(phase));
    }
    at += m + long((0.02 + 0.05 * rnd.Unit()) * kRate);
  }
}

// A looping outdoor ambience: birds over a breeze, and what the scene adds
// (park: leaves and a fountain; town: distant traffic and a bicycle bell;
// country: crickets). Everything wraps round the loop, the noise repeats
// with it, and a final high-pass keeps the loop free of rumble and offset.
void Birds(CBuffer& out, const CTemplate::Vars& r, CRand& rnd) {
  double len = Get(r, "length", 40);
  double density = Get(r, "density", 0.5);
  std::string scene = GetS(r, "scene", "park");
  long n = long(len * kRate);
  out.v.assign(size_t(n), 0.0f);
  out.bLoop = true;

  // The breeze: a soft band of air, swelling slowly.
  std::vector<float> air = LoopNoise(size_t(n), 250, 1400, rnd);
  for (long i = 0; i < n; i++) out.v[size_t(i)] += float(0.9 * air[size_t(i)] * Swell(i, n, 3, 0.0, 0.6));

  if (scene == "park") {
    // Leaves: brighter rustles that come and go; a fountain's steady trickle.
    std::vector<float> leaves = LoopNoise(size_t(n), 1500, 6000, rnd);
    std::vector<float> water = LoopNoise(size_t(n), 600, 3000, rnd);
    for (long i = 0; i < n; i++)
      out.v[size_t(i)] += float(0.5 * leaves[size_t(i)] * Swell(i, n, 7, 0.3, 0.9) + 0.25 * water[size_t(i)]);
  } else if (scene == "town") {
    // Traffic far away: a low band (above the rumble) in long swells.
    std::vector<float> road = LoopNoise(size_t(n), 160, 700, rnd);
    for (long i = 0; i < n; i++) out.v[size_t(i)] += float(0.8 * road[size_t(i)] * Swell(i, n, 4, 0.6, 0.8));
    // Now and then a bicycle bell down the street.
    int nBells = std::max(1, int(len / 15));
    for (int b = 0; b < nBells; b++) {
      long at = long(rnd.Unit() * double(n));
      for (int ring = 0; ring < 2; ring++)
        Note(out, "bell", 2637, 0.5, at + ring * long(0.12 * kRate), 0.05, rnd);
    }
  } else if (scene == "country") {
    // Crickets: fast pulses of a high tone in gentle waves.
    long pulse = long(0.045 * kRate);
    double phase = 0;
    for (long i = 0; i < n; i++) {
      phase += 2 * kPi * 4400 / kRate;
      long k = i % (pulse * 6);
      double gate = k < pulse * 3 && (k / (pulse / 3)) % 2 == 0 ? 1 : 0;
      out.v[size_t(i)] += float(0.035 * gate * std::sin(phase) * Swell(i, n, 5, 0.2, 0.7));
    }
  }

  int nCalls = int(len * density * 1.2);
  for (int c = 0; c < nCalls; c++) {
    long at = long(rnd.Unit() * double(n));
    BirdCall(out, at, 2300 + 2200 * rnd.Unit(), 0.08 + 0.12 * rnd.Unit(), rnd);
  }

  // No rumble, no offset.
  CBiquad::Make(true, 120).RunLoop(out.v);
  double mean = 0;
  for (float x : out.v) mean += x;
  mean /= double(n);
  for (float& x : out.v) x -= float(mean);
}

}  // namespace

bool CSynth::Render(const CTemplate::Vars& r, std::vector<float>& samples, std::string& sError) {
  std::string voice = GetS(r, "voice", "");
  CRand rnd(Hash(GetS(r, "seed", "")) ^ Hash(GetS(r, "notes", "")) ^ Hash(voice));
  CBuffer out;
  double length = Get(r, "length", 0);
  bool bLoop = Get(r, "loop", 0) != 0;
  if (bLoop) {
    if (length <= 0) {
      sError = "a looping sound needs a length";
      return false;
    }
    out.bLoop = true;
    out.v.assign(size_t(length * kRate), 0.0f);
  }
  double gain = Get(r, "gain", 0.7);
  if (voice == "marimba" || voice == "pluck" || voice == "chime" || voice == "soft" || voice == "bell") {
    long end = 0;
    long pos = 0;
    // A loop repeats its phrase to fill the length.
    do {
      if (!PlayNotes(out, r, pos, rnd, sError, end)) return false;
      if (end <= pos) break;
      pos = end;
    } while (bLoop && pos < long(out.v.size()));
  } else if (voice == "noise") {
    double len = length > 0 ? length : 0.4;
    NoiseBand(out, Get(r, "f1", 500), Get(r, "f2", 2000), len, Get(r, "attack", 0.05), Get(r, "q", 0.5), 0, gain, rnd);
    if (bLoop) {
      // Looping noise: a steady band, several overlapping grains.
      for (double t = 0.0; t < len; t += 0.25)
        NoiseBand(out, Get(r, "f1", 500), Get(r, "f1", 500), 0.5, 0.25, Get(r, "q", 0.5), long(t * kRate),
                  gain * 0.5, rnd);
    }
  } else if (voice == "thud") {
    Thud(out, Get(r, "f1", 90), length > 0 ? length : 0.35, 0, gain, rnd);
  } else if (voice == "click") {
    NoiseBand(out, 3500, 2500, 0.025, 0.001, 0.3, 0, gain, rnd);
    Note(out, "marimba", Get(r, "f1", 1200), 0.02, 0, gain * 0.35, rnd);
    // A click is over at once, whatever its little note would ring on.
    if (length <= 0) length = 0.12;
  } else if (voice == "foley") {
    if (!bLoop) {
      sError = "foley is the loop of a job: it needs loop=1";
      return false;
    }
    if (!Foley(out, r, rnd, sError)) return false;
  } else if (voice == "drumroll") {
    // A roll on soft toms that swells, then an accent.
    double len = length > 0 ? length : 1.2;
    double t = 0;
    int k = 0;
    while (t < len - 0.15) {
      double p = t / len;
      CRand hit(uint32_t(k * 31 + 5));
      Thud(out, 120 + 30 * ((k % 2) ? 1 : 0), 0.18, long(t * kRate), gain * (0.25 + 0.55 * p), hit);
      t += 0.055 + 0.01 * hit.Unit();
      k++;
    }
    Thud(out, 95, 0.5, long((len - 0.15) * kRate), gain, rnd);
  } else if (voice == "cymbal") {
    Cymbal(out, length > 0 ? length : 2.0, 0, gain, rnd);
  } else if (voice == "explosion") {
    // A sharp crack, a body that small speakers still carry, and debris
    // rattling down after it.
    double len = length > 0 ? length : 1.1;
    NoiseBand(out, 4200, 2000, 0.07, 0.0008, 0.3, 0, gain * 0.9, rnd);
    Thud(out, Get(r, "f1", 70), len * 0.8, 0, gain * 0.8, rnd);
    NoiseBand(out, 1100, 260, len * 0.7, 0.004, 0.6, 0, gain * 0.9, rnd);
    for (int k = 0; k < 16; k++) {
      double t = 0.12 + (len * 0.75) * rnd.Unit();
      double p = t / len;
      double f = 1400 + 2600 * rnd.Unit();
      NoiseBand(out, f, f * 0.8, 0.02 + 0.03 * rnd.Unit(), 0.001, 0.4, long(t * kRate), gain * 0.35 * (1.0 - p), rnd);
    }
  } else if (voice == "applause") {
    // Many hands: short bright claps at random, swelling in and dying away,
    // over a soft wash of the crowd.
    double len = length > 0 ? length : 2.5;
    int nClaps = int(len * 70);
    for (int k = 0; k < nClaps; k++) {
      double t = (len - 0.05) * rnd.Unit();
      double p = t / len;
      double swell = std::min(1.0, t / 0.35) * (p > 0.6 ? std::max(0.0, (1.0 - p) / 0.4) : 1.0);
      double f = 1100 + 1500 * rnd.Unit();
      NoiseBand(out, f, f * 0.9, 0.012 + 0.018 * rnd.Unit(), 0.0004, 0.7, long(t * kRate),
                gain * swell * (0.5 + 0.5 * rnd.Unit()), rnd);
    }
    NoiseBand(out, 1500, 1100, len, 0.3, 0.9, 0, gain * 0.12, rnd);
  } else if (voice == "tune") {
    Tune(out, r, rnd);
  } else if (voice == "birds") {
    Birds(out, r, rnd);
  } else {
    sError = "unknown voice '" + voice + "'";
    return false;
  }
  // Optional second layer: a sweep of noise under the notes ("whoosh").
  if (r.count("whoosh")) {
    double len = Get(r, "whoosh", 0.3);
    NoiseBand(out, Get(r, "w1", 400), Get(r, "w2", 2400), len, len * 0.6, 0.4, 0, gain * 0.6, rnd);
  }
  if (!bLoop && length > 0) out.v.resize(size_t(length * kRate), 0.0f);
  if (out.v.empty()) {
    sError = "the recipe makes no sound";
    return false;
  }
  // drive=D warms the sound up before it is set to its level: a soft
  // saturation (D times the sound's own peak drives it to tanh(D)), which
  // packs a loud, spiky sound (a blast) into its peak so that it can be
  // heard at the loudness it asks for.
  float peak = 0;
  for (float x : out.v) peak = std::max(peak, std::fabs(x));
  const double drive = Get(r, "drive", 0);
  if (drive > 0 && peak > 0) {
    for (float& x : out.v) x = float(std::tanh(drive * x / peak));
    peak = 0;
    for (float x : out.v) peak = std::max(peak, std::fabs(x));
  }
  // Normalise to the wanted peak; a short fade at both ends of one-shots.
  const bool bRepeats = bLoop || voice == "tune" || voice == "birds";
  double scale = peak > 0 ? gain / peak : 0;
  if (voice == "tune" || voice == "birds") scale = peak > 0 ? Get(r, "gain", 0.8) / peak : 0;
  // lufs=L sets the sound's loudness instead, so that sounds heard side by
  // side sit at their levels: a sound that repeats by its integrated
  // loudness, a one-shot by its loudest 400 ms. The peak stays under gain;
  // a level the peak will not allow is an error, not a quieter sound.
  if (r.count("lufs") && peak > 0) {
    const double target = Get(r, "lufs", -23);
    CLoudness meter;
    meter.Measure(out.v, kRate, bRepeats);
    const double measured = bRepeats ? meter.GetIntegrated() : meter.GetMaxMomentary();
    if (measured <= CLoudness::kSilence) {
      sError = "the sound is too quiet to set to a loudness";
      return false;
    }
    scale = std::pow(10.0, (target - measured) / 20.0);
    if (scale * peak > gain * 1.0001) {
      char sWhy[160];
      snprintf(sWhy, sizeof sWhy, "lufs=%.1f needs a peak of %.2f over gain=%.2f (reaches %.1f LUFS): give it drive=",
               target, scale * peak, gain, target + 20 * std::log10(gain / (scale * peak)));
      sError = sWhy;
      return false;
    }
  }
  // One-shots end where their sound dies away (below about -54 dB).
  size_t n = out.v.size();
  if (!bLoop && length <= 0 && peak > 0) {
    size_t nLast = n;
    while (nLast > 1 && std::fabs(out.v[nLast - 1] * scale) < 0.002) nLast--;
    n = std::min(n, nLast + 220);
  }
  // Whatever repeats is centred on zero: a constant offset would thump at
  // every start and stop of the loop.
  double mean = 0;
  if (bRepeats && n > 0) {
    for (size_t i = 0; i < n; i++) mean += out.v[i];
    mean /= double(n);
  }
  // A one-shot cut to its length fades out over up to 60 ms; one that ends
  // on its own only needs a few milliseconds.
  size_t nFade = (!bLoop && length > 0) ? std::max<size_t>(200, std::min<size_t>(n / 3, size_t(0.06 * kRate))) : 200;
  samples.resize(n);
  for (size_t i = 0; i < n; i++) {
    double y = (out.v[i] - mean) * scale;
    if (!bRepeats) {
      if (i + nFade > n) y *= double(n - i) / double(nFade);
    }
    samples[i] = float(std::max(-1.0, std::min(1.0, y)));
  }
  return true;
}

std::string CSynth::WriteWav(const std::vector<float>& samples) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  uint32_t nData = uint32_t(samples.size() * 2);
  out += "RIFF";
  put32(36 + nData);
  out += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(nData);
  for (float x : samples) put16(uint16_t(int16_t(std::lround(x * 32767.0))));
  return out;
}

bool CSynth::WriteOgg(const std::vector<float>& samples, int nSerial, std::string& sOut, std::string& sError) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.35f) != 0) {
    vorbis_info_clear(&vi);
    sError = "the Vorbis encoder refused the settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  std::string sSize = std::to_string(samples.size() * 2);
  vorbis_comment_add_tag(&vc, "ORIGSIZE", sSize.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, nSerial);
  ogg_packet header, headerComm, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComm);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page og;
  sOut.clear();
  while (ogg_stream_flush(&os, &og)) {
    sOut.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
    sOut.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
  }
  size_t nPos = 0;
  bool bEnd = false;
  while (!bEnd) {
    size_t nChunk = std::min<size_t>(4096, samples.size() - nPos);
    if (nChunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(nChunk));
      memcpy(buf[0], samples.data() + nPos, nChunk * sizeof(float));
      vorbis_analysis_wrote(&vd, int(nChunk));
      nPos += nChunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!bEnd && ogg_stream_pageout(&os, &og)) {
          sOut.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
          sOut.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
          if (ogg_page_eos(&og)) bEnd = true;
        }
      }
    }
    if (nChunk == 0 && !bEnd) {
      while (ogg_stream_flush(&os, &og)) {
        sOut.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        sOut.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
      }
      bEnd = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}
