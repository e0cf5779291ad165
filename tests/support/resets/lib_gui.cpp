// The controls' share of a fresh process: the first sprite button made
// registers the buttons' logic with the engine again (the flag is once per
// process, and a test starts a new engine).
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bGuiResetAdded = gwtest::KeepAsLoaded(CZepGuiTrov32SpriteButtonCtrl::bOneShot);
}  // namespace
