#pragma once
// A set of shader keyword indexes 0..63, as two 32-bit words: word 0 holds
// indexes 0-31, word 1 indexes 32-63. Indexes outside that range have no bit;
// adding or removing them changes nothing.

#include "Runtime/core/utilities/BaseTypes.h"

class ShaderKeywordSet
{
public:
    static constexpr int kMaxKeywords = 64;

    void Enable(int index)
    {
        if (HasBit(index))
            m_Words[index >> 5] |= Bit(index);
    }
    void Disable(int index)
    {
        if (HasBit(index))
            m_Words[index >> 5] &= ~Bit(index);
    }
    bool IsEnabled(int index) const { return HasBit(index) && (m_Words[index >> 5] & Bit(index)) != 0; }

    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other)
    {
        m_Words[0] |= other.m_Words[0];
        m_Words[1] |= other.m_Words[1];
        return *this;
    }
    void Reset() { m_Words[0] = m_Words[1] = 0; }
    bool IsEmpty() const { return (m_Words[0] | m_Words[1]) == 0; }
    /// Word 0 or 1.
    UInt32 GetWord(int word) const { return m_Words[word & 1]; }

    bool operator==(const ShaderKeywordSet& other) const
    {
        return m_Words[0] == other.m_Words[0] && m_Words[1] == other.m_Words[1];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }

private:
    static bool HasBit(int index) { return index >= 0 && index < kMaxKeywords; }
    static UInt32 Bit(int index) { return UInt32(1) << (index & 31); }

    UInt32 m_Words[2] = {0, 0};
};

inline ShaderKeywordSet operator|(ShaderKeywordSet a, const ShaderKeywordSet& b)
{
    a |= b;
    return a;
}
