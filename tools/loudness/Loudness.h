// A loudness meter for mono sounds after EBU R128: the signal is K-weighted
// (a high shelf of about +4 dB above 2 kHz and a high-pass near 40 Hz),
// its mean square taken over 400 ms blocks (momentary, every 100 ms) or
// 3 s windows (short-term), and given in LUFS, -0.691 + 10 log10(mean
// square). The integrated loudness gates its blocks twice: at -70 LUFS and
// 10 LU under the mean of the blocks over that.
//
// Mono means one front channel: a full-scale 1 kHz sine reads -3.0 LUFS, a
// sine at -20 dBFS -23.0 LUFS. Sounds shorter than a window are measured
// as if silence followed them to its end, so a click and a blast compare on
// the same footing. A looping sound (bLoop) wraps round instead: its
// windows continue from its end into its start, as the game plays it.
#pragma once

#include <vector>

class CLoudness {
 public:
  static const double kSilence;  // what silence reads: -70 LUFS, the absolute gate

  // Measures samples in -1..1 at nRate Hz; 1 when measured, 0 for no
  // samples or a rate the weighting cannot work at.
  int Measure(const std::vector<float>& samples, int nRate, bool bLoop = false);
  void Clear();

  double GetIntegrated() const { return m_dIntegrated; }      // gated, over the whole sound
  double GetMaxMomentary() const { return m_dMaxMomentary; }  // its loudest 400 ms
  double GetMaxShortTerm() const { return m_dMaxShortTerm; }  // its loudest 3 s

 private:
  double m_dIntegrated = kSilence;
  double m_dMaxMomentary = kSilence;
  double m_dMaxShortTerm = kSilence;
};
