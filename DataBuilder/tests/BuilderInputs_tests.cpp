// What the builder makes of hostile inputs, as two tables a new kind of input
// adds its rows to. The first: every kind of file the builder reads (a
// texture's image, a cube face, a sprite's texture, a shader text, a
// terrain's heights, a sound, a source file itself) replaced by a folder, a
// pipe, a link to /dev/zero, a link out of the source folder, an empty file
// and a file over its kind's size limit. The
// second: numbers at the limits of their types in every kind of entry that
// carries them (fields, meshes, skinned meshes, sprites, rotations, static
// batches): each build is refused with one report naming the fault, writes
// nothing, and never waits or reads without end. Beside them, sound files
// whose samples are not all finite numbers.

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const char kFacesWithTarget[] = R"(["face0.png", "face1.png", "face2.png", "face3.png", "face4.png", "target.png"])";

/// One kind of file the builder reads: the sources naming "target" (the file
/// the row spoils) beside good files of every other kind.
struct FileKind
{
    const char* what;
    /// The spoiled file's name in the source folder.
    const char* target;
    /// The objects of the one source, or empty when the source itself is the target.
    std::string objects;
    /// The most bytes the builder reads of the kind.
    long long limit = kMaxBuilderFileBytes;
};

const std::vector<FileKind>& FileKinds()
{
    static const std::vector<FileKind> kinds = {
        {"texture image", "target.png",
         R"({"id": 1, "class": "Texture2D", "image": {"png": "target.png", "format": "RGBA32"}})"},
        {"cube face", "target.png",
         std::string(R"({"id": 1, "class": "Cubemap", "image": {"format": "RGB24", "faces": )") + kFacesWithTarget + "}}"},
        {"sprite's texture", "target.png",
         R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2}}},
            {"id": 2, "class": "Texture2D", "image": {"png": "target.png", "format": "RGBA32"}})"},
        {"shader text", "target.tintora", R"({"id": 1, "class": "Shader", "tintora": "target.tintora"})"},
        // The samples of the largest heightmap, 4097 x 4097 of two bytes.
        {"terrain's heights", "target.r16",
         R"({"id": 1, "class": "TerrainData", "terrain": {"heights": "target.r16", "size": {"x": 1, "y": 1, "z": 1}}})",
         4097LL * 4097 * 2},
        {"sound", "target.wav", R"({"id": 1, "class": "AudioClip", "audio": {"file": "target.wav"}})", 128LL << 20},
        {"source file", "target.json", ""},
    };
    return kinds;
}

/// One way of spoiling a file, and the fault the build must name (empty:
/// the kind's limit, which the file passes).
struct Spoiling
{
    const char* what;
    std::function<void(const std::string& path, const std::string& outside, long long limit)> make;
    const char* fault;
};

const std::vector<Spoiling>& Spoilings()
{
    static const std::vector<Spoiling> spoilings = {
        {"a folder", [](const std::string& path, const std::string&, long long) { fs::create_directories(path); },
         "it is a folder, not a file"},
        {"a pipe", [](const std::string& path, const std::string&, long long) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& path, const std::string&, long long) { fs::create_symlink("/dev/zero", path); },
         "leads out of the source"},
        {"a link out of the source",
         [](const std::string& path, const std::string& outside, long long) { fs::create_symlink(outside, path); },
         "leads out of the source"},
        {"one byte over the limit",
         [](const std::string& path, const std::string&, long long limit) {
             {
                 std::ofstream{path};
             }
             // Sparse: as large as it says, without the disk.
             ASSERT_EQ(truncate(path.c_str(), off_t(limit + 1)), 0);
         },
         ""},
    };
    return spoilings;
}

/// The fault an empty file of the kind gets (a readable file of no content).
const char* EmptyFileFault(const FileKind& kind)
{
    const std::string target = kind.target;
    if (target == "target.png")
        return "target.png is empty";
    if (target == "target.tintora")
        return "target.tintora:1: Parse error";
    if (target == "target.r16")
        return "objects.json:1: object 1 (TerrainData): \"terrain\": target.r16 holds 0 bytes";
    if (target == "target.wav")
        return "objects.json:1: object 1 (AudioClip): \"audio\": target.wav cannot be decoded: it is empty";
    return "not valid JSON";
}

class BuilderInputs : public DataBuilderTest
{
protected:
    /// A source folder with good PNGs for every face and a text beside the
    /// row's source; the target file is left to the spoiling.
    std::string WriteSources(const std::string& name, const FileKind& kind)
    {
        const std::string folder = PathOf("sources/" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int face = 0; face < 5; ++face)
            fs::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/cube_face" + std::to_string(face) + ".png",
                          JoinPath(folder, "face" + std::to_string(face) + ".png"));
        if (!kind.objects.empty())
            WriteText(JoinPath(folder, "objects.json"), "{\"objects\": [" + kind.objects + "]}");
        else
            WriteText(JoinPath(folder, "other.json"), R"({"objects": [{"id": 1, "class": "Material"}]})");
        return folder;
    }

    /// With an empty fault the build succeeds without an error; otherwise it is refused naming the fault.
    void ExpectBuiltOrRefused(const std::string& sources, const std::string& data, const char* fault)
    {
        if (std::string(fault).empty())
        {
            BuildLogCapture log;
            EXPECT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
            EXPECT_TRUE(log.Errors().empty()) << log.Dump();
        }
        else
            ExpectBuildRefused(sources, data, fault);
    }
};

TEST_F(BuilderInputs, EveryFileTheBuilderReadsIsRefusedWhenItIsNoFileItCanRead)
{
    const std::string outside = PathOf("outside.png");
    fs::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/rgba8.png", outside, fs::copy_options::overwrite_existing);
    int row = 0;
    for (const FileKind& kind : FileKinds())
    {
        for (const Spoiling& spoiling : Spoilings())
        {
            SCOPED_TRACE(std::string(kind.what) + " as " + spoiling.what);
            const std::string name = "row" + std::to_string(row++);
            const std::string sources = WriteSources(name, kind);
            spoiling.make(JoinPath(sources, kind.target), outside, kind.limit);
            ExpectBuildRefused(sources, PathOf("data/" + name),
                               *spoiling.fault != '\0' ? std::string(spoiling.fault)
                                                        : FormatString("more than the %lld allowed", kind.limit));
        }
        SCOPED_TRACE(std::string(kind.what) + " as an empty file");
        const std::string name = "row" + std::to_string(row++);
        const std::string sources = WriteSources(name, kind);
        WriteText(JoinPath(sources, kind.target), "");
        ExpectBuildRefused(sources, PathOf("data/" + name), EmptyFileFault(kind));
    }
}

TEST_F(BuilderInputs, NumbersAtTheirTypesLimitsAreRefusedOrBuiltInFloatRange)
{
    const std::string triangle = R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]])";
    const std::string identity = "[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]";
    const std::string quad = R"({"id": 2, "class": "Mesh", "mesh": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
                                 "submeshes": [[0, 1, 2]]}})";
    /// Two static game objects (10 and 30, transforms 11 and 31) under a
    /// root (20, 21), the first with the given transform fields.
    auto staticScene = [&](const std::string& transform) {
        auto quadObject = [&](int id, const std::string& fields) {
            return FormatString(R"({"id": %d, "class": "GameObject", "static": true, "fields": {"m_IsActive": true,
                "m_Component": [{"first": 4, "second": {"id": %d}}, {"first": 33, "second": {"id": %d}},
                                {"first": 23, "second": {"id": %d}}]}},
                {"id": %d, "class": "Transform", "fields": {"m_GameObject": {"id": %d}, "m_Father": {"id": 21} %s}},
                {"id": %d, "class": "MeshFilter", "fields": {"m_GameObject": {"id": %d}, "m_Mesh": {"id": 2}}},
                {"id": %d, "class": "MeshRenderer", "fields": {"m_GameObject": {"id": %d}, "m_Enabled": true,
                                                              "m_Materials": [{"id": 3}]}})",
                                id, id + 1, id + 2, id + 3, id + 1, id, fields.c_str(), id + 2, id, id + 3, id);
        };
        return quad + R"(,
            {"id": 20, "class": "GameObject", "fields": {"m_IsActive": true, "m_Component": [{"first": 4, "second": {"id": 21}}]}},
            {"id": 21, "class": "Transform", "fields": {"m_GameObject": {"id": 20}, "m_Children": [{"id": 11}, {"id": 31}]}},
            {"id": 3, "class": "Material"},
            {"id": 50, "class": "Mesh", "staticBatch": {"root": {"id": 21}}}, )" +
               quadObject(10, ", " + transform) + ", " + quadObject(30, "");
    };
    const struct
    {
        const char* what;
        std::string objects;
        /// Empty: the build succeeds.
        const char* fault;
    } cases[] = {
        // Fields, through the codec.
        {"a float field beyond float", R"({"id": 1, "class": "Transform", "fields": {"m_LocalPosition":
             {"x": 1e39, "y": 0, "z": 0}}})", "does not fit float"},
        {"a float field at the float limit", R"({"id": 1, "class": "Transform", "fields": {"m_LocalPosition":
             {"x": 3.4028234e38, "y": -3.4028234e38, "z": 0}}})", ""},
        {"a byte field beyond its byte", R"({"id": 1, "class": "Mesh", "fields": {"m_MeshCompression": 256}})",
         "m_MeshCompression"},
        {"a compression level the format lacks", R"({"id": 1, "class": "Mesh", "fields": {"m_MeshCompression": 4}})",
         "m_MeshCompression is 4; it takes 0 (none) to 3 (high)"},
        {"the highest compression level", R"({"id": 1, "class": "Mesh", "fields": {"m_MeshCompression": 3},
             "mesh": {)" + triangle + R"(, "submeshes": [[0, 1, 2]]}})", ""},
        {"an int field beyond int", R"({"id": 1, "class": "Camera", "fields": {"m_CullingMask": {"m_Bits": 4294967296}}})",
         "m_Bits"},
        {"image data shorter than its sizes", R"({"id": 1, "class": "Texture2D", "fields": {"m_Width": 4,
             "m_Height": 4, "m_CompleteImageSize": 64, "m_TextureFormat": 4, "m_ImageCount": 1, "m_MipMap": false,
             "image data": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}})", "\"image data\" holds 10 bytes, which do not fit"},
        // Meshes.
        {"a vertex beyond float", R"({"id": 1, "class": "Mesh", "mesh": {"vertices": [[1e39, 0, 0], [1, 0, 0],
             [0, 1, 0]]}})", "mesh: \"vertices\" holds arrays of 3 numbers in float range"},
        {"a vertex at the float limit", R"({"id": 1, "class": "Mesh", "mesh": {"vertices": [[3.4028234e38, 0, 0],
             [1, 0, 0], [0, 1, 0]]}})", ""},
        {"a texture coordinate beyond float", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
             R"(, "uv": [[0, -1e300], [0, 0], [0, 0]]}})", "mesh: \"uv\" holds arrays of 2 numbers in float range"},
        // Skinned meshes.
        {"a bind pose beyond float", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
             R"(, "bindposes": [[1e39,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]]}})",
         "mesh: \"bindposes\" holds arrays of 16 numbers in float range"},
        {"a bone weight beyond float", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "bindposes": [)" +
             identity + R"(], "boneWeights": [[1e39,0,0,0, 0,0,0,0], [1,0,0,0, 0,0,0,0], [1,0,0,0, 0,0,0,0]]}})",
         "mesh: \"boneWeights\" holds arrays of 8 numbers in float range"},
        {"a blend-shape weight beyond float", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
             R"(, "blendShapes": [{"name": "a", "frames": [{"weight": 1e39, "vertices": []}]}]}})",
         "each frame has a \"weight\" above the one before"},
        // Sprites.
        {"pixels to units beyond float", R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2},
             "pixelsToUnits": 1e39}}, {"id": 2, "class": "Texture2D", "image": {"png": "face0.png", "format": "RGB24"}})",
         "\"sprite\": \"pixelsToUnits\" must be a number in float range"},
        {"a pivot beyond float", R"({"id": 1, "class": "Sprite", "sprite": {"texture": {"id": 2},
             "pivot": {"x": -1e39, "y": 0}}}, {"id": 2, "class": "Texture2D", "image": {"png": "face0.png", "format": "RGB24"}})",
         "\"sprite\": \"pivot.x\" must be a number in float range"},
        // Rotations.
        {"an angle beyond float", R"({"id": 1, "class": "Transform", "fields": {"m_LocalRotation":
             {"euler": [1e39, 0, 0]}}})", "\"euler\" is an array of three angles in degrees (in float range)"},
        // Static batches: each number fits, their product does not.
        {"a static batch whose vertices overflow", staticScene(R"("m_LocalPosition": {"x": 3e38, "y": 0, "z": 0},
             "m_LocalScale": {"x": 3e38, "y": 1, "z": 1})"), "outside the float range"},
        {"a static batch at large but finite places", staticScene(R"("m_LocalPosition": {"x": 1e30, "y": 0, "z": 0})"),
         ""},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "numbers" + std::to_string(row++);
        const std::string sources = PathOf("sources/" + name);
        fs::create_directories(sources);
        fs::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/cube_face0.png", JoinPath(sources, "face0.png"),
                      fs::copy_options::overwrite_existing);
        WriteText(JoinPath(sources, "objects.json"), "{\"objects\": [" + c.objects + "]}");
        ExpectBuiltOrRefused(sources, PathOf("data/" + name), c.fault);
    }
}

namespace
{
/// A float WAV (format 3) of interleaved samples.
std::string FloatWav(const std::vector<float>& samples, int channels)
{
    std::string out(44 + samples.size() * 4, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    put32(4, static_cast<uint32_t>(36 + samples.size() * 4));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 3);
    put16(22, static_cast<uint16_t>(channels));
    put32(24, 44100);
    put32(28, static_cast<uint32_t>(44100 * channels * 4));
    put16(32, static_cast<uint16_t>(channels * 4));
    put16(34, 32);
    std::memcpy(&out[36], "data", 4);
    put32(40, static_cast<uint32_t>(samples.size() * 4));
    std::memcpy(&out[44], samples.data(), samples.size() * 4);
    return out;
}
} // namespace

TEST_F(BuilderInputs, AnAudioClipOfSamplesThatAreNotFiniteNumbersIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        std::vector<float> samples;
        int channels;
        /// Empty: the build succeeds.
        const char* fault;
    } cases[] = {
        {"a NaN", {0.0f, 0.5f, -0.5f, nan, 0.25f}, 1, "objects.json:1: object 1 (AudioClip): \"audio\": clip.wav "
                                                      "cannot be decoded: it holds a sample that is not a finite number "
                                                      "(frame 3, channel 0)"},
        {"an infinity on the right", {0.0f, 0.0f, 0.5f, -infinity}, 2, "(frame 1, channel 1)"},
        {"the largest finite samples", {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}, 1, ""},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "clip" + std::to_string(row++);
        const std::string sources = PathOf("sources/" + name);
        fs::create_directories(sources);
        {
            std::ofstream wav(JoinPath(sources, "clip.wav"), std::ios::binary);
            wav << FloatWav(c.samples, c.channels);
        }
        WriteText(JoinPath(sources, "objects.json"),
                  R"({"objects": [{"id": 1, "class": "AudioClip", "fields": {"m_Name": "Clip"}, "audio": {"file": "clip.wav"}}]})");
        ExpectBuiltOrRefused(sources, PathOf("data/" + name), c.fault);
    }
}

} // namespace
