// The data builder past its JSON reading, on arbitrary sources. The input up
// to its first 0x1E byte is one source file ("fuzz.json"); after it come up
// to six files "a.png", "b.png", ... beside it, each as a 16-bit length (low
// byte first) and its bytes, which the source's textures, cube faces and
// sprites may name. The whole build runs:
// images decoded and converted with their mips, cube faces checked against
// each other, sprites traced over their textures' pixels, skinned meshes
// and static batches combined, every object written. Whatever the sources,
// the build must end in written files or a named refusal.
//
// The sources also get an empty built-in resource file of their own: the
// player's (28 shaders, 29 textures, a font) would otherwise be built again
// for every input, nearly all of an input's time, and they are the same
// every time. A reference into them dangles here instead.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataBuilderEngine.h"
#include "Runtime/core/utilities/FileUtilities.h"

#include "fuzz/FuzzEngineStart.h"
#include "fuzz/FuzzInputFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr size_t kMaxImages = 6;
constexpr char kPartSeparator = '\x1e';
constexpr char kEmptyBuiltinResources[] = R"({"file": "velto default resources", "objects": []})";
std::string g_Folder;

std::vector<std::string> SplitParts(const char* bytes, size_t length)
{
    std::vector<std::string> parts(1);
    size_t at = 0;
    while (at < length && bytes[at] != kPartSeparator)
        parts[0].push_back(bytes[at++]);
    ++at;
    while (at + 2 <= length && parts.size() <= kMaxImages)
    {
        const size_t size = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
        at += 2;
        parts.emplace_back(bytes + at, std::min(size, length - at));
        at += parts.back().size();
    }
    return parts;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    StartDataBuilderEngine(nullptr);
    // Every input's files are written and removed: in memory when there is
    // a memory file system, which halves an input's time.
    g_Folder = FuzzInputFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = SplitParts(reinterpret_cast<const char*>(data), size);
    const std::string sources = g_Folder + "/sources";
    const std::string output = g_Folder + "/Data";
    RemovePath(sources);
    RemovePath(output);
    MakeDirectory(sources);
    WriteBytesToFile(parts[0].data(), parts[0].size(), sources + "/fuzz.json");
    WriteBytesToFile(kEmptyBuiltinResources, sizeof(kEmptyBuiltinResources) - 1, sources + "/resources.json");
    for (size_t i = 1; i < parts.size(); ++i)
    {
        const std::string name = sources + "/" + static_cast<char>('a' + i - 1) + ".png";
        WriteBytesToFile(parts[i].data(), parts[i].size(), name);
    }
    DataBuilder::BuildDataFolder(sources, output);
    return 0;
}
