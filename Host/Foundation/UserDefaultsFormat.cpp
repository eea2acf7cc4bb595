#include "Host/Foundation/UserDefaultsFormat.h"

#include "Host/Foundation/JSONNestingLimit.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace HostFoundation
{
namespace
{
using nlohmann::json;

bool DecodeNumber(const json& value, double& result)
{
    if (value.is_number())
    {
        result = value.get<double>();
        return true;
    }
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "nan")
        result = std::numeric_limits<double>::quiet_NaN();
    else if (text == "inf")
        result = std::numeric_limits<double>::infinity();
    else if (text == "-inf")
        result = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

int HexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

bool DecodeHex(const std::string& text, std::string& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2)
    {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

constexpr char kDigits[] = "0123456789abcdef";

// The file's text written straight into the caller's buffer, byte for byte
// what the JSON library's dump(1, '\t') makes of the same tree (keys in
// order, its escapes and its shortest round-trip numbers), with no tree and
// no heap call once the buffer has the room.
class DefaultsWriter
{
public:
    explicit DefaultsWriter(std::string& text) : m_Text(text) {}

    void Raw(const char* text) { m_Text.append(text); }
    void Indent(int depth) { m_Text.append(static_cast<size_t>(depth), '\t'); }

    void String(const std::string& bytes)
    {
        m_Text.push_back('"');
        for (unsigned char byte : bytes)
            Escaped(byte);
        m_Text.push_back('"');
    }

    void Hex(const std::string& bytes)
    {
        m_Text.push_back('"');
        for (unsigned char byte : bytes)
        {
            m_Text.push_back(kDigits[byte >> 4]);
            m_Text.push_back(kDigits[byte & 15]);
        }
        m_Text.push_back('"');
    }

    void Integer(int64_t value)
    {
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        m_Text.append(digits, static_cast<size_t>(end.ptr - digits));
    }

    // Non-finite numbers as the strings JSON numbers cannot hold.
    void Number(double value)
    {
        if (std::isnan(value))
            return Raw("\"nan\"");
        if (std::isinf(value))
            return Raw(value > 0 ? "\"inf\"" : "\"-inf\"");
        char digits[64];
        const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
        m_Text.append(digits, static_cast<size_t>(end - digits));
    }

    // "key": {"type": ..., "value": ...} at the values' depth.
    void Entry(const std::string& key, const DefaultsValue& value)
    {
        Indent(2);
        String(key);
        Raw(": {\n\t\t\t\"type\": \"");
        Raw(TypeName(value.GetKind()));
        Raw("\",\n\t\t\t\"value\": ");
        switch (value.GetKind())
        {
            case DefaultsValue::Kind::Integer: Integer(value.Integer64Value()); break;
            case DefaultsValue::Kind::Float:
            case DefaultsValue::Kind::Double: Number(value.DoubleValue()); break;
            case DefaultsValue::Kind::Boolean: Raw(value.Integer64Value() != 0 ? "true" : "false"); break;
            case DefaultsValue::Kind::String: String(value.Bytes()); break;
            case DefaultsValue::Kind::Data: Hex(value.Bytes()); break;
        }
        Raw("\n\t\t}");
    }

private:
    static const char* TypeName(DefaultsValue::Kind kind)
    {
        switch (kind)
        {
            case DefaultsValue::Kind::Integer: return "integer";
            case DefaultsValue::Kind::Float: return "float";
            case DefaultsValue::Kind::Double: return "double";
            case DefaultsValue::Kind::Boolean: return "boolean";
            case DefaultsValue::Kind::String: return "string";
            case DefaultsValue::Kind::Data: return "data";
        }
        return "";
    }

    // The library's escapes: the short forms, other control characters as
    // \u00xx, every other byte of the (valid UTF-8) text as it is.
    void Escaped(unsigned char byte)
    {
        const char* shortForm = nullptr;
        switch (byte)
        {
            case '\b': shortForm = "\\b"; break;
            case '\t': shortForm = "\\t"; break;
            case '\n': shortForm = "\\n"; break;
            case '\f': shortForm = "\\f"; break;
            case '\r': shortForm = "\\r"; break;
            case '"': shortForm = "\\\""; break;
            case '\\': shortForm = "\\\\"; break;
            default: break;
        }
        if (shortForm != nullptr)
            return Raw(shortForm);
        if (byte > 0x1F)
            return m_Text.push_back(static_cast<char>(byte));
        const char code[] = {'\\', 'u', '0', '0', kDigits[byte >> 4], kDigits[byte & 15], '\0'};
        Raw(code);
    }

    std::string& m_Text;
};

// The value of one entry, or false when the entry is malformed.
bool DecodeValue(const json& entry, DefaultsValue& result)
{
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string())
        return false;
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const json& value = entry["value"];
    double number = 0.0;
    if (type == "integer")
    {
        if (!value.is_number_integer())
            return false;
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return false;
        result = DefaultsValue::Integer(value.get<int64_t>());
    }
    else if (type == "float" && DecodeNumber(value, number))
        result = DefaultsValue::Float(static_cast<float>(number));
    else if (type == "double" && DecodeNumber(value, number))
        result = DefaultsValue::Double(number);
    else if (type == "boolean" && value.is_boolean())
        result = DefaultsValue::Boolean(value.get<bool>());
    else if (type == "string" && value.is_string())
        result = DefaultsValue::String(value.get<std::string>());
    else if (type == "data" && value.is_string())
    {
        std::string bytes;
        if (!DecodeHex(value.get_ref<const std::string&>(), bytes))
            return false;
        result = DefaultsValue::Data(std::move(bytes));
    }
    else
        return false;
    return true;
}
} // namespace

void EncodeDefaults(const DefaultsDictionary& values, std::string& text)
{
    text.clear();
    DefaultsWriter writer(text);
    writer.Raw("{\n\t\"format\": ");
    writer.Integer(kDefaultsFormatVersion);
    writer.Raw(",\n\t\"values\": ");
    if (values.empty())
        writer.Raw("{}");
    else
    {
        writer.Raw("{\n");
        bool first = true;
        for (const auto& [key, value] : values)
        {
            if (!std::exchange(first, false))
                writer.Raw(",\n");
            writer.Entry(key, value);
        }
        writer.Raw("\n\t}");
    }
    writer.Raw("\n}\n");
}

std::string EncodeDefaults(const DefaultsDictionary& values)
{
    std::string text;
    EncodeDefaults(values, text);
    return text;
}

bool DecodeDefaults(const std::string& text, DefaultsDictionary& values, std::string& error,
                    std::vector<std::string>* leftOut)
{
    values.clear();
    if (!CheckJSONNesting(text, error))
        return false;
    json file;
    try
    {
        file = json::parse(text);
    }
    catch (const json::exception& exception)
    {
        error = exception.what();
        return false;
    }
    if (!file.is_object() || !file.contains("format") || !file.contains("values") || !file["values"].is_object())
    {
        error = "not a preferences file";
        return false;
    }
    if (file["format"] != kDefaultsFormatVersion)
    {
        error = "unknown format " + file["format"].dump();
        return false;
    }
    DefaultsDictionary decoded;
    for (const auto& [key, entry] : file["values"].items())
    {
        DefaultsValue value = DefaultsValue::Integer(0);
        if (!DecodeValue(entry, value))
        {
            // One bad value costs that value, not the profiles and the rest.
            if (leftOut != nullptr)
                leftOut->push_back(key);
            continue;
        }
        decoded.emplace(key, std::move(value));
    }
    values = std::move(decoded);
    return true;
}

bool IsValidUTF8(const std::string& bytes)
{
    const size_t size = bytes.size();
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, codePoint = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, codePoint = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, codePoint = lead & 0x07;
        else
            return false;
        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (overlong || surrogate || codePoint > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}
} // namespace HostFoundation
