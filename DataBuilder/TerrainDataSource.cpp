/*
 * Turns a "terrain" entry and its file of raw samples into a heightmap's resolution, world size
 * and heights. The entry's keys and size are checked before the file is read, and the samples are
 * checked and normalized before the heightmap is touched, so a false return leaves the terrain
 * data as it was, with the reason in error.
 */
#include "DataBuilder/TerrainDataSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/SourceNumbers.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/heightmap/Heightmap.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"

#include <cmath>
#include <vector>

namespace
{
// The sample that stands for full height: dividing by it puts 0..32766 on 0..1, so 16383 becomes
// 0.5.
constexpr int kMaxSampleValue = 32766;
/// The samples of the largest heightmap the terrain takes.
constexpr int64_t kMaxHeightsFileBytes = int64_t(kMaxHeightmapResolution) * kMaxHeightmapResolution * 2;

bool ReadSize(const nlohmann::json& terrain, Vector3f& size, std::string& error)
{
    const auto value = terrain.find("size");
    if (value == terrain.end() || !value->is_object())
    {
        error = "\"terrain\": \"size\" must be {\"x\", \"y\", \"z\"}";
        return false;
    }
    float* axes[3] = {&size.x, &size.y, &size.z};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
    {
        const auto axis = value->find(names[i]);
        // Told apart from a missing or non-positive axis, so that the message can quote the
        // number.
        if (axis != value->end() && axis->is_number() && !IsFloatNumber(*axis))
        {
            error = std::string("\"terrain\": \"size\" \"") + names[i] + "\": " + axis->dump() + " does not fit float";
            return false;
        }
        // Checked as stored: 1e-50 fits float as 0.
        const float stored = axis != value->end() && axis->is_number() ? axis->get<float>() : 0.0f;
        if (!std::isfinite(stored) || stored <= 0.0f)
        {
            error = std::string("\"terrain\": \"size\" needs a positive \"") + names[i] + "\"";
            return false;
        }
        *axes[i] = stored;
    }
    return true;
}
} // namespace

bool FillTerrainDataFromSource(TerrainData& data, const nlohmann::json& terrain, const std::string& sourceFolder,
                               std::string& error)
{
    for (auto key = terrain.begin(); key != terrain.end(); ++key)
    {
        if (key.key() != "heights" && key.key() != "size")
        {
            error = "\"terrain\": unknown key \"" + key.key() + "\" (expected \"heights\" and \"size\")";
            return false;
        }
    }
    const auto heights = terrain.find("heights");
    if (heights == terrain.end() || !heights->is_string())
    {
        error = "\"terrain\": \"heights\" must name the samples' file";
        return false;
    }
    Vector3f size;
    if (!ReadSize(terrain, size, error))
        return false;
    const std::string name = heights->get<std::string>();
    std::string bytes;
    if (!ReadSourceFolderFile(sourceFolder, name, bytes, error, kMaxHeightsFileBytes))
    {
        error = "\"terrain\": \"heights\": " + error;
        return false;
    }
    const size_t samples = bytes.size() / 2;
    // The side comes from the file's length alone: 2178 bytes are 1089 samples, so 33. Squaring
    // the rounded root back in the next test rejects counts that are no square, such as 1090,
    // whose root also rounds to 33. The halving above drops an odd byte, so oddness is tested
    // separately.
    const int side = int(std::lround(std::sqrt(double(samples))));
    if (bytes.size() % 2 != 0 || size_t(side) * size_t(side) != samples ||
        Heightmap::GetAdjustedSize(side) != side || side > kMaxHeightmapResolution)
    {
        error = "\"terrain\": " + name + " holds " + std::to_string(bytes.size()) +
                " bytes, not n x n 16-bit samples of a heightmap side (16 x 2^k + 1, 33 to 4097)";
        return false;
    }
    std::vector<float> normalized(samples);
    for (size_t i = 0; i < samples; ++i)
    {
        // Low byte first. Without the casts a byte of 0x80 or more would be negative where char is
        // signed, and its sign bits would spill over the other byte.
        const int value = static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        if (value > kMaxSampleValue)
        {
            error = "\"terrain\": " + name + " sample " + std::to_string(i % size_t(side)) + ", " +
                    std::to_string(i / size_t(side)) + " is " + std::to_string(value) + ", above 32766";
            return false;
        }
        normalized[i] = float(value) / float(kMaxSampleValue);
    }
    Heightmap& heightmap = data.GetHeightmap();
    // The heights below are written as one side x side block, so the resolution is set before
    // them.
    heightmap.SetResolution(side);
    heightmap.SetSize(size);
    heightmap.SetHeights(0, 0, side, side, normalized.data(), false);
    return true;
}
