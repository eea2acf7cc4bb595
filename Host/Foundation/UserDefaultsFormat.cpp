#include "Host/Foundation/UserDefaultsFormat.h"

#include "Host/Foundation/JSONNestingLimit.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace HostFoundation
{
namespace
{
using nlohmann::json;

json EncodeNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    return value;
}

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

std::string EncodeHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes)
    {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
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

json EncodeValue(const DefaultsValue& value)
{
    switch (value.GetKind())
    {
        case DefaultsValue::Kind::Integer: return {{"type", "integer"}, {"value", value.Integer64Value()}};
        case DefaultsValue::Kind::Float: return {{"type", "float"}, {"value", EncodeNumber(value.DoubleValue())}};
        case DefaultsValue::Kind::Double: return {{"type", "double"}, {"value", EncodeNumber(value.DoubleValue())}};
        case DefaultsValue::Kind::Boolean: return {{"type", "boolean"}, {"value", value.Integer64Value() != 0}};
        case DefaultsValue::Kind::String: return {{"type", "string"}, {"value", value.Bytes()}};
        case DefaultsValue::Kind::Data: return {{"type", "data"}, {"value", EncodeHex(value.Bytes())}};
    }
    return nullptr;
}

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

std::string EncodeDefaults(const DefaultsDictionary& values)
{
    json entries = json::object();
    for (const auto& [key, value] : values)
        entries[key] = EncodeValue(value);
    json file = {{"format", kDefaultsFormatVersion}, {"values", std::move(entries)}};
    return file.dump(1, '\t') + "\n";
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
