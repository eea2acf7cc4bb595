// The animation runtime's images from the same source are the same bytes,
// whatever the memory their constants were built in held before: a byte an
// image takes from a structure's padding would make two builds differ.

#include "DataBuilder/sarvel/SarvelSources.h"
#include "Runtime/animation/images/SarvelImageWriter.h"
#include "Runtime/animation/sarvel/avatar/Avatar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace
{
using sarvel::memory::Allocator;

// Hands out blocks filled with one byte, as reused memory holds old bytes.
class FilledAllocator final : public Allocator
{
public:
    // The fill is fixed for the allocator's lifetime, so all blocks from one instance hold the
    // same byte.
    explicit FilledAllocator(UInt8 fill) : m_Fill(fill) {}
    // Fills exactly the requested bytes, including those that will become padding. A constructor
    // that leaves some of them unset leaves the fill there to be seen. A null block is passed on
    // untouched.
    void* Allocate(size_t size, size_t align) override
    {
        void* block = m_Arena.Allocate(size, align);
        if (block != nullptr)
            std::memset(block, m_Fill, size);
        return block;
    }
    void Deallocate(void* pointer) override { m_Arena.Deallocate(pointer); }

private:
    // The test itself frees none of the blocks its builders take; they stay with this arena, a
    // member of the allocator.
    sarvel::memory::ChainedAllocator m_Arena{4096};
    UInt8 m_Fill;
};

// A file that cannot be opened leaves nothing to parse, and parse then throws, so the test fails
// instead of comparing two empty images.
nlohmann::json ReadSource(const std::string& name)
{
    std::ifstream in(std::string(VELTO_SARVEL_SOURCE_DIR) + "/" + name);
    return nlohmann::json::parse(in);
}

struct ImageCase
{
    const char* name;
    // Must build its constants afresh from the given allocator on each call; memory taken
    // elsewhere would not carry the fill, and the comparison would miss it.
    std::function<void(Allocator&, dynamic_array<UInt8>&)> write;
};

// Builds every image twice, once in memory filled with 0x00 and once with 0xFF, and compares them
// byte by byte.
TEST(SarvelImages, BuildsInMemoryThatHeldOtherBytesWriteTheSameImage)
{
    const nlohmann::json humanoid = ReadSource("skeleton-humanoid.json");
    const nlohmann::json clips = ReadSource("clips.json");
    const nlohmann::json genericClips = ReadSource("genericclips.json");
    const nlohmann::json trees = ReadSource("blendtrees.json");
    const nlohmann::json controller = ReadSource("controller.json");
    // Returns a writer for the first clip of a source. The writer keeps a reference to the JSON,
    // so it must be given a variable that outlives the cases, not a temporary.
    const auto clip = [](const nlohmann::json& source) {
        return [&source](Allocator& allocator, dynamic_array<UInt8>& image) {
            const nlohmann::json& first = source.at("clips").at(0);
            sarvelimages::WriteClipImage(*sarvelsources::BuildClip(sarvelsources::ReadCurves(first),
                                                                   first.at("start").get<float>(),
                                                                   first.at("stop").get<float>(),
                                                                   first.at("sampleRate").get<float>(), allocator),
                                         image);
        };
    };
    const ImageCase cases[] = {
        {"humanoid avatar (its skeleton's axes, its human)",
         [&](Allocator& allocator, dynamic_array<UInt8>& image) {
             sarvelimages::WriteAvatarImage(*sarvelsources::BuildAvatar(humanoid, allocator), image);
         }},
        {"humanoid avatar's memory (its pose and motion blending)",
         [&](Allocator& allocator, dynamic_array<UInt8>& image) {
             // The avatar and the memory derived from it come from the same allocator, but just
             // the memory's image is compared here; the avatar's own is the case before.
             const sarvel::AvatarConstant* avatar = sarvelsources::BuildAvatar(humanoid, allocator);
             sarvelimages::WriteAvatarMemoryImage(*sarvel::CreateAvatarMemory(avatar, allocator), image);
         }},
        {"muscle clip (its delta pose's goals)", clip(clips)},
        {"generic clip", clip(genericClips)},
        {"controller", [&](Allocator& allocator, dynamic_array<UInt8>& image) {
             sarvelimages::WriteControllerImage(*sarvelsources::BuildController(controller, trees, allocator), image);
         }},
    };
    for (const ImageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two fills differ in every bit, so a byte copied unwritten into an image shows as
        // 0x00 in one and 0xFF in the other.
        FilledAllocator zeros(0x00), ones(0xFF);
        dynamic_array<UInt8> fromZeros(kMemTempAlloc), fromOnes(kMemTempAlloc);
        c.write(zeros, fromZeros);
        c.write(ones, fromOnes);
        // The loop indexes both images by the size of the first.
        ASSERT_EQ(fromZeros.size(), fromOnes.size());
        size_t differing = 0, first = fromZeros.size();
        // The count is raised only where the bytes differ, and first is set only while it was
        // still 0. With differences at bytes 12 and 40, differing ends as 2 and first as 12.
        for (size_t i = 0; i < fromZeros.size(); ++i)
            if (fromZeros[i] != fromOnes[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "first at byte " << first << " of " << fromZeros.size();
    }
}
} // namespace
