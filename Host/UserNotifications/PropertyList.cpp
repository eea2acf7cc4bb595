/*
 * Builds property-list values and converts them to and from JSON. A value's kind decides which
 * storage field counts, and for numbers the type code further decides between the integer and the
 * double. Reading passes through one Reader that recurses into containers and records trouble in a
 * shared result; once an error is set there, later reads return at once and the whole value is
 * discarded. Writing recurses the same way and emits the one-key tagged objects that the reader
 * recognises, so a new type code or tag needs handling on both sides.
 */
#include "Host/UserNotifications/PropertyList.h"

#include <cmath>
#include <limits>

namespace HostUserNotifications
{
// Entries are taken as given, with no search for duplicates, so the caller must supply unique
// keys; Set keeps them unique afterwards.
PropertyListValue PropertyListValue::Dictionary(Entries entries)
{
    PropertyListValue value;
    value.m_Kind = Kind::Dictionary;
    value.m_Entries = std::move(entries);
    return value;
}

PropertyListValue PropertyListValue::Array(Elements elements)
{
    PropertyListValue value;
    value.m_Kind = Kind::Array;
    value.m_Elements = std::move(elements);
    return value;
}

PropertyListValue PropertyListValue::String(std::string utf8)
{
    PropertyListValue value;
    value.m_Kind = Kind::String;
    value.m_Bytes = std::move(utf8);
    return value;
}

// Shares m_Bytes with String, so only the kind tells the two apart. The bytes may include zeros,
// since the string's own length counts.
PropertyListValue PropertyListValue::Data(std::string bytes)
{
    PropertyListValue value;
    value.m_Kind = Kind::Data;
    value.m_Bytes = std::move(bytes);
    return value;
}

// The seconds live in m_Double while the type code stays 0, so GetInteger and GetDouble both give
// 0 for a date; GetDate is the way to read it.
PropertyListValue PropertyListValue::Date(double secondsSinceReferenceDate)
{
    PropertyListValue value;
    value.m_Kind = Kind::Date;
    value.m_Double = secondsSinceReferenceDate;
    return value;
}

// A "Q" value arrives as the same 64 bits viewed as signed: 18446744073709551615 is stored as -1.
// The double set here is then -1.0 too, which is why GetDouble recomputes from m_Integer instead
// of returning it.
PropertyListValue PropertyListValue::IntegerNumber(char typeCode, int64_t integer)
{
    PropertyListValue value;
    value.m_Kind = Kind::Number;
    value.m_TypeCode = typeCode;
    value.m_Integer = integer;
    value.m_Double = static_cast<double>(integer);
    return value;
}

PropertyListValue PropertyListValue::FloatNumber(char typeCode, double number)
{
    PropertyListValue value;
    value.m_Kind = Kind::Number;
    value.m_TypeCode = typeCode;
    // An "f" number is rounded to single precision on entry, so 0.1 is held as about 0.100000001.
    // Equality and the JSON form then see the value a float can really hold, and reading it back
    // changes nothing.
    value.m_Double = typeCode == 'f' ? static_cast<double>(static_cast<float>(number)) : number;
    return value;
}

// Replacing keeps the entry's position and a new key goes to the end. Each call scans the entries,
// so filling a large dictionary this way takes quadratic time.
void PropertyListValue::Set(const std::string& key, PropertyListValue value)
{
    if (m_Kind != Kind::Dictionary)
        return;
    for (auto& entry : m_Entries)
    {
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    }
    m_Entries.emplace_back(key, std::move(value));
}

// Other kinds have no entries, so they need no separate check. The pointer refers into m_Entries:
// a Set that appends may reallocate the vector and leave it dangling.
const PropertyListValue* PropertyListValue::Find(std::string_view key) const
{
    for (const auto& entry : m_Entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

// Kinds other than Number have type code 0 and so return m_Integer, which is 0 for them. For
// floating numbers the range test is written negated so that NaN, which fails every comparison,
// also takes the clamped path and gives the maximum.
int64_t PropertyListValue::GetInteger() const
{
    if (!IsFloatingNumber())
        return m_Integer;
    // Truncation as the platform does, without the undefined cast of a
    // value outside the range.
    if (!(std::fabs(m_Double) < 9.2e18))
        return m_Double < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    // The limit of 9.2e18 lies just under 2^63 (about 9.223e18), so the cast is defined here; it
    // drops the fraction, as in -2.7 to -2.
    return static_cast<int64_t>(m_Double);
}

double PropertyListValue::GetDouble() const
{
    if (IsFloatingNumber())
        return m_Double;
    // A stored -1 under "Q" stands for 2^64 - 1 and must read as about 1.8e19, hence the unsigned
    // step before the conversion.
    return m_TypeCode == 'Q' ? static_cast<double>(static_cast<uint64_t>(m_Integer)) : static_cast<double>(m_Integer);
}

// Type codes take part in number equality, so Int32(1) and Int64(1) differ. A number is compared
// only by the field its code selects, which keeps large integers exact instead of comparing them
// as doubles.
bool PropertyListValue::operator==(const PropertyListValue& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind)
    {
    case Kind::Null: return true;
    case Kind::Dictionary:
    {
        // Dictionaries compare as the platform's do, whatever their order.
        if (m_Entries.size() != other.m_Entries.size())
            return false;
        // With unique keys and equal counts, finding each of our keys on the other side is enough;
        // no second pass is needed.
        for (const auto& [key, value] : m_Entries)
        {
            const PropertyListValue* theirs = other.Find(key);
            if (theirs == nullptr || !(*theirs == value))
                return false;
        }
        return true;
    }
    // Array order matters, unlike dictionary order; the vector comparison calls this operator
    // again for each pair of elements.
    case Kind::Array: return m_Elements == other.m_Elements;
    case Kind::String:
    case Kind::Data: return m_Bytes == other.m_Bytes;
    case Kind::Date: return m_Double == other.m_Double;
    case Kind::Number:
        return m_TypeCode == other.m_TypeCode &&
               (IsFloatingNumber() ? m_Double == other.m_Double : m_Integer == other.m_Integer);
    }
    return false;
}

namespace
{
const char kHexDigits[] = "0123456789abcdef";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Empty text decodes to no bytes and succeeds. On a bad digit the output keeps the pairs decoded
// so far, so callers must look at the return value before using it.
bool DecodeHex(const std::string& hex, std::string& bytes)
{
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

std::string EncodeHex(const std::string& bytes)
{
    std::string hex;
    // The loop variable must be unsigned: where char is signed, byte 0xff would be -1 and its
    // shift a negative index. As it stands, 0xff gives 15 and 15, written "ff".
    for (unsigned char c : bytes)
    {
        hex.push_back(kHexDigits[c >> 4]);
        hex.push_back(kHexDigits[c & 15]);
    }
    return hex;
}

PropertyListValue NumberFromJSON(const nlohmann::json& json)
{
    if (json.is_boolean())
        return PropertyListValue::Boolean(json.get<bool>());
    // The library's is_number_integer is also true for unsigned numbers, so this test has to come
    // first. 5 fits and becomes a "q"; 9223372036854775808 is one past the signed maximum and
    // becomes a "Q" with the same bits.
    if (json.is_number_unsigned())
    {
        const uint64_t value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return PropertyListValue::IntegerNumber('Q', static_cast<int64_t>(value));
        return PropertyListValue::Int64(static_cast<int64_t>(value));
    }
    if (json.is_number_integer())
        return PropertyListValue::Int64(json.get<int64_t>());
    return PropertyListValue::Double(json.get<double>());
}

// Lives for one read and keeps only a reference to the result, which must outlive it.
class Reader
{
public:
    Reader(int maxDepth, PropertyListReadResult& result) : m_MaxDepth(maxDepth), m_Result(result) {}

    /// False when the value is left out (too deep); a malformed value sets the error.
    bool Read(const nlohmann::json& json, int depth, PropertyListValue& out)
    {
        // The loops over siblings still run after an error, but each call ends here.
        if (!m_Result.error.empty())
            return false;
        // Tags are tried before the depth test because they are leaves, not containers: with a
        // limit of 1, {"a":{"$i":1}} keeps its number although the inner object sits at level 2. A
        // one-key object with an unknown key falls through as an ordinary dictionary.
        if (json.is_object() && json.size() == 1 && ReadTagged(json, out))
            return m_Result.error.empty();
        if (json.is_object() || json.is_array())
        {
            // Returning before any descent is what bounds the recursion. The caller drops the
            // element and carries on, so its siblings survive.
            if (depth > m_MaxDepth)
            {
                m_Result.cutAtDepth = true;
                return false;
            }
            if (json.is_object())
            {
                out = PropertyListValue::Dictionary();
                PropertyListValue::Entries entries;
                // JSON object keys are already unique, so entries are appended without Set's scan.
                // The library's default object iterates in sorted key order, which becomes the
                // entry order here.
                for (auto it = json.begin(); it != json.end(); ++it)
                {
                    PropertyListValue element;
                    if (Read(it.value(), depth + 1, element))
                        entries.emplace_back(it.key(), std::move(element));
                }
                out = PropertyListValue::Dictionary(std::move(entries));
            }
            else
            {
                PropertyListValue::Elements elements;
                for (const auto& item : json)
                {
                    PropertyListValue element;
                    // A left-out element leaves no gap: later ones move up, so indices may differ
                    // from the JSON array's.
                    if (Read(item, depth + 1, element))
                        elements.push_back(std::move(element));
                }
                out = PropertyListValue::Array(std::move(elements));
            }
            return m_Result.error.empty();
        }
        // A JSON null ends in the last branch and counts as read, so it stays in its container as
        // a Null value instead of being dropped.
        if (json.is_string())
            out = PropertyListValue::String(json.get<std::string>());
        else if (json.is_boolean() || json.is_number())
            out = NumberFromJSON(json);
        else
            out = PropertyListValue();
        return true;
    }

private:
    /// One-key objects of the tagged forms; false for an ordinary object.
    bool ReadTagged(const nlohmann::json& json, PropertyListValue& out)
    {
        // Needs an object with exactly one key. True means the key was a tag, even if its value
        // was malformed; the caller learns that from the error.
        const auto first = json.begin();
        const std::string& key = first.key();
        const nlohmann::json& value = first.value();
        if (key == "$data")
        {
            std::string bytes;
            if (!value.is_string() || !DecodeHex(value.get<std::string>(), bytes))
                m_Result.error = "\"$data\" needs a string of hex digit pairs";
            out = PropertyListValue::Data(std::move(bytes));
        }
        else if (key == "$date")
        {
            if (!value.is_number())
                m_Result.error = "\"$date\" needs a number of seconds";
            else
                out = PropertyListValue::Date(value.get<double>());
        }
        else if (key == "$i")
        {
            if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                value.get<int64_t>() > std::numeric_limits<int32_t>::max())
                m_Result.error = "\"$i\" needs a 32-bit integer";
            else
                out = PropertyListValue::Int32(value.get<int32_t>());
        }
        else if (key == "$f")
        {
            if (!value.is_number())
                m_Result.error = "\"$f\" needs a number";
            else
                out = PropertyListValue::Float(value.get<float>());
        }
        else if (key == "$n")
        {
            // The checks run left to right, so the array type and size are settled before value[0]
            // and value[1] are touched.
            if (!value.is_array() || value.size() != 2 || !value[0].is_string() ||
                value[0].get<std::string>().size() != 1 || !value[1].is_number())
            {
                m_Result.error = "\"$n\" needs [\"type code\", number]";
                return true;
            }
            const char code = value[0].get<std::string>()[0];
            if (code == 'f' || code == 'd')
                out = PropertyListValue::FloatNumber(code, value[1].get<double>());
            else
                out = PropertyListValue::IntegerNumber(
                    code, value[1].is_number_unsigned() ? static_cast<int64_t>(value[1].get<uint64_t>())
                                                        : value[1].get<int64_t>());
        }
        else
        {
            return false;
        }
        return true;
    }

    int m_MaxDepth;
    PropertyListReadResult& m_Result;
};
} // namespace

PropertyListReadResult PropertyListFromJSON(const nlohmann::json& json, int maxDepth, PropertyListValue& out)
{
    PropertyListReadResult result;
    Reader reader(maxDepth, result);
    // Clearing first covers an outermost container that is itself cut (limit 0): the caller gets
    // Null with ok true and cutAtDepth set.
    out = PropertyListValue();
    // The return value can be ignored, since both causes of false, an error and a cut, are
    // recorded in the result.
    reader.Read(json, 1, out);
    result.ok = result.error.empty();
    if (!result.ok)
        out = PropertyListValue();
    return result;
}

nlohmann::json PropertyListToJSON(const PropertyListValue& value)
{
    switch (value.GetKind())
    {
    case PropertyListValue::Kind::Null: return nullptr;
    case PropertyListValue::Kind::Dictionary:
    {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : value.GetEntries())
            object[key] = PropertyListToJSON(element);
        return object;
    }
    case PropertyListValue::Kind::Array:
    {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value.GetElements())
            array.push_back(PropertyListToJSON(element));
        return array;
    }
    case PropertyListValue::Kind::String: return value.GetBytes();
    case PropertyListValue::Kind::Data: return {{"$data", EncodeHex(value.GetBytes())}};
    case PropertyListValue::Kind::Date: return {{"$date", value.GetDate()}};
    case PropertyListValue::Kind::Number: break;
    }
    // The C++ type returned decides the JSON type: a double stays a floating number, so 2.0 comes
    // back as "d" and not "q".
    switch (value.GetTypeCode())
    {
    case 'c': return value.GetInteger() != 0;
    case 'q': return value.GetInteger();
    case 'd': return value.GetDouble();
    case 'i': return {{"$i", value.GetInteger()}};
    case 'f': return {{"$f", value.GetDouble()}};
    // Written with its code even when small, because a plain 5 would be read back as "q".
    case 'Q': return {{"$n", {"Q", static_cast<uint64_t>(value.GetInteger())}}};
    default: break;
    }
    if (value.IsFloatingNumber())
        return {{"$n", {std::string(1, value.GetTypeCode()), value.GetDouble()}}};
    // Integer codes with no form of their own, such as "s", give {"$n":["s",12]}. The
    // one-character string is needed because a bare char would turn into a JSON number.
    return {{"$n", {std::string(1, value.GetTypeCode()), value.GetInteger()}}};
}
} // namespace HostUserNotifications
