/*
 * Translates codes to GL enums by using the code as an array index, so the order of each table
 * defines its codes and an entry can't be moved without changing their meaning.
 */
#include "Runtime/gfxdevice/gles/GLESStateTables.h"

namespace
{
template <unsigned N>
GLenum Lookup(const GLenum (&table)[N], unsigned code)
{
    // N comes from the array, and an unsigned code needs only the upper bound checked: blend
    // factor 10 is the last entry, 11 gives GL_ZERO.
    return code < N ? table[code] : table[0];
}

const GLenum kCompare[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                           GL_ALWAYS};
const GLenum kStencilOp[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenum kBlendFactor[] = {GL_ZERO,      GL_ONE,           GL_DST_COLOR,           GL_SRC_COLOR,
                               GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,
                               GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
const GLenum kBlendEquation[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT, GL_MAX_EXT};
} // namespace

GLenum GLESCompareFunction(unsigned code)
{
    return Lookup(kCompare, code);
}

GLenum GLESStencilOperation(unsigned code)
{
    return Lookup(kStencilOp, code);
}

GLenum GLESBlendFactor(unsigned code)
{
    return Lookup(kBlendFactor, code);
}

GLenum GLESBlendEquation(unsigned code)
{
    return Lookup(kBlendEquation, code);
}

bool IsGLESMinMaxBlendEquation(unsigned code)
{
    // The positions of GL_MIN_EXT and GL_MAX_EXT in kBlendEquation.
    return code == 3 || code == 4;
}
