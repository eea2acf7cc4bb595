#pragma once
// String comparisons and conversions the engine uses everywhere. All of them
// work on bytes and treat only the ASCII letters A to Z as having a case, so
// their results never depend on the C locale.

#include <cstddef>
#include <string>
#include <string_view>

/// True when the first strlen(prefix) characters of text equal prefix.
bool BeginsWith(const char* text, const char* prefix);
bool BeginsWith(std::string_view text, std::string_view prefix);

/// Like strcmp, with A to Z compared as lower case. The result is the
/// difference of the first differing (lowered) characters as signed chars.
int StrICmp(const char* a, const char* b);
/// The same order on views, which may hold zero bytes: a view that is a
/// prefix of the other sorts first.
int StrICmp(std::string_view a, std::string_view b);
/// Plain byte comparison: the difference of the first differing characters
/// as signed chars, 0 when the texts are equal.
int StrCmp(const char* a, const char* b);

/// Decimal integer as atol reads it; values beyond the int range are clamped.
int StringToInt(const char* text);
std::string IntToString(int value);

/// An optional sign, digits, optionally "." and more digits; no exponent.
/// Accumulated in double precision and rounded to float. When consumed is
/// given it receives the number of characters read, a trailing "." included.
float StringToFloat(const char* text, int* consumed = nullptr);

/// The character with A to Z lowered; every other byte stays.
inline char ToLowerASCII(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
/// A copy with A to Z lowered; every other byte stays.
std::string ToLower(std::string_view text);
/// A copy with a to z raised; every other byte stays.
std::string ToUpper(std::string_view text);

std::string ConcatCStrings(const char* a, const char* b);
std::string ConcatCStrings(const std::string& a, const char* b);

/// 2 * count lower-case hexadecimal digits, high nibble first.
std::string BytesToHex(const void* bytes, size_t count);
/// Reads count pairs of hexadecimal digits (either case) into bytes. Stops at
/// the end of the text; the bytes it could not read are set to 0. Characters
/// that are not hexadecimal digits count as 0. Returns the bytes decoded.
size_t HexToBytes(const char* text, size_t count, void* bytes);
