#pragma once
// A colour over normalised time 0..1 from up to eight colour keys and up to
// eight alpha keys, each kind with its own times. Stored compactly as bytes and
// 16-bit time fractions and evaluated in fixed point, so particle modules can
// evaluate it per particle; the sample table takes even the divisions out.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"

#include <cstdint>

using UInt16 = std::uint16_t;
using SInt32 = std::int32_t;

/// A colour key as scripts give it; the colour's alpha is not used. 20 bytes.
struct GradientColorKey
{
    ColorRGBAf color;
    /// 0..1.
    float time;
};

/// An alpha key as scripts give it. 8 bytes.
struct GradientAlphaKey
{
    float alpha;
    /// 0..1.
    float time;
};

/// Each byte of a + (b - a) * weight / 256, floored and kept to 8 bits, for
/// weight 0..256, two channels per multiply in 16-bit lanes (red with blue,
/// green with alpha). The lanes borrow from each other, but for weights up to
/// 256 the masks drop exactly what leaks.
inline UInt32 BlendColorLanes(UInt32 a, UInt32 b, UInt32 weight)
{
    const UInt32 mask = 0x00FF00FFu;
    const UInt32 rb = ((a & mask) + ((((b & mask) - (a & mask)) * weight) >> 8)) & mask;
    const UInt32 ga = ((((b >> 8) & mask) - ((a >> 8) & mask)) * weight + (a & 0xFF00FF00u)) & 0xFF00FF00u;
    return rb | ga;
}

static_assert(sizeof(GradientColorKey) == 20);
static_assert(sizeof(GradientAlphaKey) == 8);

/// Everything a per-particle lookup needs: the merged key times (0..65535), the
/// colours at them and, for the segment ending at entry k >= 1, 2^24 divided
/// by its length plus one. Entry 0 of reciprocals is unused.
struct GradientSampleTable
{
    static constexpr int kMaxEntries = 16;
    ColorRGBA32 colors[kMaxEntries];
    UInt32 times[kMaxEntries];
    UInt32 reciprocals[kMaxEntries];
    SInt32 count;
};

class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    /// Two white, opaque keys of each kind at times 0 and 1.
    Gradient();

    /// Keeps the first eight keys, sorts them by time (equal times keep their
    /// order) and makes two keys of one. Only r, g, b of the slots change.
    void SetColorKeys(const GradientColorKey* keys, int count);
    /// The same for alpha: only the a bytes of the slots change.
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                 int alphaCount);

    /// The colour at time, clamped to 0..1 (NaN counts as 0).
    ColorRGBA32 Evaluate(float time) const;
    void BuildSampleTable(GradientSampleTable& table) const;

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    /// Key index as scripts read it: r, g, b / 255 with alpha 1, time / 65535.
    GradientColorKey GetColorKey(int index) const;
    GradientAlphaKey GetAlphaKey(int index) const;
    /// Slot index: r, g, b of colour key index and a of alpha key index.
    const ColorRGBA32& GetKey(int index) const { return m_Key[index]; }
    UInt16 GetColorTime(int index) const { return m_ColorTime[index]; }
    UInt16 GetAlphaTime(int index) const { return m_AlphaTime[index]; }

    static const char* GetTypeString() { return "GradientNEW"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    /// Fewer than two keys of a kind become two copies of the first, at 0 and 1.
    void RepairColorKeys();
    void RepairAlphaKeys();
    /// After a read: counts past the arrays are cut (and reported), then repaired.
    void ValidateAfterRead();

    ColorRGBA32 m_Key[kMaxKeys];
    UInt16 m_ColorTime[kMaxKeys];
    UInt16 m_AlphaTime[kMaxKeys];
    UInt8 m_NumColorKeys;
    UInt8 m_NumAlphaKeys;
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    // Hidden from the generic inspector: gradients have their own editor.
    constexpr UInt32 kFieldFlags = 1;
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Key[i], kKeyNames[i], kFieldFlags);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTime[i], kColorTimeNames[i], kFieldFlags);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTime[i], kAlphaTimeNames[i], kFieldFlags);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kFieldFlags);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kFieldFlags);
    transfer.Align();
    if (transfer.IsReading())
        ValidateAfterRead();
}
