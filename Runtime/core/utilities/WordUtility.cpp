/*
 * Compares, converts and joins short texts. C-string arguments pass through OrEmpty, so a null
 * behaves as an empty text. The conversions report no errors: bad input yields zero or the part
 * that could be read, and a caller who cares has to check the consumed or decoded count where one
 * is offered.
 */
#include "Runtime/core/utilities/WordUtility.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
inline char UpperASCII(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Other characters count as 0, so HexToBytes decodes "zz" and "00" alike.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = ToLowerASCII(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// Null texts read as empty ones: a missing name should compare, not crash.
inline const char* OrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

bool BeginsWith(const char* text, const char* prefix)
{
    // The explicit string_views select the other overload; passing the plain pointers would call
    // this function again without end.
    return BeginsWith(std::string_view(OrEmpty(text)), std::string_view(OrEmpty(prefix)));
}

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

int StrICmp(const char* a, const char* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (;; ++a, ++b)
    {
        // Bytes compare as signed, so those from 0x80 up sort before ASCII: 0xE9 is -23 and comes
        // before "a", 97. std::strcmp orders them the other way.
        signed char ca = static_cast<signed char>(ToLowerASCII(*a));
        signed char cb = static_cast<signed char>(ToLowerASCII(*b));
        // A shorter text loses through its terminator: "ab" against "abc" gives 0 - 99 = -99.
        // Equal characters that are 0 mean both texts have ended.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int StrICmp(std::string_view a, std::string_view b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        signed char ca = static_cast<signed char>(ToLowerASCII(a[i]));
        signed char cb = static_cast<signed char>(ToLowerASCII(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    // With the common part equal, the shorter text sorts first. Results are differences above but
    // -1 or 1 here, so only the sign carries meaning.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int StrCmp(const char* a, const char* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (;; ++a, ++b)
    {
        signed char ca = static_cast<signed char>(*a);
        signed char cb = static_cast<signed char>(*b);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int StringToInt(const char* text)
{
    // strtol skips leading white space and stops at the first character that does not fit: "12px"
    // gives 12, and a text without digits gives 0. Where long is wider than int, the clamps below
    // keep the cast from changing the value.
    long value = std::strtol(OrEmpty(text), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string IntToString(int value)
{
    // The longest text, "-2147483648", needs 12 characters with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

float StringToFloat(const char* text, int* consumed)
{
    const char* at = OrEmpty(text);
    bool negative = false;
    // White space is not skipped and exponents are not read: " 1" gives 0 with nothing consumed,
    // and "1e3" gives 1 with one character consumed.
    if (*at == '+' || *at == '-')
    {
        negative = *at == '-';
        ++at;
    }
    double value = 0.0;
    while (*at >= '0' && *at <= '9')
        value = value * 10.0 + (*at++ - '0');
    if (*at == '.')
    {
        ++at;
        // The weight falls tenfold with each digit: "-2.5x" adds 5 * 0.1 to 2 and returns -2.5
        // with 4 consumed. The point is "." in every locale, unlike with strtof.
        double weight = 0.1;
        while (*at >= '0' && *at <= '9')
        {
            value += (*at++ - '0') * weight;
            weight *= 0.1;
        }
    }
    // A lone sign or point is counted as well, so a count above zero does not prove that a digit
    // was read.
    if (consumed)
        *consumed = static_cast<int>(at - OrEmpty(text));
    return static_cast<float>(negative ? -value : value);
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ToLowerASCII(c);
    return result;
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = UpperASCII(c);
    return result;
}

std::string ConcatCStrings(const char* a, const char* b)
{
    std::string result(OrEmpty(a));
    result += OrEmpty(b);
    return result;
}

std::string ConcatCStrings(const std::string& a, const char* b)
{
    std::string result(a);
    result += OrEmpty(b);
    return result;
}

std::string BytesToHex(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    std::string result(count * 2, '0');
    for (size_t i = 0; i < count; ++i)
    {
        // High half first, so 0x2F becomes "2f"; HexToBytes reads the pairs in the same order.
        result[2 * i] = kDigits[in[i] >> 4];
        result[2 * i + 1] = kDigits[in[i] & 0xF];
    }
    return result;
}

size_t HexToBytes(const char* text, size_t count, void* bytes)
{
    unsigned char* out = static_cast<unsigned char*>(bytes);
    text = OrEmpty(text);
    size_t decoded = 0;
    // Never read past the terminator: a short text must not run into memory
    // that is not its own.
    for (; decoded < count && text[0] != 0 && text[1] != 0; ++decoded, text += 2)
        out[decoded] = static_cast<unsigned char>((HexDigitValue(text[0]) << 4) | HexDigitValue(text[1]));
    // The rest is zeroed so that all count bytes are set. "4a7" with a count of 2 stores 0x4A and
    // 0 and returns 1; the unpaired digit is dropped.
    for (size_t i = decoded; i < count; ++i)
        out[i] = 0;
    return decoded;
}
