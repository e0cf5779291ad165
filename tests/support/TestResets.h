// Process-wide state of the libraries a test program links, put back before
// each test by the test main's listener (TestMain.cpp). A library that keeps
// state of its own for the life of the process has a file
// tests/support/resets/<library>.cpp; gw_test builds it into every program
// that links the library, and it registers itself when the program loads.
#pragma once

namespace gwtest {

typedef void (*TestResetFn)();

// Adds a reset; true, so that a file can register from a static's
// initialiser.
bool AddTestReset(TestResetFn fn);

// Runs every registered reset, in the order they were added.
void RunTestResets();

}  // namespace gwtest
