// The loudness meter against tones of known level: a mono 1 kHz sine reads
// its level in dBFS less 3.0, whatever the sample rate; the gates leave out
// silence and the quiet part of a sound; a short sound is measured as if
// silence followed it to the end of the window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/loudness/Loudness.h"

namespace {

// A sine of dBFS peak level at hz, seconds long, appended to v.
void AddSine(std::vector<float>& v, int nRate, double hz, double dDbfs, double dSeconds) {
  const double a = std::pow(10.0, dDbfs / 20.0);
  const size_t n = size_t(dSeconds * nRate);
  for (size_t i = 0; i < n; i++) v.push_back(float(a * std::sin(2 * 3.14159265358979 * hz * double(i) / nRate)));
}

}  // namespace

TEST(Loudness, TonesReadTheirKnownLoudness) {
  struct Case {
    const char* sWhat;
    int nRate;
    double hz, dFirstDb, dFirstSeconds, dThenDb, dThenSeconds;
    double dIntegrated, dMomentary;
  };
  const double kNone = -200;  // no second part
  const Case cases[] = {
      {"1 kHz at -20 dBFS, 22050 Hz", 22050, 1000, -20, 5, kNone, 0, -23.0, -23.0},
      {"1 kHz at -20 dBFS, 48000 Hz", 48000, 1000, -20, 2, kNone, 0, -23.0, -23.0},
      {"1 kHz at full scale", 22050, 1000, 0, 4, kNone, 0, -3.0, -3.0},
      // Up the shelf the weighting adds about 3.3 dB at 4 kHz.
      {"4 kHz at -20 dBFS", 48000, 4000, -20, 2, kNone, 0, -19.7, -19.7},
      // Deep bass counts for less: the high-pass takes off about 14 dB at 20 Hz.
      {"20 Hz at -20 dBFS", 48000, 20, -20, 2, kNone, 0, -37.0, -37.0},
      // Silence after the tone falls under the absolute gate.
      {"tone then silence", 22050, 1000, -20, 4, -120, 6, -23.0, -23.0},
      // A part 20 dB quieter falls under the relative gate.
      {"tone then a quiet part", 22050, 1000, -20, 4, -40, 6, -23.0, -23.0},
      // A part 6 dB quieter stays in: the power mean of -23 and -29 LUFS.
      {"tone then a softer part", 22050, 1000, -20, 5, -26, 5, -25.0, -23.0},
      // 100 ms in a 400 ms window: a quarter of its power.
      {"a 100 ms blip", 22050, 1000, -20, 0.1, kNone, 0, -29.0, -29.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    std::vector<float> v;
    AddSine(v, c.nRate, c.hz, c.dFirstDb, c.dFirstSeconds);
    if (c.dThenDb > kNone) AddSine(v, c.nRate, c.hz, c.dThenDb, c.dThenSeconds);
    CLoudness meter;
    ASSERT_EQ(1, meter.Measure(v, c.nRate));
    EXPECT_NEAR(c.dIntegrated, meter.GetIntegrated(), 0.15);
    EXPECT_NEAR(c.dMomentary, meter.GetMaxMomentary(), 0.15);
    EXPECT_LE(meter.GetMaxShortTerm(), meter.GetMaxMomentary() + 0.01);
  }
}

// A loop is heard round and round: a burst at its seam is measured whole,
// and a loop of steady tone reads as the tone does at every window.
TEST(Loudness, LoopsAreMeasuredRoundTheirSeam) {
  const int nRate = 22050;
  std::vector<float> v;
  AddSine(v, nRate, 1000, -20, 0.2);  // the burst's second half opens the loop...
  AddSine(v, nRate, 1000, -120, 1.6);
  AddSine(v, nRate, 1000, -20, 0.2);  // ...its first half ends it
  CLoudness meter;
  ASSERT_EQ(1, meter.Measure(v, nRate, true));
  EXPECT_NEAR(-23.0, meter.GetMaxMomentary(), 0.2) << "the 400 ms burst across the seam is one event";
  ASSERT_EQ(1, meter.Measure(v, nRate, false));
  EXPECT_LT(meter.GetMaxMomentary(), -25.5) << "as a one-shot the two halves are apart";
}

TEST(Loudness, NothingToMeasureIsRefused) {
  CLoudness meter;
  EXPECT_EQ(0, meter.Measure({}, 22050));
  EXPECT_EQ(CLoudness::kSilence, meter.GetIntegrated());
  EXPECT_EQ(0, meter.Measure(std::vector<float>(1000, 0.1f), 0));
  ASSERT_EQ(1, meter.Measure(std::vector<float>(22050, 0.0f), 22050));
  EXPECT_EQ(CLoudness::kSilence, meter.GetIntegrated()) << "silence reads as the gate";
}
