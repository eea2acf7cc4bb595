/*
 * Small helpers that read and check values from source JSON: references to objects of the same
 * file, PNG sizes and fixed-length number lists, plus builders for vector objects. The readers
 * report a bad value by returning null or false and leave the message to the caller.
 */
#include "DataBuilder/KitSourceValues.h"

#include <cmath>
#include <cstdint>

using nlohmann::json;

const DataSourceObject* FindKitSourceObject(const DataSourceFile& file, const json& reference)
{
    // Only an object of the exact form {"id": 12} counts as a reference; an extra key makes it
    // name nothing.
    if (!reference.is_object() || reference.size() != 1 || !reference.contains("id") || !reference["id"].is_number_integer())
        return nullptr;
    // Compared as 64-bit, so an id beyond int's range names nothing rather than a truncated id.
    const int64_t id = reference["id"].get<int64_t>();
    for (const DataSourceObject& object : file.objects)
        if (object.localID == id)
            return &object;
    return nullptr;
}

DataSourceObject* FindKitSourceObject(DataSourceFile& file, const json& reference)
{
    return const_cast<DataSourceObject*>(FindKitSourceObject(static_cast<const DataSourceFile&>(file), reference));
}

bool ReadKitPngSize(const std::string& bytes, int& width, int& height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk's length (4), "IHDR" (4), the width (4) and
    // the height (4).
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string(reinterpret_cast<const char*>(signature), 8)) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto u32 = [&](size_t at) {
        // PNG numbers are big-endian: 00 00 01 00 gives 256. The uint8_t cast stops bytes above
        // 0x7F from being sign-extended.
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    const uint32_t w = u32(16), h = u32(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool ReadKitNumbers(const json& value, size_t count, float* out)
{
    if (!value.is_array() || value.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (!value[i].is_number())
            return false;
        const double v = value[i].get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e7)
            return false;
        // Values are written as they pass, so on false the earlier elements of out may already
        // have changed.
        out[i] = float(v);
    }
    return true;
}

json KitVec2(float x, float y) { return {{"x", x}, {"y", y}}; }
json KitVec3(float x, float y, float z) { return {{"x", x}, {"y", y}, {"z", z}}; }
