/*
 * Reads a version text once from left to right and packs its parts into one integer, most
 * significant part on top, so that comparing integers compares versions.
 */
#include "Runtime/core/utilities/VersionNumber.h"

namespace
{
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline uint32_t DigitValue(char c)
{
    return IsDigit(c) ? static_cast<uint32_t>(c - '0') : 0;
}

uint32_t ReleaseCode(char letter)
{
    switch (letter)
    {
        case 'd': case 'D': return 1;
        case 'a': case 'A': return 2;
        case 'b': case 'B': return 3;
        case 'f': case 'F': case 'r': case 'R': return 4;
        case 'p': case 'P': return 5;
        default: return 0;
    }
}
} // namespace

uint32_t GetNumericVersion(const char* version)
{
    if (!version || !*version)
        return 0;
    const char* at = version;
    // The first character is consumed even when it is no digit, and then counts as 0.
    uint32_t major = DigitValue(*at++);
    // Only 0 to 8 continue the major number: the numbers already stored in
    // files and caches were made with that rule.
    if (*at >= '0' && *at <= '8')
        major = major * 10 + DigitValue(*at++);

    uint32_t minor = 0;
    uint32_t patch = 0;
    // Testing at[1] keeps the two-character step from passing the terminator. Minor and patch take
    // one digit each: in "4.10" the minor is 1 and the "0" is then read as the release letter,
    // with code 0.
    if (at[0] == '.' && at[1] != 0)
    {
        minor = DigitValue(at[1]);
        at += 2;
        if (at[0] == '.' && at[1] != 0)
        {
            patch = DigitValue(at[1]);
            at += 2;
        }
    }

    char release = 'r';
    uint32_t build = 0;
    if (*at)
    {
        release = *at++;
        for (int digits = 0; digits < 3 && IsDigit(*at); ++digits)
            build = build * 10 + DigitValue(*at++);
    }

    // "4.3.1f2" packs to 0x04318002: major 04, minor 3, patch 1, release code 4 shifted to 0x8000,
    // build 2.
    return ((major / 10) % 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (patch % 10) << 16 |
           ReleaseCode(release) << 13 | ((build / 100) % 10) << 8 | ((build / 10) % 10) << 4 | (build % 10);
}
