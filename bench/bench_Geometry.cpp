/*
 * Times CRect::IntersectRect on two overlapping 100 x 100 squares, whose common part is 50 x 50.
 */
#include <benchmark/benchmark.h>

#include "platform/Geometry.h"

static void BM_IntersectRect(benchmark::State& state) {
  CRect a(0, 0, 100, 100), b(50, 50, 150, 150), r;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.IntersectRect(a, b));
  }
}
BENCHMARK(BM_IntersectRect);
