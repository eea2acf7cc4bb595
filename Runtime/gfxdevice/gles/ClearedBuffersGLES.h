#pragma once
// What the bound target's buffers are known to hold since they were last
// cleared: the value each was cleared to, over the whole target or a scissor
// box, while no draw since could have written that buffer. A clear of a
// buffer that already holds its value over the area is left out. A camera
// that clears depth after sprites drawn without depth writes then sends
// nothing, nor the depth mask and scissor test around the clear.
//
// The target is named by the render targets' content generation, which
// moves whenever another framebuffer is bound, contents are discarded or
// GL may have been used by someone else (frame boundaries, invalidation).

#include <cstdint>

class ClearedBuffersGLES
{
public:
    /// The clear flags (kGfxClear*) whose buffers already hold the values
    /// over the area: the scissor box, or the whole target when null.
    uint32_t HeldFlags(uint32_t flags, const float color[4], float depth, int stencil, const int* scissor,
                       uint32_t generation) const;
    /// The flags' buffers were cleared to the values over the area.
    void Cleared(uint32_t flags, const float color[4], float depth, int stencil, const int* scissor,
                 uint32_t generation);
    /// A draw that may write each buffer.
    void Drawn(bool color, bool depth, bool stencil);
    /// Nothing is known: the next clear of each buffer goes through.
    void Forget() { m_Known = 0; }

private:
    /// Whether each value (colour, depth, stencil) equals the one recorded.
    void CompareValues(const float color[4], float depth, int stencil, bool same[3]) const;

    struct Area
    {
        bool whole = false;
        int box[4] = {0, 0, 0, 0};
    };
    /// The clear flags whose values below are known.
    uint32_t m_Known = 0;
    uint32_t m_Generation = 0;
    float m_Color[4] = {};
    float m_Depth = 0.0f;
    int m_Stencil = 0;
    Area m_Areas[3];
};
