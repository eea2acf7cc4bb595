// A procedural material of the output-cache behaviour, end to end: the data
// builder makes its package, material and textures from the fixture; the
// player's first run computes it on the worker thread and writes the cache
// files, whose pixels the kit's formulas recompute in Python; a second run
// over the same sandbox shows it from the cache without computing anything.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

// The runs share their state through the file system: the built Data folder, the sandbox that
// holds the cache, and the statistics file. The order of the runs therefore matters.
class ProceduralCacheRuns : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const RunResult built =
            RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_PROCEDURAL_FIXTURE) + " " + Quoted(DataFolder()));
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    static std::string DataFolder() { return HostUIKitTests::TestFolder() + "/procedural/Data"; }
    static std::string Sandbox() { return HostUIKitTests::TestFolder() + "/procedural-sandbox"; }
    static std::string StatisticsFile() { return HostUIKitTests::TestFolder() + "/procedural-kit.txt"; }

    // Both runs use this same command line, so what differs between them is what the first one
    // left on disk.
    static RunResult RunPlayer()
    {
        return RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(Sandbox()) +
                          " VELTO_PROCEDURAL_KIT_STATS=" + Quoted(StatisticsFile()) + " " + Quoted(VELTO_PLAYER) +
                          " -headless -frames 20 -datafolder " + Quoted(DataFolder()));
    }

    // A missing file gives an empty vector, which the callers' size checks then report.
    static std::vector<std::string> StatisticsLines()
    {
        std::ifstream file(StatisticsFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    /// The one material folder of the cache: the one holding a list.
    static std::string MaterialFolder()
    {
        const std::filesystem::path shared = Sandbox() + "/Library/VeltoCache/Shared";
        // With the error code, a cache folder that does not exist gives an empty range instead of
        // an exception, and the empty string is returned.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(shared, error))
            if (entry.is_directory() && std::filesystem::exists(entry.path() / "__info"))
                return entry.path().string();
        return std::string();
    }

    static std::vector<uint8_t> Bytes(const std::string& path)
    {
        // Read unformatted and in binary mode so that no byte is skipped or changed. A file that
        // cannot be opened gives an empty vector, which fails the size check on the diffuse file.
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

TEST_F(ProceduralCacheRuns, TheFirstRunComputesAndCachesTheSecondReadsTheCache)
{
    const RunResult first = RunPlayer();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Procedural scene: started"), std::string::npos) << first.output;
    std::vector<std::string> statistics = StatisticsLines();
    // Each run is expected to add one line, 1 here and 2 after the second run, so the file must
    // start out absent or empty.
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_NE(statistics[0].find("computations 1 outputs 2 thread VeltoSubstanceT"), std::string::npos)
        << statistics[0];

    const std::string folder = MaterialFolder();
    ASSERT_FALSE(folder.empty()) << "no material folder in the cache";
    EXPECT_EQ(std::filesystem::path(folder).filename().string().size(), 32u) << folder;
    std::ifstream info(folder + "/__info");
    std::vector<std::string> lines;
    for (std::string line; std::getline(info, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "-1");
    EXPECT_EQ(lines[2], "2");
    // Compared as a set because either order of the two names is accepted.
    EXPECT_EQ((std::set<std::string>{lines[3], lines[4]}), (std::set<std::string>{"100.cache", "101.cache"}));

    // The diffuse output is raw: its level 0 (64 x 32) follows the 16-byte header.
    const std::vector<uint8_t> diffuse = Bytes(folder + "/100.cache");
    // Sums the full mip chain at 4 bytes a pixel. Neither side goes below 1, so 64 x 32 shrinks
    // through 2 x 1 to 1 x 1: 2731 pixels, 10924 bytes, and 10940 with the header.
    size_t chain = 0;
    for (int w = 64, h = 32;; w = std::max(1, w / 2), h = std::max(1, h / 2))
    {
        chain += static_cast<size_t>(w) * h * 4;
        if (w == 1 && h == 1)
            break;
    }
    ASSERT_EQ(diffuse.size(), 16 + chain);
    const RunResult oracle = RunCommand(std::string(VELTO_PYTHON) + " " + Quoted(VELTO_KIT_PIXELS) + " " +
                                        Quoted(std::string(VELTO_PROCEDURAL_FIXTURE) + "/mainData.json") +
                                        " Rock diffuse");
    ASSERT_EQ(oracle.exitCode, 0) << oracle.output;
    std::string hex;
    // Writes each byte as two lowercase digits, high half first, so 0xA7 becomes a7. Level 0 is 64
    // * 32 * 4 = 8192 bytes, hence 16384 digits; the size check above keeps the index inside the
    // vector.
    for (size_t i = 16; i < 16 + 64 * 32 * 4; ++i)
        hex += "0123456789abcdef"[diffuse[i] >> 4], hex += "0123456789abcdef"[diffuse[i] & 15];
    EXPECT_EQ(oracle.output, hex + "\n");

    const RunResult second = RunPlayer();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Procedural scene: started"), std::string::npos) << second.output;
    statistics = StatisticsLines();
    ASSERT_EQ(statistics.size(), 2u);
    EXPECT_NE(statistics[1].find("computations 0 outputs 0"), std::string::npos) << statistics[1];
    // The second run must leave the cached file as it was, byte for byte.
    EXPECT_EQ(Bytes(folder + "/100.cache"), diffuse);
}

} // namespace
