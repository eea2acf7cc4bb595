/*
 * Remembers, separately for colour, depth and stencil, the value a buffer was last cleared to and
 * the area that clear covered, so that parts of a new clear that would change nothing can be left
 * out. HeldFlags answers before a clear, Cleared records one that was made, and Drawn takes back
 * what a draw may have overwritten. The bits of m_Known decide which records count, and a record
 * holds only for the generation it was made under.
 */
#include "Runtime/gfxdevice/gles/ClearedBuffersGLES.h"

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstring>

namespace
{
constexpr uint32_t kBufferFlags[3] = {kGfxClearColor, kGfxClearDepth, kGfxClearStencil};

bool Covers(bool whole, const int* box, const int* scissor)
{
    if (whole)
        return true;
    if (scissor == nullptr)
        return false;
    // An empty box clears nothing, so any record covers it.
    if (scissor[2] <= 0 || scissor[3] <= 0)
        return true;
    // Boxes are x, y, width, height. Against a record of {0, 0, 100, 100} a scissor of {10, 10,
    // 90, 90} ends at 100 and is covered, while {10, 10, 91, 90} ends at 101 and is not.
    return scissor[0] >= box[0] && scissor[1] >= box[1] && scissor[0] + scissor[2] <= box[0] + box[2] &&
           scissor[1] + scissor[3] <= box[1] + box[3];
}
} // namespace

void ClearedBuffersGLES::CompareValues(const float color[4], float depth, int stencil, bool same[3]) const
{
    // Bitwise: a clear to -0 or a NaN is not the same clear as to 0. The
    // colour may be null when the flags do not clear colour.
    same[0] = color != nullptr && std::memcmp(color, m_Color, sizeof(m_Color)) == 0;
    same[1] = std::memcmp(&depth, &m_Depth, sizeof(depth)) == 0;
    same[2] = stencil == m_Stencil;
}

uint32_t ClearedBuffersGLES::HeldFlags(uint32_t flags, const float color[4], float depth, int stencil,
                                       const int* scissor, uint32_t generation) const
{
    if (generation != m_Generation)
        return 0;
    bool sameValue[3];
    CompareValues(color, depth, stencil, sameValue);
    uint32_t held = 0;
    for (int buffer = 0; buffer < 3; ++buffer)
    {
        const uint32_t flag = kBufferFlags[buffer];
        if ((flags & flag) && (m_Known & flag) && sameValue[buffer] &&
            Covers(m_Areas[buffer].whole, m_Areas[buffer].box, scissor))
            held |= flag;
    }
    return held;
}

void ClearedBuffersGLES::Cleared(uint32_t flags, const float color[4], float depth, int stencil, const int* scissor,
                                 uint32_t generation)
{
    if (generation != m_Generation)
    {
        // Records of another generation describe other contents, so all three are dropped before
        // the new one is written, even those whose flag is not in this clear.
        m_Known = 0;
        m_Generation = generation;
    }
    bool sameValue[3];
    CompareValues(color, depth, stencil, sameValue);
    for (int buffer = 0; buffer < 3; ++buffer)
    {
        const uint32_t flag = kBufferFlags[buffer];
        if (!(flags & flag))
            continue;
        Area& area = m_Areas[buffer];
        // A box cleared to the value a whole target already holds keeps the whole.
        if ((m_Known & flag) && sameValue[buffer] && Covers(area.whole, area.box, scissor))
            continue;
        // A new value, or an area reaching outside the recorded one, replaces the record; areas
        // are never joined.
        area.whole = scissor == nullptr;
        if (scissor != nullptr)
            std::memcpy(area.box, scissor, sizeof(area.box));
        m_Known |= flag;
    }
    if ((flags & kGfxClearColor) && color != nullptr)
        std::memcpy(m_Color, color, sizeof(m_Color));
    if (flags & kGfxClearDepth)
        m_Depth = depth;
    if (flags & kGfxClearStencil)
        m_Stencil = stencil;
}

void ClearedBuffersGLES::Drawn(bool color, bool depth, bool stencil)
{
    if (color)
        m_Known &= ~static_cast<uint32_t>(kGfxClearColor);
    if (depth)
        m_Known &= ~static_cast<uint32_t>(kGfxClearDepth);
    if (stencil)
        m_Known &= ~static_cast<uint32_t>(kGfxClearStencil);
}
