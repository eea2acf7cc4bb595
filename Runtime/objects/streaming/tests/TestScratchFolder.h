#pragma once
// The test program's own temporary folder: made on first use, removed with
// everything in it when the program's tests have run.

#include <string>

/// Its path; empty when no folder could be made.
const std::string& TestScratchFolder();
