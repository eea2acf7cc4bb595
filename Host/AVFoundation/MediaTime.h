#pragma once
// A media time as the platform keeps one: a rational value / timescale with
// validity flags. Comparisons are exact (no floating point), so a frame's
// time and the clock's compare the way the platform's do.

#include <cstdint>

namespace HostAVFoundation
{
struct MediaTime
{
    enum Flags : uint32_t
    {
        kValid = 1,
    };
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;

    bool IsValid() const { return (flags & kValid) != 0 && timescale > 0; }
    double Seconds() const { return IsValid() ? static_cast<double>(value) / timescale : 0.0; }
};

inline MediaTime MakeMediaTime(int64_t value, int32_t timescale)
{
    return MediaTime{value, timescale, timescale > 0 ? MediaTime::kValid : 0u};
}

/// Seconds at the given timescale, rounded to the nearest unit.
inline MediaTime MediaTimeFromSeconds(double seconds, int32_t timescale)
{
    const double scaled = seconds * timescale;
    return MakeMediaTime(static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5), timescale);
}

inline MediaTime ZeroMediaTime()
{
    return MakeMediaTime(0, 1);
}

/// -1, 0 or 1; an invalid time sorts before every valid one.
inline int CompareMediaTimes(const MediaTime& a, const MediaTime& b)
{
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid() ? 0 : (a.IsValid() ? 1 : -1);
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

inline bool operator==(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) == 0; }
inline bool operator!=(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) != 0; }
inline bool operator<(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) < 0; }
inline bool operator<=(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) <= 0; }
inline bool operator>(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) > 0; }
inline bool operator>=(const MediaTime& a, const MediaTime& b) { return CompareMediaTimes(a, b) >= 0; }
} // namespace HostAVFoundation
