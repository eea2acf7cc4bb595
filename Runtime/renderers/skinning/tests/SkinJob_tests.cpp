// The skinning jobs without a renderer: the portable kernels give the vector
// kernels' results for every bone count and channel set; the blend-shape
// weights between, at and beyond the frames' full weights (two frames of one
// full weight included); the layouts the vector kernels refuse; a job with
// nothing to do copies.

#include "Runtime/core/math/BoneInfluence.h"
#include "Runtime/renderers/mesh/BlendShapeData.h"
#include "Runtime/renderers/skinning/SkinJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Nine vertices over three bones, so v % kBones makes each bone the first influence of three
// vertices. Nine is also no multiple of two or four.
constexpr int kVertices = 9;
constexpr int kBones = 3;

// Each bone turns by its own angle, is scaled by 0.8 along z and carries the factor 1.2 in a
// single element, so no matrix is symmetric and mixing up rows and columns, or two bones, changes
// the result. Bone 1, for instance, turns by 0.8 radians and sits at (0.5, -0.25, 1).
std::vector<Matrix4x4f> Bones()
{
    std::vector<Matrix4x4f> bones(kBones, Matrix4x4f::identity);
    for (int b = 0; b < kBones; ++b)
    {
        const float angle = 0.4f * static_cast<float>(b + 1);
        Matrix4x4f& m = bones[static_cast<size_t>(b)];
        m.Get(0, 0) = std::cos(angle) * 1.2f;
        m.Get(0, 1) = -std::sin(angle);
        m.Get(1, 0) = std::sin(angle);
        m.Get(1, 1) = std::cos(angle);
        m.Get(2, 2) = 0.8f;
        m.SetPosition(Vector3f(0.5f * b, -0.25f * b, 1.0f));
    }
    return bones;
}

/// Interleaved position, normal, tangent: the layout meshes give skinned streams.
std::vector<float> Vertices(int floatsPerVertex)
{
    // The values stay between -2 and 2, far from the -99 that outputs are filled with. Normals and
    // tangents taken from them are not of unit length.
    std::vector<float> v(static_cast<size_t>(kVertices * floatsPerVertex));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = std::sin(0.7f * static_cast<float>(i)) * 2.0f;
    return v;
}

// The same vertices' influences in the three layouts a job can ask for. For returns a pointer into
// one of the vectors, so this object must outlive the job and its vectors must not grow meanwhile.
struct Influences
{
    std::vector<std::int32_t> one;
    std::vector<BoneInfluence2> two;
    std::vector<BoneInfluence> four;
    const void* For(int bones) const
    {
        return bones == 1 ? static_cast<const void*>(one.data())
                          : bones == 2 ? static_cast<const void*>(two.data()) : static_cast<const void*>(four.data());
    }
};

// Weights add up to 1 in both weighted layouts. Vertex 2 gets bone 2 alone, then bones 2 and 0 at
// 0.7 and 0.3, then bones 2, 0, 1 and 2 at 0.4, 0.3, 0.2 and 0.1.
Influences MakeInfluences()
{
    Influences result;
    for (int v = 0; v < kVertices; ++v)
    {
        result.one.push_back(v % kBones);
        result.two.push_back({{0.7f, 0.3f}, {v % kBones, (v + 1) % kBones}});
        BoneInfluence four;
        four.weight[0] = 0.4f, four.weight[1] = 0.3f, four.weight[2] = 0.2f, four.weight[3] = 0.1f;
        // Four influences over three bones wrap around, so the last names the same bone as the
        // first and their shares must add up: 0.4 + 0.1.
        for (int k = 0; k < 4; ++k)
            four.boneIndex[k] = (v + k) % kBones;
        result.four.push_back(four);
    }
    return result;
}

// The job borrows all its memory from the caller: block stays null, so there is nothing to free,
// and the vectors must stay alive and unresized until the job has run.
SkinJob JobFor(int bones, int floatsPerVertex, const std::vector<float>& source, std::vector<float>& destination,
               std::vector<Matrix4x4f>& matrices, const Influences& influences)
{
    SkinJob job;
    // SkinJob has no initialisers. Zeroing it leaves the blend shapes, their weights and the GPU
    // flag off unless a test sets them.
    std::memset(&job, 0, sizeof(job));
    job.bonesPerVertex = bones;
    job.influences = influences.For(bones);
    job.boneCount = kBones;
    job.boneMatrices = matrices.data();
    job.source = source.data();
    job.destination = destination.data();
    job.inStride = job.outStride = floatsPerVertex * 4;
    // 3 floats mean position only, 6 add a normal, 10 add a tangent of four floats at byte 24. Any
    // other count of 6 or more also switches normals on, so a test with another layout must set
    // the flags itself.
    job.skinNormals = floatsPerVertex >= 6;
    job.skinTangents = floatsPerVertex == 10;
    job.normalOffset = 12;
    job.tangentOffset = 24;
    job.vertexCount = kVertices;
    return job;
}
} // namespace

TEST(SkinJob, ThePortableKernelsGiveTheVectorKernelsResults)
{
    std::vector<Matrix4x4f> bones = Bones();
    const Influences influences = MakeInfluences();
    for (int bonesPerVertex : {1, 2, 4})
        for (int floats : {3, 6, 10})
        {
            SCOPED_TRACE(testing::Message() << bonesPerVertex << " bones, " << floats << " floats");
            const std::vector<float> source = Vertices(floats);
            // The fill value makes a float that only one of the two kernels writes stand out in
            // the comparison.
            std::vector<float> vectorOut(source.size(), -99.0f), genericOut(source.size(), -99.0f);
            SkinJob vectorJob = JobFor(bonesPerVertex, floats, source, vectorOut, bones, influences);
            // An assertion, since after a refusal the output would still hold the fill value and
            // comparing it would mean nothing.
            ASSERT_TRUE(SkinVerticesVector(vectorJob));
            SkinJob genericJob = JobFor(bonesPerVertex, floats, source, genericOut, bones, influences);
            SkinVerticesGeneric(genericJob);
            for (size_t i = 0; i < source.size(); ++i)
                EXPECT_NEAR(genericOut[i], vectorOut[i], 1e-5f) << "float " << i;
        }
}

TEST(SkinJob, TangentsWithoutNormalsSkinPositionsOnlyThroughThePortablePath)
{
    std::vector<Matrix4x4f> bones = Bones();
    const Influences influences = MakeInfluences();
    // Position then tangent: 28 bytes, tangent at 12.
    const std::vector<float> source = Vertices(7);
    std::vector<float> out(source.size(), -99.0f);
    SkinJob job = JobFor(2, 7, source, out, bones, influences);
    // JobFor turned normals on because 7 is at least 6, and it put the tangent at 24. Both are
    // overridden for this layout.
    job.skinNormals = 0;
    job.skinTangents = 1;
    job.tangentOffset = 12;
    EXPECT_FALSE(SkinVerticesVector(job));
    RunSkinJob(job);
    for (int v = 0; v < kVertices; ++v)
    {
        const BoneInfluence2& influence = influences.two[static_cast<size_t>(v)];
        const Vector3f p(source[v * 7], source[v * 7 + 1], source[v * 7 + 2]);
        // Each bone moves the point first and the results are then blended: vertex 0 is 0.7 of
        // bone 0's result plus 0.3 of bone 1's.
        const Vector3f expected = bones[static_cast<size_t>(influence.boneIndex[0])].MultiplyPoint3(p) * influence.weight[0] +
                                  bones[static_cast<size_t>(influence.boneIndex[1])].MultiplyPoint3(p) * influence.weight[1];
        EXPECT_NEAR(out[v * 7], expected.x, 1e-5f);
        EXPECT_NEAR(out[v * 7 + 2], expected.z, 1e-5f);
        // The four tangent floats must keep the fill value: they are neither skinned nor copied
        // from the source.
        for (int t = 3; t < 7; ++t)
            EXPECT_EQ(out[v * 7 + t], -99.0f) << "vertex " << v << ": the tangent was written";
    }
}

TEST(SkinJob, AJobWithoutBonesOrWeightsCopiesAndAJobWithoutMatricesDoesToo)
{
    const std::vector<float> source = Vertices(6);
    for (bool boneCountWithoutMatrices : {false, true})
    {
        std::vector<float> out(source.size(), 0.0f);
        SkinJob job;
        std::memset(&job, 0, sizeof(job));
        job.source = source.data();
        job.destination = out.data();
        job.inStride = job.outStride = 24;
        job.vertexCount = kVertices;
        // Bind poses without weights: a bone count, no matrices, no influences.
        job.boneCount = boneCountWithoutMatrices ? 2 : 0;
        RunSkinJob(job);
        // Exact equality, without a tolerance: a copy does no arithmetic on the floats.
        EXPECT_EQ(out, source);
    }
}

namespace
{
/// One vertex (position, normal) moved along x by a channel's frames.
struct BlendCase
{
    const char* name;
    // One entry per frame, on the same scale as weight: a weight of 50 against a full weight of
    // 100 is half the frame.
    std::vector<float> fullWeights;
    float weight;
    float expectedX;
};

// Builds one channel that owns all the frames. Entry f of shapes, of vertices and of fullWeights
// belongs to frame f, so {50, 100} gives two frames that move vertex 0 by 1 and by 10.
BlendShapeData FramesOf(const std::vector<float>& fullWeights)
{
    BlendShapeData data;
    for (size_t f = 0; f < fullWeights.size(); ++f)
    {
        BlendShapeVertex delta;
        // Frame f moves x by 10^f, so each frame's share can be read off.
        delta.vertex = Vector3f(std::pow(10.0f, static_cast<float>(f)), 0, 0);
        delta.normal = Vector3f(0, 0, 1);
        delta.index = 0;
        data.vertices.push_back(delta);
        MeshBlendShape shape;
        // Each frame adds exactly one delta, so frame f's range starts at delta f.
        shape.firstVertex = static_cast<UInt32>(f);
        shape.vertexCount = 1;
        shape.hasNormals = true;
        data.shapes.push_back(shape);
    }
    MeshBlendShapeChannel channel;
    channel.name = "shape";
    channel.frameIndex = 0;
    channel.frameCount = static_cast<int>(fullWeights.size());
    data.channels.push_back(channel);
    data.fullWeights = fullWeights;
    return data;
}
} // namespace

TEST(SkinJob, BlendShapeWeightsBetweenAtAndBeyondTheFrames)
{
    // At 75 between 50 and 100 both frames count half: 0.5 x 1 + 0.5 x 10 = 5.5. At 25, below the
    // first frame, that frame counts 25 / 50 = 0.5. With two frames at 50 the later one wins
    // whole, giving 10.
    const BlendCase cases[] = {
        {"below the threshold", {100}, 0.00005f, 0.0f},
        {"halfway on one frame", {100}, 50.0f, 0.5f},
        {"beyond a single frame is clamped", {100}, 150.0f, 1.0f},
        {"between two frames", {50, 100}, 75.0f, 0.5f + 5.0f},
        {"below the first frame", {50, 100}, 25.0f, 0.5f},
        {"two frames of one full weight", {50, 50}, 50.0f, 10.0f},
        {"beyond two equal frames", {50, 50}, 80.0f, 10.0f},
    };
    for (const BlendCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BlendShapeData data = FramesOf(c.fullWeights);
        const float source[6] = {0, 0, 0, 0, 0, 0};
        float buffer[6] = {};
        // A copy, because the job holds a pointer to mutable weights while the case is const.
        float weight = c.weight;
        SkinJob job;
        std::memset(&job, 0, sizeof(job));
        job.source = source;
        job.inStride = job.outStride = 24;
        job.vertexCount = 1;
        job.skinNormals = 1;
        job.normalOffset = 12;
        job.blendShapeCount = 1;
        job.weights = &weight;
        job.blendShapes = &data;
        ApplyBlendShapes(job, buffer);
        // Two equal full weights leave an interval of zero width; dividing by it would give
        // infinity or NaN.
        EXPECT_TRUE(std::isfinite(buffer[0]));
        EXPECT_NEAR(buffer[0], c.expectedX, 1e-5f);
    }
}

TEST(SkinJob, BlendShapesRunBeforeTheBonesAndFramesWithoutNormalsMoveOnlyPositions)
{
    BlendShapeData data = FramesOf({100});
    // The deltas for normal and tangent are both filled in, and the tangent flag is even set, yet
    // the expected output keeps both vectors as in the source.
    data.shapes[0].hasNormals = false;
    data.shapes[0].hasTangents = true;
    data.vertices[0].tangent = Vector3f(5, 5, 5);
    const std::vector<float> source = {1, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    std::vector<float> out(10, 0.0f);
    // A translation without rotation moves the position only, so any change in the normal or
    // tangent would come from the blend shape.
    Matrix4x4f bone = Matrix4x4f::identity;
    bone.SetPosition(Vector3f(0, 0, 3));
    const BoneInfluence2 influence{{1.0f, 0.0f}, {0, 0}};
    SkinJob job;
    std::memset(&job, 0, sizeof(job));
    job.bonesPerVertex = 2;
    job.influences = &influence;
    job.boneCount = 1;
    job.blendShapeCount = 1;
    // The counts above must be set first, as they size the block: 1 x 64 + 1 x 4 = 68 bytes. The
    // matrix and weight pointers written below point into it, so a failed allocation ends the test
    // here.
    ASSERT_TRUE(AllocateSkinJobBuffers(job));
    job.boneMatrices[0] = bone;
    job.weights[0] = 100.0f;
    job.blendShapes = &data;
    job.source = source.data();
    job.destination = out.data();
    job.inStride = job.outStride = 40;
    job.skinNormals = job.skinTangents = 1;
    job.normalOffset = 12;
    job.tangentOffset = 24;
    job.vertexCount = 1;
    RunSkinJob(job);
    FreeSkinJobBuffers(job);
    // Moved by the frame (x + 1), then by the bone (z + 3); normal and tangent as they were.
    const std::vector<float> expected = {2, 0, 3, 0, 1, 0, 1, 0, 0, 1};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

TEST(SkinJob, BonesPerVertexOutsideOneTwoFourSkinWithFour)
{
    const struct
    {
        int given;
        int used;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {0, 4}, {3, 4}, {5, 4}, {-1, 4}};
    // Covers the gap inside the range (3), values below it (0 and -1) and one above it (5).
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeBonesPerVertex(c.given), c.used) << c.given;
}
