#pragma once
// A Foundation property-list value as the notification stand-in keeps it:
// dictionaries (string keys, in insertion order), arrays, strings, data,
// dates, numbers that carry the platform's type code, and the null object.
// Payloads travel as JSON; the types JSON lacks travel as one-key objects:
//   {"$data": "hex bytes"}  {"$date": seconds since 2001-01-01 UTC}
//   {"$i": 32-bit integer}  {"$f": single float}  {"$n": ["code", number]}
// Plain JSON booleans are "c" numbers, integers "q", other numbers "d";
// integers above the signed 64-bit range are "Q".

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace HostUserNotifications
{
class PropertyListValue
{
public:
    enum class Kind { Null, Dictionary, Array, String, Data, Date, Number };
    using Entries = std::vector<std::pair<std::string, PropertyListValue>>;
    using Elements = std::vector<PropertyListValue>;

    PropertyListValue() = default;

    static PropertyListValue Dictionary(Entries entries = {});
    static PropertyListValue Array(Elements elements = {});
    static PropertyListValue String(std::string utf8);
    static PropertyListValue Data(std::string bytes);
    static PropertyListValue Date(double secondsSinceReferenceDate);
    /// An integer number with an integer type code ("c", "s", "i", "l", "q", "Q"...).
    static PropertyListValue IntegerNumber(char typeCode, int64_t value);
    /// A floating number: "f" or "d".
    static PropertyListValue FloatNumber(char typeCode, double value);
    static PropertyListValue Boolean(bool value) { return IntegerNumber('c', value ? 1 : 0); }
    static PropertyListValue Int32(int32_t value) { return IntegerNumber('i', value); }
    static PropertyListValue Int64(int64_t value) { return IntegerNumber('q', value); }
    static PropertyListValue Float(float value) { return FloatNumber('f', value); }
    static PropertyListValue Double(double value) { return FloatNumber('d', value); }

    Kind GetKind() const { return m_Kind; }
    bool IsDictionary() const { return m_Kind == Kind::Dictionary; }

    const Entries& GetEntries() const { return m_Entries; }
    /// Replaces an entry of that key or appends one (dictionaries only).
    void Set(const std::string& key, PropertyListValue value);
    /// The value of a key; null when absent or not a dictionary.
    const PropertyListValue* Find(std::string_view key) const;
    const Elements& GetElements() const { return m_Elements; }
    /// The text of a string, the bytes of data.
    const std::string& GetBytes() const { return m_Bytes; }
    double GetDate() const { return m_Double; }

    char GetTypeCode() const { return m_TypeCode; }
    bool IsFloatingNumber() const { return m_TypeCode == 'f' || m_TypeCode == 'd'; }
    /// The full integer (a floating number truncated); "Q" values keep their bits.
    int64_t GetInteger() const;
    double GetDouble() const;
    /// The platform's intValue and boolValue.
    int32_t IntValue() const { return static_cast<int32_t>(GetInteger()); }
    bool BoolValue() const { return IsFloatingNumber() ? m_Double != 0.0 : m_Integer != 0; }

    bool operator==(const PropertyListValue& other) const;

private:
    Kind m_Kind = Kind::Null;
    char m_TypeCode = 0;
    int64_t m_Integer = 0;
    double m_Double = 0.0;
    std::string m_Bytes;
    Entries m_Entries;
    Elements m_Elements;
};

/// The result of reading a JSON payload.
struct PropertyListReadResult
{
    bool ok = false;
    /// Why it failed (ok false): a malformed tagged value.
    std::string error;
    /// Containers nested deeper than the limit were left out (ok stays true).
    bool cutAtDepth = false;
};

/// Reads a JSON value. Containers more than maxDepth levels deep (the
/// outermost is level 1) are left out of their parent and reported through
/// cutAtDepth; a payload never recurses without bound.
PropertyListReadResult PropertyListFromJSON(const nlohmann::json& json, int maxDepth, PropertyListValue& out);
/// The JSON form that PropertyListFromJSON reads back to an equal value.
nlohmann::json PropertyListToJSON(const PropertyListValue& value);
} // namespace HostUserNotifications
