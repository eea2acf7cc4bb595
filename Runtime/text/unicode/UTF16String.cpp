/*
 * Converts engine strings to owned UTF-16 units and back, and compares two texts unit by unit.
 */
#include "Runtime/text/unicode/UTF16String.h"

#include "Runtime/objects/streaming/UTF16ToUTF8.h"
#include "Runtime/objects/streaming/UTF8ToUTF16.h"

#include <cstring>

void UTF16String::AssignUTF8(const std::string& utf8)
{
    // One unit per UTF-8 byte is the upper bound: a three-byte character gives one unit, a
    // four-byte one two. The second resize trims to count.
    m_Units.resize_uninitialized(utf8.size());
    int count = 0;
    if (!utf8.empty())
        UTF8ToUTF16(utf8.data(), utf8.size(), m_Units.data(), count);
    m_Units.resize_uninitialized(static_cast<size_t>(count));
}

std::string UTF16String::ToUTF8() const
{
    std::string text;
    AppendUTF16AsUTF8(m_Units.data(), m_Units.size(), text);
    return text;
}

bool UTF16String::operator==(const UTF16String& other) const
{
    return m_Units.size() == other.m_Units.size() &&
           (m_Units.empty() || std::memcmp(m_Units.data(), other.m_Units.data(), m_Units.size() * 2) == 0);
}
