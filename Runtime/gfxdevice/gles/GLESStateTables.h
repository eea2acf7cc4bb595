#pragma once
// The engine's render-state codes as OpenGL ES values, shared by both
// devices: compare functions, stencil operations, blend factors and blend
// equations. A code outside a table maps to its first entry.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

/// 0 (no test) and 8 are GL_ALWAYS.
GLenum GLESCompareFunction(unsigned code);
GLenum GLESStencilOperation(unsigned code);
GLenum GLESBlendFactor(unsigned code);
/// 3 and 4 are min and max, which need GL_EXT_blend_minmax on ES 2.
GLenum GLESBlendEquation(unsigned code);
bool IsGLESMinMaxBlendEquation(unsigned code);
