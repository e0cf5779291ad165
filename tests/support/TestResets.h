// Process-wide state of the libraries a test program links, put back before
// each test by the test main's listener (TestMain.cpp). A library that keeps
// state of its own for the life of the process has a file
// tests/support/resets/<library>.cpp; gw_test builds it into every program
// that links the library, and it registers itself when the program loads.
#pragma once

#include <cstddef>
#include <type_traits>

namespace gwtest {

typedef void (*TestResetFn)();

// Adds a reset; true, so that a file can register from a static's
// initialiser.
bool AddTestReset(TestResetFn fn);

// Puts a value back before each test as it was when the program loaded: a
// plain value (a number, a flag, a text, a pointer, a struct of them) that
// the program sets up without running code. Called from a static's
// initialiser, it keeps a copy of the value then. True.
bool KeepAsLoaded(void* pValue, size_t nSize);
template <class T>
bool KeepAsLoaded(T& value) {
  static_assert(std::is_trivially_copyable<T>::value, "only plain values can be put back byte by byte");
  return KeepAsLoaded(&value, sizeof(T));
}

// Puts back the kept values, then runs every registered reset in the order
// they were added.
void RunTestResets();

}  // namespace gwtest
