// The check of an assembly's metadata before the runtime opens it: every
// assembly the game loads passes, and a cut image is refused without a read
// past its end (the sanitizer build sees those).
#include "Runtime/Mono/assemblies/AssemblyMetadataCheck.h"
#include "Runtime/Mono/assemblies/AssemblyImage.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> AssembliesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dll")
            found.push_back(entry.path());
    return found;
}
} // namespace

TEST(AssemblyMetadataCheck, EveryAssemblyTheGameLoadsPasses)
{
    // The engine module and the class libraries the runtime loads beside it.
    std::vector<std::filesystem::path> assemblies = AssembliesIn(VELTO_MANAGED_DIR);
    const std::vector<std::filesystem::path> system = AssembliesIn(GetSystemClassLibraryFolder());
    assemblies.insert(assemblies.end(), system.begin(), system.end());
    ASSERT_GT(assemblies.size(), 3u);
    for (const std::filesystem::path& path : assemblies)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        std::string error;
        EXPECT_TRUE(CheckAssemblyMetadata(bytes.data(), bytes.size(), error)) << path << ": " << error;
    }
}

TEST(AssemblyMetadataCheck, AnImageCutShortIsRefused)
{
    const std::vector<uint8_t> whole = ReadBytes(std::filesystem::path(VELTO_MANAGED_DIR) / "VeltoEngine.dll");
    ASSERT_FALSE(whole.empty());
    const struct
    {
        size_t length;
        const char* reason;
    } cases[] = {{0, "not a PE image"}, {2, "not a PE image"}, {0x80, "not a PE image"}};
    for (const auto& c : cases)
    {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + c.length);
        std::string error;
        EXPECT_FALSE(CheckAssemblyMetadata(cut.data(), cut.size(), error)) << c.length;
        EXPECT_EQ(error, c.reason) << c.length;
    }
    // Every cut: nothing read past it (each one a copy of its own length), and
    // every cut before the metadata's tables refused.
    const std::string signature = "#~";
    const size_t tables = std::search(whole.begin(), whole.end(), signature.begin(), signature.end()) - whole.begin();
    ASSERT_LT(tables, whole.size());
    for (size_t length = 1; length < whole.size(); length += 7)
    {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        std::string error;
        const bool passed = CheckAssemblyMetadata(cut.data(), cut.size(), error);
        if (length <= tables)
        {
            EXPECT_FALSE(passed) << length;
        }
    }
}

TEST(AssemblyMetadataCheck, AStringTheCodeLoadsMustLieWholeInItsHeap)
{
    // One flipped length byte of a user string once made the runtime copy far
    // past the heap when the method that loads it ran.
    std::vector<uint8_t> image = ReadBytes(std::filesystem::path(VELTO_MANAGED_DIR) / "VeltoEngine.dll");
    AssemblyImage::Metadata metadata;
    std::string error;
    ASSERT_TRUE(AssemblyImage::FindMetadata(AssemblyImage::Bytes(image.data(), image.size()), metadata, error)) << error;
    ASSERT_TRUE(metadata.userStrings.present);
    ASSERT_GT(metadata.userStrings.size, 2u);
    // The first string after the empty one: a four-byte length prefix far past the heap.
    image[metadata.userStrings.offset + 1] = 0xDF;
    EXPECT_FALSE(CheckAssemblyMetadata(image.data(), image.size(), error));
    EXPECT_NE(error.find("a token of the wrong kind or past its table"), std::string::npos) << error;
}

TEST(AssemblyMetadataCheck, ANameMustEndInsideTheStringHeap)
{
    // The heap's last name, its terminator and the padding after it: only a
    // name left without any terminator before the heap's end is refused.
    const std::vector<uint8_t> whole = ReadBytes(std::filesystem::path(VELTO_MANAGED_DIR) / "VeltoEngine.dll");
    AssemblyImage::Metadata metadata;
    std::string error;
    ASSERT_TRUE(AssemblyImage::FindMetadata(AssemblyImage::Bytes(whole.data(), whole.size()), metadata, error)) << error;
    const size_t begin = metadata.strings.offset;
    size_t end = begin + metadata.strings.size;
    while (whole[end - 1] == 0)
        --end; // past the padding: `end` is the last name's terminator
    size_t last = end;
    while (whole[last - 1] != 0)
        --last; // the last name's first byte
    ASSERT_LT(begin, last);
    const struct
    {
        const char* what;
        size_t from, to; // bytes made 'x'
        bool passes;
    } cases[] = {
        {"the padding after the last terminator", end + 1, begin + metadata.strings.size, true},
        {"the last terminator and the padding", end, begin + metadata.strings.size, false},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> image = whole;
        std::fill(image.begin() + c.from, image.begin() + c.to, uint8_t{'x'});
        error.clear();
        EXPECT_EQ(CheckAssemblyMetadata(image.data(), image.size(), error), c.passes) << c.what << ": " << error;
        if (!c.passes)
        {
            EXPECT_NE(error.find("a string outside the string heap"), std::string::npos) << c.what << ": " << error;
        }
    }
}
