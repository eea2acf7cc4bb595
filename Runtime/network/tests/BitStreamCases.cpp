// Runs the bit stream case table through the engine's serializer for the
// Python oracle: "write CASES" prints the bytes, bit count, new record and
// written flag of each case; "read CASES" reads each case's "hex" (its first
// "bits" bits) with the same kinds and prints the values and no-error flag.

#include "Runtime/network/bitstream/DeltaBitStream.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

using nlohmann::json;

namespace
{

std::string Hex(const uint8_t* data, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i)
    {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return text;
}

std::vector<uint8_t> Unhex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

float FloatOf(const json& bits)
{
    const uint32_t raw = static_cast<uint32_t>(std::stoul(bits.get<std::string>(), nullptr, 16));
    float value;
    std::memcpy(&value, &raw, 4);
    return value;
}

std::string BitsOf(float value)
{
    uint32_t raw;
    std::memcpy(&raw, &value, 4);
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", raw);
    return text;
}

std::string TextOf(const json& op)
{
    std::string text;
    const std::string piece = op["text"].get<std::string>();
    for (int i = 0; i < op.value("repeat", 1); ++i)
        text += piece;
    return text;
}

// One value through the serializer; reading fills it in, writing takes it
// from op. Returns the value read in the oracle's form.
json Serialize(DeltaBitStream& stream, const TransportKit::BitStream& bits, const json& op)
{
    const std::string kind = op["kind"];
    const bool reading = stream.IsReading();
    const float maxDelta = op.value("maxDelta", 0.0f);
    json out = {{"kind", kind}};
    if (kind == "bool")
    {
        bool value = reading ? false : op["value"].get<bool>();
        stream.Serialize(value);
        out["value"] = value;
    }
    else if (kind == "char" || kind == "short" || kind == "int")
    {
        const int given = reading ? 0 : op["value"].get<int>();
        if (kind == "char")
        {
            char value = static_cast<char>(given);
            stream.Serialize(value);
            out["value"] = static_cast<int>(static_cast<signed char>(value));
        }
        else if (kind == "short")
        {
            int16_t value = static_cast<int16_t>(given);
            stream.Serialize(value);
            out["value"] = value;
        }
        else
        {
            int32_t value = given;
            stream.Serialize(value);
            out["value"] = value;
        }
    }
    else if (kind == "float")
    {
        float value = reading ? 0.0f : FloatOf(op["bits"]);
        stream.Serialize(value, maxDelta);
        out["bits"] = json::array({BitsOf(value)});
    }
    else if (kind == "vector3")
    {
        Vector3f value(0, 0, 0);
        if (!reading)
            value = Vector3f(FloatOf(op["bits"][0]), FloatOf(op["bits"][1]), FloatOf(op["bits"][2]));
        stream.Serialize(value, maxDelta);
        out["bits"] = {BitsOf(value.x), BitsOf(value.y), BitsOf(value.z)};
    }
    else if (kind == "quaternion")
    {
        Quaternionf value(0, 0, 0, 0);
        if (!reading)
            value = Quaternionf(FloatOf(op["bits"][0]), FloatOf(op["bits"][1]), FloatOf(op["bits"][2]),
                                FloatOf(op["bits"][3]));
        stream.Serialize(value, maxDelta);
        out["bits"] = {BitsOf(value.x), BitsOf(value.y), BitsOf(value.z), BitsOf(value.w)};
    }
    else if (kind == "viewid")
    {
        NetworkViewID value;
        if (!reading)
            value = {op["prefix"].get<uint32_t>(), op["id"].get<uint32_t>(), op["type"].get<uint32_t>()};
        stream.Serialize(value);
        out["id"] = {value.m_LevelPrefix, value.m_ID, value.m_Type};
    }
    else if (kind == "string")
    {
        std::string value = reading ? std::string() : TextOf(op);
        stream.Serialize(value);
        out["hex"] = Hex(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    }
    else if (kind == "bytes")
    {
        std::vector<uint8_t> bytes = Unhex(op["hex"]);
        const bool missing = reading && bits.GetNumberOfUnreadBits() < bytes.size() * 8;
        stream.Serialize(reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
        if (missing)
            out["hex"] = nullptr;
        else
            out["hex"] = Hex(bytes.data(), bytes.size());
    }
    return out;
}

json RunCase(const json& testCase, bool reading)
{
    TransportKit::BitStream bits;
    if (reading)
    {
        const std::vector<uint8_t> data = Unhex(testCase["hex"]);
        const uint32_t count = testCase["bits"];
        // Only the first count bits are there to read.
        TransportKit::BitStream whole(data.data(), static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> copy(data.size() + 1);
        whole.ReadBits(copy.data(), count, false);
        bits.WriteBits(copy.data(), count, false);
    }
    const std::vector<uint8_t> previous = Unhex(testCase.value("previousHex", ""));
    std::vector<uint8_t> record;
    const bool delta = testCase["mode"] == "delta";
    DeltaBitStream stream = delta ? DeltaBitStream(bits, record, previous.data(), static_cast<int>(previous.size()), reading)
                                  : DeltaBitStream(bits, reading);
    json values = json::array();
    for (const json& op : testCase["ops"])
        values.push_back(Serialize(stream, bits, op));
    json result = {{"name", testCase["name"]}, {"record", Hex(record.data(), record.size())}};
    if (reading)
    {
        result["values"] = values;
        result["noError"] = stream.GetNoErrorOccurred();
    }
    else
    {
        result["hex"] = Hex(bits.GetData(), bits.GetNumberOfBytesUsed());
        result["bits"] = bits.GetNumberOfBitsUsed();
        result["written"] = stream.GetIsDataWritten();
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "read"))
    {
        std::fprintf(stderr, "usage: %s write|read CASES.json\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[2]);
    const json cases = json::parse(file);
    json results = json::array();
    for (const json& testCase : cases["cases"])
        results.push_back(RunCase(testCase, std::string(argv[1]) == "read"));
    std::cout << json({{"results", results}}).dump() << "\n";
    return 0;
}
