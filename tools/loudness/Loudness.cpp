#include "tools/loudness/Loudness.h"

#include <algorithm>
#include <cmath>

const double CLoudness::kSilence = -70.0;

namespace {

const double kPi = 3.14159265358979323846;

// One second-order section, direct form I.
struct CSection {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting's two stages, designed for the sample rate from their
// analogue prototypes (at 48 kHz they give the published coefficients).
void KWeighting(int nRate, CSection& shelf, CSection& highPass) {
  {
    const double f0 = 1681.974450955533, dGain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / nRate);
    const double vh = std::pow(10.0, dGain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / q + k * k) / a0;
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / nRate);
    const double a0 = 1.0 + k / q + k * k;
    highPass.b0 = 1.0;
    highPass.b1 = -2.0;
    highPass.b2 = 1.0;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / q + k * k) / a0;
  }
}

double Lufs(double dMeanSquare) {
  return dMeanSquare > 0 ? std::max(CLoudness::kSilence, -0.691 + 10.0 * std::log10(dMeanSquare)) : CLoudness::kSilence;
}

}  // namespace

void CLoudness::Clear() {
  m_dIntegrated = kSilence;
  m_dMaxMomentary = kSilence;
  m_dMaxShortTerm = kSilence;
}

int CLoudness::Measure(const std::vector<float>& samples, int nRate, bool bLoop) {
  Clear();
  if (samples.empty() || nRate < 8000) return 0;
  const size_t n = samples.size();
  const size_t nHop = size_t(nRate) / 10, nBlock = 4 * nHop, nShort = 30 * nHop;
  CSection shelf, highPass;
  KWeighting(nRate, shelf, highPass);
  // The weighted power of every sample. A loop runs through once first so
  // that the filters start in its steady state; a one-shot is followed by
  // silence to the end of its last window.
  const size_t nSpan = bLoop ? n : std::max(n, nBlock);
  if (bLoop)
    for (size_t i = 0; i < n; i++) highPass.Run(shelf.Run(samples[i]));
  std::vector<double> power(nSpan);
  for (size_t i = 0; i < nSpan; i++) {
    const double y = highPass.Run(shelf.Run(i < n ? samples[i] : 0.0));
    power[i] = y * y;
  }
  // Running sums give any window's mean square; a loop's windows wrap.
  std::vector<double> sum(nSpan + 1, 0.0);
  for (size_t i = 0; i < nSpan; i++) sum[i + 1] = sum[i] + power[i];
  auto Mean = [&](size_t at, size_t nLen) {
    if (bLoop) {
      double s = 0;
      size_t nLeft = nLen;
      while (nLeft > 0) {
        const size_t p = at % nSpan, nTake = std::min(nLeft, nSpan - p);
        s += sum[p + nTake] - sum[p];
        nLeft -= nTake;
        at += nTake;
      }
      return s / double(nLen);
    }
    const size_t nEnd = std::min(nSpan, at + nLen);
    return (sum[nEnd] - sum[at]) / double(nLen);
  };
  // Window starts every 100 ms: a one-shot's windows start inside it and
  // end at most a window past it; a loop's start anywhere round it.
  std::vector<double> blocks;
  const size_t nStarts = bLoop ? std::max<size_t>(1, nSpan / nHop) : (nSpan < nBlock ? 1 : (nSpan - nBlock) / nHop + 1);
  for (size_t k = 0; k < nStarts; k++) {
    const double dMean = Mean(k * nHop, nBlock);
    blocks.push_back(dMean);
    m_dMaxMomentary = std::max(m_dMaxMomentary, Lufs(dMean));
  }
  const size_t nShortStarts = bLoop ? nStarts : std::max<size_t>(1, nSpan > nShort ? (nSpan - nShort) / nHop + 1 : 1);
  for (size_t k = 0; k < nShortStarts; k++) m_dMaxShortTerm = std::max(m_dMaxShortTerm, Lufs(Mean(k * nHop, nShort)));
  // The two gates.
  double dSum = 0;
  int nKept = 0;
  for (double b : blocks)
    if (Lufs(b) > kSilence) dSum += b, nKept++;
  if (nKept == 0) return 1;
  const double dGate = Lufs(dSum / nKept) - 10.0;
  dSum = 0;
  nKept = 0;
  for (double b : blocks)
    if (Lufs(b) > kSilence && Lufs(b) > dGate) dSum += b, nKept++;
  m_dIntegrated = nKept ? Lufs(dSum / nKept) : kSilence;
  return 1;
}
