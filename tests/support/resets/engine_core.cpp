// The engine's share of a fresh process: object brands count from 1 again
// and the objects' clock starts at 0, so that what a test saves, the order of
// the engine's maps keyed by brand and the timing of every object do not hang
// on what the tests before it ran.
#include "engine/core/Dynamic.h"
#include "engine/core/TrovObj.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bEngineCoreResetAdded = gwtest::AddTestReset([] {
  CDynamic::SetStaticBrand(1);
  CTrovObj::s_timeCur = 0;
  CTrovObj::s_timeDelta = 0;
});
}  // namespace
