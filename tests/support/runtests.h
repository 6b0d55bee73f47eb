#pragma once
// The run of the test mains.

namespace testsupport {

// Runs the tests chosen on the command line, less those that the environment
// variable VARNELO_GTEST_EXCLUDE names (patterns as in --gtest_filter, joined
// by ':'), and prints a marker line when every test that ran was skipped, so
// that ctest shows such a run as skipped. Call after InitGoogleTest.
int runTests();

} // namespace testsupport
