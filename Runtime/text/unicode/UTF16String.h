#pragma once
// The text that layout, the markup parser and the glyph requests work on:
// UTF-16 code units, owned, under the UTF16String label. Engine strings
// (UTF-8) convert through the object model's converter: values it cannot
// encode become U+FFFD, ill-formed UTF-8 gives an empty text.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <string>

class UTF16String
{
public:
    UTF16String() : m_Units(kMemUTF16String) {}
    explicit UTF16String(const std::string& utf8) : UTF16String() { AssignUTF8(utf8); }
    UTF16String(const UInt16* units, size_t count) : UTF16String() { m_Units.assign(units, units + count); }

    void AssignUTF8(const std::string& utf8);
    /// Copies the units, keeping the buffer when it is large enough.
    void Assign(const UInt16* units, size_t count) { m_Units.assign(units, units + count); }
    void clear() { m_Units.clear(); }
    bool empty() const { return m_Units.empty(); }
    std::string ToUTF8() const;

    const UInt16* data() const { return m_Units.data(); }
    int length() const { return static_cast<int>(m_Units.size()); }
    UInt16 operator[](int index) const { return m_Units[static_cast<size_t>(index)]; }
    bool operator==(const UTF16String& other) const;

private:
    dynamic_array<UInt16> m_Units;
};
