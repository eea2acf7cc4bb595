// databuild-sarvel SOURCE_FOLDER OUTPUT_FOLDER
//
// Writes the animation runtime's test images from the JSON sources of a
// folder: skeleton-*.json as avatars, blendtrees.json as one image per
// tree, controller.json, clips.json and genericclips.json as one image per
// clip, motionclips.json as one image per motion clip. Every image passes its validator before it
// is written; a source that fails to build or validate stops the program
// with its reason.

#include "Runtime/animation/images/SarvelImageWriter.h"
#include "DataBuilder/sarvel/SarvelSources.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using namespace sarvelsources;
using namespace sarvelimages;
namespace fs = std::filesystem;

// Both failures leave as exceptions derived from std::exception, a missing file as the
// runtime_error here and malformed JSON as the parser's own error, so main's single handler
// reports either.
nlohmann::json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return nlohmann::json::parse(in);
}

// Copies the image into 16-aligned memory, as a loader would, validates it
// and writes it.
template <class Validate>
void Emit(const dynamic_array<UInt8>& image, const fs::path& file, Validate validate)
{
    // The extra 16 bytes keep the request above zero even for an empty image; the validator is
    // still given the image's real size.
    void* aligned = VELTO_MALLOC_ALIGNED(kMemTempAlloc, image.size() + 16, 16);
    std::memcpy(aligned, image.data(), image.size());
    std::string error;
    // Only the yes or no of the result is kept, since the copy it was computed from is freed on
    // the next line. Freeing before the check also means a rejected image does not leak the copy.
    const bool valid = validate(aligned, image.size(), error) != nullptr;
    VELTO_FREE(kMemTempAlloc, aligned);
    if (!valid)
        throw std::runtime_error(file.filename().string() + ": " + error);
    // Reached only after validation, so a rejected image leaves an existing file of that name
    // untouched. The bytes written are the caller's image, not the aligned copy.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}
} // namespace

int main(int argc, char** argv)
{
    // argc counts the program's own name, so two folders make 3.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: databuild-sarvel SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    try
    {
        // Inside the try because it throws when the folder cannot be made; a folder that already
        // exists is no error.
        fs::create_directories(output);
        // Shared by every build below and declared outside the loops: the builders return raw
        // pointers that nothing here frees one by one.
        sarvel::memory::ChainedAllocator arena(4096);
        // A fixed list, not a folder scan: a new skeleton source is built only once its name is
        // added here. "skeleton-tall" reads skeleton-tall.json and writes skeleton-tall.avatar.
        for (const char* name : {"skeleton-chain", "skeleton-humanoid", "skeleton-tall"})
        {
            dynamic_array<UInt8> image(kMemTempAlloc);
            WriteAvatarImage(*BuildAvatar(ReadJson(source / (std::string(name) + ".json")), arena), image);
            Emit(image, output / (std::string(name) + ".avatar"), sarvel::ValidateAvatar);
        }
        // Kept in this scope because the controller below is built from the same document.
        const nlohmann::json trees = ReadJson(source / "blendtrees.json");
        for (const nlohmann::json& tree : trees.at("trees"))
        {
            dynamic_array<UInt8> image(kMemTempAlloc);
            WriteBlendTreeImage(*BuildBlendTree(tree, arena), image);
            Emit(image, output / ("blendtree-" + tree.at("name").get<std::string>() + ".tree"),
                 sarvel::ValidateBlendTree);
        }
        {
            dynamic_array<UInt8> image(kMemTempAlloc);
            WriteControllerImage(*BuildController(ReadJson(source / "controller.json"), trees, arena), image);
            Emit(image, output / "controller.controller", sarvel::ValidateController);
        }
        // Both files write under the "clip-" prefix, so a name found in both, say "walk", ends as
        // one clip-walk.clip holding the generic one.
        for (const char* file : {"clips.json", "genericclips.json"})
        {
            // Must be a named object: at() returns a reference into it, which the loop uses
            // throughout.
            const nlohmann::json clips = ReadJson(source / file);
            for (const nlohmann::json& clip : clips.at("clips"))
            {
                dynamic_array<UInt8> image(kMemTempAlloc);
                sarvel::ClipMuscleConstant* muscle = BuildClip(ReadCurves(clip), clip.at("start").get<float>(),
                                                               clip.at("stop").get<float>(),
                                                               clip.at("sampleRate").get<float>(), arena);
                // BuildClip takes no loop setting, so it is set here, before the image is written;
                // a clip without "loop" does not loop.
                muscle->m_LoopTime = clip.value("loop", false);
                WriteClipImage(*muscle, image);
                Emit(image, output / ("clip-" + clip.at("name").get<std::string>() + ".clip"),
                     sarvel::ValidateClip);
            }
        }
        const nlohmann::json motionClips = ReadJson(source / "motionclips.json");
        for (const nlohmann::json& clip : motionClips.at("clips"))
        {
            dynamic_array<UInt8> image(kMemTempAlloc);
            WriteClipImage(*BuildMotionClip(clip, motionClips.at("curveSets"), arena), image);
            Emit(image, output / ("motionclip-" + clip.at("name").get<std::string>() + ".clip"),
                 sarvel::ValidateClip);
        }
    }
    catch (const std::exception& failure)
    {
        // Images emitted before the failure stay in the output folder; exit code 1 marks the set
        // as incomplete, while 2 means wrong usage.
        ErrorString(std::string("databuild-sarvel: ") + failure.what());
        return 1;
    }
    return 0;
}
