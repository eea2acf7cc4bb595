#pragma once
// A value of the user defaults: a number with the platform's type code, a
// UTF-8 string or raw data.

#include <cstdint>
#include <string>

namespace HostFoundation
{
/// One stored value. Numbers carry the platform's type code, which is all a
/// reader has to tell an integer from a float.
class DefaultsValue
{
public:
    enum class Kind { Integer, Float, Double, Boolean, String, Data };

    static DefaultsValue Integer(int64_t value);
    static DefaultsValue Float(float value);
    static DefaultsValue Double(double value);
    static DefaultsValue Boolean(bool value);
    /// UTF-8 text.
    static DefaultsValue String(std::string text);
    /// Raw bytes.
    static DefaultsValue Data(std::string bytes);

    Kind GetKind() const { return m_Kind; }
    bool IsNumber() const;
    bool IsString() const { return m_Kind == Kind::String; }
    /// "q" integer, "f" float, "d" double, "c" boolean; empty for a non-number.
    const char* NumberTypeCode() const;
    /// The number converted the way the platform does (truncating); 0 for a non-number.
    int IntValue() const;
    int64_t Integer64Value() const;
    float FloatValue() const;
    double DoubleValue() const;
    /// The text of a string, the bytes of data; empty otherwise.
    const std::string& Bytes() const { return m_Bytes; }

    bool operator==(const DefaultsValue& other) const;

private:
    explicit DefaultsValue(Kind kind) : m_Kind(kind) {}

    Kind m_Kind;
    int64_t m_Integer = 0;
    double m_Number = 0.0;
    std::string m_Bytes;
};
} // namespace HostFoundation
