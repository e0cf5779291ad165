/*
 * Keeps two registries, filled from static initialisers: reset functions, and byte snapshots of
 * values taken when the program loads. RunTestResets copies each snapshot back, then calls the
 * resets.
 */
#include "tests/support/TestResets.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace gwtest {

namespace {
// Built on first use: the registering statics of other files may run first.
std::vector<TestResetFn>& Resets() {
  static std::vector<TestResetFn> s_Resets;
  return s_Resets;
}
std::vector<std::pair<void*, std::string>>& Kept() {
  static std::vector<std::pair<void*, std::string>> s_Kept;
  return s_Kept;
}
}  // namespace

bool AddTestReset(TestResetFn fn) {
  if (fn) Resets().push_back(fn);
  return true;
}

bool KeepAsLoaded(void* pValue, size_t nSize) {
  // A null pointer or zero size is ignored. The copy holds the bytes as they are at this call.
  if (pValue && nSize) Kept().emplace_back(pValue, std::string(static_cast<const char*>(pValue), nSize));
  return true;
}

void RunTestResets() {
  // Values are restored first, so the resets run on load-time values.
  for (const auto& kept : Kept()) memcpy(kept.first, kept.second.data(), kept.second.size());
  for (TestResetFn fn : Resets()) fn();
}

}  // namespace gwtest
