#pragma once
// Bounded reading of the big-endian words and NUL-terminated texts of
// container headers and directories. Nothing is read at or past the end.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>

class BigEndianCursor
{
public:
    BigEndianCursor(const UInt8* begin, const UInt8* end) : m_Begin(begin), m_Position(begin), m_End(end) {}

    /// False (the cursor stays) when fewer than 4 bytes are left.
    bool ReadU32(UInt32& value)
    {
        if (Remaining() < 4)
            return false;
        value = (UInt32(m_Position[0]) << 24) | (UInt32(m_Position[1]) << 16) | (UInt32(m_Position[2]) << 8) |
                UInt32(m_Position[3]);
        m_Position += 4;
        return true;
    }
    /// False (the cursor stays) when no NUL comes before the end.
    bool ReadText(std::string& text)
    {
        for (const UInt8* at = m_Position; at < m_End; ++at)
        {
            if (*at == 0)
            {
                text.assign(reinterpret_cast<const char*>(m_Position), static_cast<size_t>(at - m_Position));
                m_Position = at + 1;
                return true;
            }
        }
        return false;
    }
    /// False (the cursor stays) when fewer than count bytes are left.
    bool Skip(size_t count)
    {
        if (Remaining() < count)
            return false;
        m_Position += count;
        return true;
    }

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Position); }
    size_t Offset() const { return static_cast<size_t>(m_Position - m_Begin); }

private:
    const UInt8* m_Begin;
    const UInt8* m_Position;
    const UInt8* m_End;
};
