#include "Runtime/core/math/Gradient.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr UInt32 kTimeOne = 65535;

// Clamped to 0..1 (NaN to 0) and rounded; the sum is truncated, never rounded
// again, so 0.5 gives 128.
UInt8 FloatToByte(float value)
{
    const float clamped = value > 0.0f ? value : 0.0f;
    if (clamped > 1.0f)
        return 255;
    return static_cast<UInt8>(clamped * 255.0f + 0.5f);
}

UInt16 FloatToTime(float value)
{
    const float clamped = value > 0.0f ? value : 0.0f;
    if (clamped > 1.0f)
        return static_cast<UInt16>(kTimeOne);
    return static_cast<UInt16>(clamped * 65535.0f + 0.5f);
}

// The key arrays hold eight entries and evaluation needs two keys, whatever a
// count says.
int UsableCount(UInt8 count)
{
    return std::clamp(static_cast<int>(count), 2, Gradient::kMaxKeys);
}

// A stable exchange sort: one step back after every swap. swapKeys(i) exchanges
// entries i and i + 1 of whatever travels with the times.
template <class Time, class SwapKeys>
void SortByTime(Time* times, int count, SwapKeys swapKeys)
{
    int i = 0;
    while (i + 1 < count)
    {
        if (times[i] > times[i + 1])
        {
            std::swap(times[i], times[i + 1]);
            swapKeys(i);
            if (i > 0)
                --i;
        }
        else
            ++i;
    }
}

// The segment of times holding time, and the position in it as 0..256.
struct Segment
{
    int right;
    UInt32 fraction;
};

Segment FindSegment(const UInt16* times, int count, UInt32 time)
{
    UInt32 v = time;
    // Low bound first, high bound last: v never exceeds the last time, so the
    // search below always stops at a key even if the times are out of order.
    if (v < times[0])
        v = times[0];
    if (v > times[count - 1])
        v = times[count - 1];
    int i = 1;
    while (i < count - 1 && times[i] < v)
        ++i;
    UInt32 d = static_cast<UInt32>(times[i]) - static_cast<UInt32>(times[i - 1]);
    if (d == 0)
        d = 1;
    const UInt32 f = ((v - static_cast<UInt32>(times[i - 1])) * 65536u) / d;
    return Segment{i, f / 256u};
}
} // namespace

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Key[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTime[i] = 0;
        m_AlphaTime[i] = 0;
    }
    m_Key[0] = ColorRGBA32(255, 255, 255, 255);
    m_Key[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTime[1] = static_cast<UInt16>(kTimeOne);
    m_AlphaTime[1] = static_cast<UInt16>(kTimeOne);
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void Gradient::RepairColorKeys()
{
    if (m_NumColorKeys >= 2)
        return;
    m_NumColorKeys = 2;
    m_Key[1].r = m_Key[0].r;
    m_Key[1].g = m_Key[0].g;
    m_Key[1].b = m_Key[0].b;
    m_ColorTime[0] = 0;
    m_ColorTime[1] = static_cast<UInt16>(kTimeOne);
}

void Gradient::RepairAlphaKeys()
{
    if (m_NumAlphaKeys >= 2)
        return;
    m_NumAlphaKeys = 2;
    m_Key[1].a = m_Key[0].a;
    m_AlphaTime[0] = 0;
    m_AlphaTime[1] = static_cast<UInt16>(kTimeOne);
}

void Gradient::ValidateAfterRead()
{
    if (m_NumColorKeys > kMaxKeys || m_NumAlphaKeys > kMaxKeys)
    {
        ErrorString(FormatString("Gradient data holds %d colour keys and %d alpha keys; at most %d of each are kept.",
                                 m_NumColorKeys, m_NumAlphaKeys, kMaxKeys));
        m_NumColorKeys = std::min<UInt8>(m_NumColorKeys, kMaxKeys);
        m_NumAlphaKeys = std::min<UInt8>(m_NumAlphaKeys, kMaxKeys);
    }
    RepairColorKeys();
    RepairAlphaKeys();
}

void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    const int n = keys == nullptr ? 0 : std::clamp(count, 0, static_cast<int>(kMaxKeys));
    for (int i = 0; i < n; ++i)
    {
        m_Key[i].r = FloatToByte(keys[i].color.r);
        m_Key[i].g = FloatToByte(keys[i].color.g);
        m_Key[i].b = FloatToByte(keys[i].color.b);
        m_ColorTime[i] = FloatToTime(keys[i].time);
    }
    m_NumColorKeys = static_cast<UInt8>(n);
    SortByTime(m_ColorTime, n, [this](int i) {
        std::swap(m_Key[i].r, m_Key[i + 1].r);
        std::swap(m_Key[i].g, m_Key[i + 1].g);
        std::swap(m_Key[i].b, m_Key[i + 1].b);
    });
    RepairColorKeys();
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    const int n = keys == nullptr ? 0 : std::clamp(count, 0, static_cast<int>(kMaxKeys));
    for (int i = 0; i < n; ++i)
    {
        m_Key[i].a = FloatToByte(keys[i].alpha);
        m_AlphaTime[i] = FloatToTime(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<UInt8>(n);
    SortByTime(m_AlphaTime, n, [this](int i) { std::swap(m_Key[i].a, m_Key[i + 1].a); });
    RepairAlphaKeys();
}

void Gradient::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                       int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

GradientColorKey Gradient::GetColorKey(int index) const
{
    const ColorRGBA32& key = m_Key[index];
    return GradientColorKey{ColorRGBAf(key.r / 255.0f, key.g / 255.0f, key.b / 255.0f, 1.0f),
                            m_ColorTime[index] / 65535.0f};
}

GradientAlphaKey Gradient::GetAlphaKey(int index) const
{
    return GradientAlphaKey{m_Key[index].a / 255.0f, m_AlphaTime[index] / 65535.0f};
}

ColorRGBA32 Gradient::Evaluate(float time) const
{
    const float clamped = time > 0.0f ? time : 0.0f;
    const float scaled = clamped > 1.0f ? 65535.0f : clamped * 65535.0f;
    const UInt32 u = static_cast<UInt32>(scaled + 0.5f);

    const Segment color = FindSegment(m_ColorTime, UsableCount(m_NumColorKeys), u);
    ColorRGBA32 result(
        BlendColorLanes(m_Key[color.right - 1].AsUInt32(), m_Key[color.right].AsUInt32(), color.fraction));

    const Segment alpha = FindSegment(m_AlphaTime, UsableCount(m_NumAlphaKeys), u);
    const SInt32 a0 = m_Key[alpha.right - 1].a;
    const SInt32 a1 = m_Key[alpha.right].a;
    // Floor division by 256 of a signed product: an arithmetic shift. 64 bits so
    // out-of-order times (fractions past 256) cannot overflow.
    const std::int64_t step = (static_cast<std::int64_t>(a1 - a0) * alpha.fraction) >> 8;
    result.a = static_cast<UInt8>(a0 + step);
    return result;
}

void Gradient::BuildSampleTable(GradientSampleTable& table) const
{
    UInt32 times[GradientSampleTable::kMaxEntries];
    int total = 0;
    const int colorCount = UsableCount(m_NumColorKeys);
    const int alphaCount = UsableCount(m_NumAlphaKeys);
    for (int i = 0; i < colorCount; ++i)
        times[total++] = m_ColorTime[i];
    for (int i = 0; i < alphaCount; ++i)
        times[total++] = m_AlphaTime[i];

    // Duplicates go to the end; the entry swapped into l is looked at again.
    for (int j = 0; j < total - 1; ++j)
    {
        int l = j + 1;
        while (l < total)
        {
            if (times[l] == times[j])
            {
                --total;
                std::swap(times[l], times[total]);
            }
            else
                ++l;
        }
    }
    SortByTime(times, total, [](int) {});

    table = GradientSampleTable{};
    for (int k = 0; k < total; ++k)
    {
        table.times[k] = times[k];
        table.colors[k] = Evaluate(static_cast<float>(times[k] / 65535.0));
    }
    for (int k = 1; k < total; ++k)
    {
        UInt32 d = times[k] - times[k - 1];
        if (d == 0)
            d = 1;
        table.reciprocals[k] = 16777216u / d + 1u;
    }
    table.count = total;
}
