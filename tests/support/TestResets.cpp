#include "tests/support/TestResets.h"

#include <vector>

namespace gwtest {

namespace {
// Built on first use: the registering statics of other files may run first.
std::vector<TestResetFn>& Resets() {
  static std::vector<TestResetFn> s_Resets;
  return s_Resets;
}
}  // namespace

bool AddTestReset(TestResetFn fn) {
  if (fn) Resets().push_back(fn);
  return true;
}

void RunTestResets() {
  for (TestResetFn fn : Resets()) fn();
}

}  // namespace gwtest
