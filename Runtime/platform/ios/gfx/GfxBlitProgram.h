#pragma once
// The small GLSL ES program that draws a texture over the whole render
// target (VeltoBlitToSystemSurface). Built on first use in the current
// context's share group and checked before every use, since a share group
// may have gone and its names come back for other objects.

#include <cstdint>

/// The linked program, 0 when it cannot be built (reported).
uint32_t GetGfxBlitProgram();
/// The next GetGfxBlitProgram looks the program up again.
void ForgetGfxBlitProgram();
