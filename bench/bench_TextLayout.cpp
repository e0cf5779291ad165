// Laying out and drawing a letter-sized text (about 500 characters wrapped in
// a 300-pixel box, with a shadow) and a one-line label.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ddraw/DirectSurf.h"
#include "lib/font/ZepText.h"

namespace {

// Built once through the static in Draw, so both benchmarks share one loaded font and one 400 x
// 400 32-bit surface.
struct TextSetup {
  TextSetup() {
    text.Init(nullptr, nullptr, nullptr, false);
    text.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Primary", false, 0, true, false, 3000);
    surf.InitMemory(400, 400, 32);
  }
  CZepText text;
  CDirectSurf surf;
};

void Draw(benchmark::State& state, const std::string& s, int boxRight) {
  // A function-local static is constructed before the timed loop runs, so loading the font is not
  // counted in any iteration.
  static TextSetup setup;
  for (auto _ : state) {
    // The box is set afresh each iteration, so every draw starts from the same 0,0 to boxRight,399
    // box.
    int l = 0, t = 0, r = boxRight, b = 399;
    benchmark::DoNotOptimize(setup.text.Draw(&setup.surf, s.c_str(), l, t, r, b, "Primary", 0, 14 * 64, 0xFFFFFF,
                                             255, 1, 1, 0, 128, 0, 0, 0));
  }
}

void BM_DrawLetter(benchmark::State& state) {
  std::string s;
  while (s.size() < 500) s += "Dear mayor, the town is growing nicely and the people ";
  Draw(state, s, 300);
}
BENCHMARK(BM_DrawLetter)->Unit(benchmark::kMillisecond);

void BM_DrawLabel(benchmark::State& state) { Draw(state, "Valley Pride", 399); }
BENCHMARK(BM_DrawLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
