#pragma once
// Whether the graphics processor can run the engine at all, asked once by
// the graphics start-up.

#include <string>

/// Why the GPU cannot be used; empty when it can. Every device of this
/// platform can, so the answer is always empty.
std::string CheckGPUSupported();
