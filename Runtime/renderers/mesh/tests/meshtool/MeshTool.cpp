// meshtool: a mesh through the engine's stored forms, for checks from
// outside the engine.
//
//     meshtool roundtrip [-level 1|2|3] [-vertices N] RAW COMPRESSED LOADED
//
// Makes a sample mesh of N vertices (300 by default) with every channel, a
// skin and two submeshes, all from a fixed seed. Writes it as the mesh
// object's stored bytes without compression to RAW and with the level's
// compression to COMPRESSED, reads COMPRESSED back and writes what loaded,
// uncompressed, to LOADED. Prints one JSON document: the three files'
// CRC-32s and, per quantised channel, its bits, range, largest error
// between the sample and what loaded (directions: what was stored), the
// bound range / (2^bits - 1) and the few ulps single precision adds to it.
// Exits 1 when a step fails, an error passes its bound or an exact channel
// (indices, colours, bone indices) changed.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshCompression.h"
#include "Runtime/renderers/mesh/MeshTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct Options
{
    int level = 2;
    int vertices = 300;
    std::string raw, compressed, loaded;
};

// Flags may stand before, between or after the paths. A flag with no value after it is taken as a
// path, so "roundtrip A B -level" yields three paths and keeps level 2. The options are complete
// only when this returns true.
bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 2 || std::strcmp(argv[1], "roundtrip") != 0)
        return false;
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i)
    {
        // atoi gives 0 for text that is not a number. The range check after the loop refuses 0
        // both as a level and as a vertex count, so such text ends in the usage message.
        if (std::strcmp(argv[i], "-level") == 0 && i + 1 < argc)
            options.level = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-vertices") == 0 && i + 1 < argc)
            options.vertices = std::atoi(argv[++i]);
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() != 3 || options.level < 1 || options.level > 3 || options.vertices < 3 ||
        options.vertices > kMaxMeshVertexCount)
        return false;
    options.raw = paths[0];
    options.compressed = paths[1];
    options.loaded = paths[2];
    return true;
}

/// A fixed sequence in [0, 1), the same on every machine.
class Sequence
{
public:
    float Next()
    {
        // The multiplication and the sum wrap modulo 2^64, which unsigned arithmetic defines, so
        // the states do not depend on the platform.
        m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
        // The top 24 bits of the state fit a float's significand exactly. The largest result is
        // (2^24 - 1) / 2^24, so 1 is never returned and no rounding takes place.
        return static_cast<float>(m_State >> 40) / static_cast<float>(1 << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    UInt64 m_State = 0x5EED;
};

Vector3f UnitVector(Sequence& sequence)
{
    // Draws points in a cube and keeps those inside the unit ball, which spreads the directions
    // evenly; normalising all points of the cube would crowd them towards its corners. Very short
    // vectors are refused because dividing by their length would magnify their coarse steps. The
    // number of draws varies, so a change to these limits shifts all later values of the sample.
    for (;;)
    {
        const Vector3f v(sequence.Between(-1, 1), sequence.Between(-1, 1), sequence.Between(-1, 1));
        const float length = Magnitude(v);
        if (length > 0.1f && length <= 1.0f)
            return v / length;
    }
}

/// A strip of ground: two rows of vertices, the triangles between them split
/// over two submeshes.
Mesh* MakeSample(int vertexCount)
{
    // The caller owns the mesh and frees it with DestroyObjectAndFree.
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetName("Roundtrip sample");
    Sequence sequence;
    const UInt32 count = static_cast<UInt32>(vertexCount);
    // Skin and vertex channels get their full size first, because the loop below writes both by
    // index.
    mesh->GetSkin().resize_initialized(count, BoneInfluence());
    mesh->ResizeVertices(count, kVertexChannelMaskAll);
    VertexData& data = mesh->GetVertexData();
    for (UInt32 v = 0; v < count; ++v)
    {
        // Vertices 2n and 2n + 1 form column n, at z -2 and 2. With 300 vertices the columns run
        // from 0 to 149 and x from -40 to 149 * 0.75 - 40 = 71.75.
        const float column = static_cast<float>(v / 2);
        data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v] =
            Vector3f(column * 0.75f - 40.0f, sequence.Between(0, 12), (v % 2) != 0 ? 2.0f : -2.0f);
        data.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v] = UnitVector(sequence);
        const Vector3f tangent = UnitVector(sequence);
        data.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v] =
            Vector4f(tangent.x, tangent.y, tangent.z, sequence.Next() < 0.5f ? -1.0f : 1.0f);
        // One draw carries just 24 random bits, so the colour is put together from two draws of 16
        // bits and can take any 32-bit value.
        data.GetChannelIterator<UInt32>(kVertexChannelColor)[v] =
            static_cast<UInt32>(sequence.Next() * 65536.0f) << 16 | static_cast<UInt32>(sequence.Next() * 65536.0f);
        data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[v] = Vector2f(sequence.Next(), sequence.Next());
        data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1)[v] =
            Vector2f(sequence.Between(-2, 3), sequence.Between(-2, 3));
        BoneInfluence& influence = mesh->GetSkin()[v];
        float weights[4] = {sequence.Next(), sequence.Next(), sequence.Next(), sequence.Next()};
        // Sorted from largest to smallest and then divided by their sum, the four weights add up
        // to 1 within rounding.
        std::sort(weights, weights + 4, [](float a, float b) { return a > b; });
        const float sum = weights[0] + weights[1] + weights[2] + weights[3];
        for (int k = 0; k < 4; ++k)
        {
            influence.weight[k] = weights[k] / sum;
            // Steps of 3 modulo 8 give four different bones per vertex, all within the eight bind
            // poses made below: vertex 6 gets bones 6, 1, 4 and 7.
            influence.boneIndex[k] = static_cast<int>((v + static_cast<UInt32>(k) * 3) % 8);
        }
    }
    for (int b = 0; b < 8; ++b)
    {
        Matrix4x4f pose = Matrix4x4f::identity;
        // Changing one element by the bone number makes the eight poses differ, so a mix-up of
        // their order shows in the stored bytes.
        pose.m_Data[12] = static_cast<float>(b);
        mesh->GetBindPoses().push_back(pose);
    }
    std::vector<UInt32> halves[2];
    // A quad joins the columns at v and v + 2. For 300 vertices v runs from 0 to 296, 149 quads:
    // 75 with v below 150 go to the first submesh (450 indices), 74 to the second (444). With an
    // odd count the last vertex belongs to no triangle.
    for (UInt32 v = 0; v + 3 < count; v += 2)
    {
        std::vector<UInt32>& out = halves[v < count / 2 ? 0 : 1];
        out.insert(out.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    mesh->SetSubMeshCount(2);
    for (UInt32 s = 0; s < 2; ++s)
        mesh->SetIndices(halves[s].data(), static_cast<UInt32>(halves[s].size()), s, kPrimitiveTopologyTriangles, 0);
    mesh->RecalculateBounds();
    return mesh;
}

// Runs the mesh's own Transfer into memory. Whether the result is compressed depends on the mesh's
// compression setting and on the flags together, so the same mesh can give different bytes from
// call to call.
std::vector<UInt8> Store(Mesh& mesh, TransferInstructionFlags flags)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    mesh.Transfer(transfer);
    // The writer has to be completed before the buffer is copied out, or bytes it still holds
    // would be missing.
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

// Makes a new mesh from stored bytes by running Transfer alone; no awake call follows, so the
// result shows what reading by itself restores. The caller owns the mesh.
Mesh* Load(const std::vector<UInt8>& bytes)
{
    Mesh* mesh = ProduceObject<Mesh>();
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.begin(), bytes.end());
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    mesh->Transfer(transfer);
    transfer.GetCachedReader().End();
    return mesh;
}

bool WriteBytes(const std::string& path, const std::vector<UInt8>& bytes)
{
    // Binary mode keeps the platform from translating line ends inside the data. A stream that
    // failed to open stays in a failed state, so the test below catches that as well.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        ErrorString(FormatString("meshtool: cannot write %s", path.c_str()));
        return false;
    }
    return true;
}

UInt32 Checksum(const std::vector<UInt8>& bytes)
{
    return Crc32End(Crc32Update(Crc32Begin(), bytes.data(), bytes.size()));
}

// The vector is not owned: it points into the CompressedMesh local to RoundTrip, which has to
// outlive the list. An error that was not measured stays 0.
struct ChannelError
{
    const char* name;
    const PackedFloatVector* vector;
    double maxError = 0.0;
};

/// The largest difference of the first `components` floats of each vertex.
template <class T>
double LargestDifference(const VertexData& a, const VertexData& b, int channel, int components)
{
    // T has to begin with at least `components` floats, and b needs as many vertices as a.
    // RoundTrip compares vertex counts and channel masks before it calls this.
    double largest = 0.0;
    for (UInt32 v = 0; v < a.GetVertexCount(); ++v)
    {
        const float* x = reinterpret_cast<const float*>(&a.GetChannelIterator<T>(channel)[v]);
        const float* y = reinterpret_cast<const float*>(&b.GetChannelIterator<T>(channel)[v]);
        for (int k = 0; k < components; ++k)
            largest = std::max(largest, std::fabs(static_cast<double>(x[k]) - static_cast<double>(y[k])));
    }
    return largest;
}

/// The largest difference between x and y of each vertex and what the vector stores for them.
template <class T>
double LargestStoredDifference(const VertexData& data, int channel, const PackedFloatVector& vector)
{
    std::vector<float> stored(2 * static_cast<size_t>(data.GetVertexCount()));
    // Unpacks into tight pairs, a stride of 8 bytes, so x and y of vertex v lie at 2 * v and 2 * v
    // + 1.
    vector.UnpackFloats(stored.data(), 2, 2 * sizeof(float), 0, static_cast<int>(data.GetVertexCount()));
    double largest = 0.0;
    for (UInt32 v = 0; v < data.GetVertexCount(); ++v)
    {
        const float* x = reinterpret_cast<const float*>(&data.GetChannelIterator<T>(channel)[v]);
        for (int k = 0; k < 2; ++k)
            largest = std::max(largest, std::fabs(static_cast<double>(x[k]) - stored[2 * v + k]));
    }
    return largest;
}

/// What single precision adds to a step: the packing's products carry a few
/// ulps of the quantum (a fifth of a step at 20 bits), the unpacking's sum a
/// few of the value.
double FloatSlack(const PackedFloatVector& vector)
{
    // The largest magnitude in an interval lies at one of its ends. For a start of -40 and a range
    // of 111.75 the ends are -40 and 71.75, so 71.75 counts, and the slack is about 2.7e-5 +
    // 3.4e-5 = 6.1e-5.
    const double largest = std::max(std::fabs(vector.m_Start), std::fabs(vector.m_Start + vector.m_Range));
    return vector.m_Range * std::ldexp(4.0, -24) + 4.0 * std::ldexp(largest, -23);
}

// Compares bit patterns without tolerance, for channels that must come back unchanged. b needs at
// least the vertices of a.
template <class T>
bool SameChannel(const VertexData& a, const VertexData& b, int channel)
{
    for (UInt32 v = 0; v < a.GetVertexCount(); ++v)
        if (std::memcmp(&a.GetChannelIterator<T>(channel)[v], &b.GetChannelIterator<T>(channel)[v], sizeof(T)) != 0)
            return false;
    return true;
}

// An influence whose loaded weight is 0 moves nothing, so its bone index may differ without
// counting as a change.
bool SameBones(const Mesh& a, const Mesh& b)
{
    for (size_t v = 0; v < a.GetSkin().size(); ++v)
        for (int k = 0; k < 4; ++k)
            if (b.GetSkin()[v].weight[k] != 0.0f && a.GetSkin()[v].boneIndex[k] != b.GetSkin()[v].boneIndex[k])
                return false;
    return true;
}

int RoundTrip(const Options& options)
{
    Mesh* sample = MakeSample(options.vertices);
    // Stored before the level is set: no flag here holds compression back, so after
    // SetMeshCompression the same call writes the packed form.
    const std::vector<UInt8> raw = Store(*sample, kNoTransferInstructionFlags);
    sample->SetMeshCompression(static_cast<UInt8>(options.level));
    const std::vector<UInt8> compressedBytes = Store(*sample, kNoTransferInstructionFlags);
    Mesh* loaded = Load(compressedBytes);
    // The flag keeps the output uncompressed even if the loaded mesh took its compression level
    // over from the bytes.
    const std::vector<UInt8> loadedBytes = Store(*loaded, kTransferIgnoreMeshCompression);
    // The chain stops at the first failed write, and the files after it are then not written.
    bool good = WriteBytes(options.raw, raw) && WriteBytes(options.compressed, compressedBytes) &&
                WriteBytes(options.loaded, loadedBytes);

    CompressedMesh compressed;
    // Packs the sample a second time at the same level to get at the bits, start and range of the
    // vectors, which the stored bytes do not offer directly.
    CompressMesh(compressed, *sample, options.level);
    const VertexData& in = sample->GetVertexData();
    const VertexData& out = loaded->GetVertexData();
    // Equal counts and masks are what the comparisons below rely on when they index both meshes
    // with one vertex number.
    good = good && out.GetVertexCount() == in.GetVertexCount() && out.GetChannelMask() == in.GetChannelMask();
    std::vector<ChannelError> errors = {{"position", &compressed.m_Vertices},
                                        {"uv", &compressed.m_UV},
                                        {"normal", &compressed.m_Normals},
                                        {"tangent", &compressed.m_Tangents}};
    // Stays false when the comparisons are skipped, so a failed step is also reported as not
    // exact.
    bool exact = false;
    if (good)
    {
        errors[0].maxError = LargestDifference<Vector3f>(in, out, kVertexChannelPosition, 3);
        // Both texture coordinate sets are judged against the one m_UV vector, so the worse of the
        // two counts.
        errors[1].maxError = std::max(LargestDifference<Vector2f>(in, out, kVertexChannelTexCoord0, 2),
                                      LargestDifference<Vector2f>(in, out, kVertexChannelTexCoord1, 2));
        // Directions store x and y; the loaded ones are renormalised where
        // those two came out longer than 1, so the stored values are compared.
        errors[2].maxError = LargestStoredDifference<Vector3f>(in, kVertexChannelNormal, compressed.m_Normals);
        errors[3].maxError = LargestStoredDifference<Vector4f>(in, kVertexChannelTangent, compressed.m_Tangents);
        // The sizes are compared first because std::equal with three iterators reads as many
        // elements from the second range as the first one has.
        exact = sample->GetIndexBuffer().size() == loaded->GetIndexBuffer().size() &&
                std::equal(sample->GetIndexBuffer().begin(), sample->GetIndexBuffer().end(),
                           loaded->GetIndexBuffer().begin()) &&
                SameChannel<UInt32>(in, out, kVertexChannelColor) && SameBones(*sample, *loaded);
    }
    std::printf("{\"level\": %d, \"vertices\": %u, \"checksums\": {\"raw\": \"%08x\", \"compressed\": \"%08x\", "
                "\"loaded\": \"%08x\"}, \"exact\": %s, \"channels\": [",
                options.level, in.GetVertexCount(), Checksum(raw), Checksum(compressedBytes), Checksum(loadedBytes),
                exact ? "true" : "false");
    bool within = true;
    for (size_t c = 0; c < errors.size(); ++c)
    {
        const PackedFloatVector& vector = *errors[c].vector;
        // One quantisation step: a range of 5 at 10 bits gives 5 / 1023, about 0.0049. Rounding to
        // the nearest step would err by half of that at most. At 0 bits the divisor would be 0, so
        // the bound is set to 0 and just the slack remains.
        const double bound = vector.m_BitSize > 0 ? vector.m_Range / (std::ldexp(1.0, vector.m_BitSize) - 1.0) : 0.0;
        const double slack = FloatSlack(vector);
        within = within && errors[c].maxError <= bound + slack;
        std::printf("%s{\"name\": \"%s\", \"bits\": %d, \"range\": %.9g, \"start\": %.9g, \"maxError\": %.9g, "
                    "\"bound\": %.9g, \"floatSlack\": %.9g}",
                    c == 0 ? "" : ", ", errors[c].name, vector.m_BitSize, static_cast<double>(vector.m_Range),
                    static_cast<double>(vector.m_Start), errors[c].maxError, bound, slack);
    }
    std::printf("]}\n");
    DestroyObjectAndFree(loaded);
    DestroyObjectAndFree(sample);
    // The JSON is printed in full whether or not the checks passed; the exit code sums them up.
    return good && exact && within ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        // Bad arguments give exit code 2, apart from the 1 of a failed check, and are found before
        // the engine starts.
        std::fprintf(stderr, "usage: meshtool roundtrip [-level 1|2|3] [-vertices N] RAW COMPRESSED LOADED\n");
        return 2;
    }
    // The classes have to be registered and initialised before RoundTrip, whose first step creates
    // a Mesh object.
    StartEngineCoreForTests();
    RegisterRendererClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RoundTrip(options);
}
