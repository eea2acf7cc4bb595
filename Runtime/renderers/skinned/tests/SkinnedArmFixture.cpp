/*
 * Builds the arm that the tests skin and a second, independent answer to compare it with.
 * MakeArmMesh lays out the vertices, weights, bind poses and the blend shape, SkinnedArm hangs
 * that mesh on a renderer with two bone transforms, and Bend turns the elbow. PythonArmSkinning
 * writes the same rest vertices and hand-derived bone matrices to a text file and parses what the
 * script prints. Bone 0 is the shoulder and bone 1 the forearm in the weights, the bind poses, the
 * renderer's bone list and the script's input, so a change of order must reach all four.
 */
#include "Runtime/renderers/skinned/tests/SkinnedArmFixture.h"

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/streaming/Crc32.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace skinnedtest
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// Vertices come in pairs across the strip, so vertices 4 and 5 both give 4 / 2 = 5 / 2 = 2 and
// weigh 0.5. Valid for vertices 0 to 9 only.
float ForearmWeight(int vertex)
{
    const float weights[5] = {0.0f, 0.2f, 0.5f, 0.8f, 1.0f};
    return weights[vertex / 2];
}
} // namespace

Mesh* MakeArmMesh(bool withTangents)
{
    Mesh* mesh = componenttest::MakeMesh(0, 0, {});
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<BoneInfluence> weights;
    for (int v = 0; v < kArmVertices; ++v)
    {
        positions.emplace_back(0.5f * static_cast<float>(v / 2), (v % 2) ? 0.1f : -0.1f,
                               0.05f * static_cast<float>(v % 3));
        // Unit length with a y part, so a turn about z visibly changes it; a normal along z would
        // hide a missing rotation.
        normals.emplace_back(0.0f, 0.6f, 0.8f);
        // The sign of w alternates so that a kernel that drops or overwrites it is noticed.
        tangents.emplace_back(1.0f, 0.0f, 0.0f, (v % 2) ? 1.0f : -1.0f);
        BoneInfluence influence;
        influence.weight[0] = 1.0f - ForearmWeight(v);
        influence.weight[1] = ForearmWeight(v);
        influence.boneIndex[0] = 0;
        influence.boneIndex[1] = 1;
        weights.push_back(influence);
    }
    mesh->SetVertices(positions.data(), kArmVertices);
    mesh->SetNormals(normals.data(), kArmVertices);
    if (withTangents)
        mesh->SetTangents(tangents.data(), kArmVertices);
    std::vector<UInt32> triangles;
    // Four quads, q = 0, 2, 4 and 6, of two triangles each: 24 indices.
    for (UInt32 q = 0; q + 3 < kArmVertices; q += 2)
        triangles.insert(triangles.end(), {q, q + 1, q + 2, q + 2, q + 1, q + 3});
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), 0, kPrimitiveTopologyTriangles, 0);
    // The straight arm: the shoulder at the origin, the elbow at (1, 0, 0).
    Matrix4x4f bindPoses[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    // The inverse of the elbow's rest position. With the elbow bone at (1, 0, 0) the two cancel,
    // so the straight arm skins to its rest vertices.
    bindPoses[1].SetPosition(Vector3f(-1.0f, 0.0f, 0.0f));
    mesh->SetBindposes(bindPoses, 2);

    BlendShapeData& shapes = mesh->GetBlendShapeData();
    for (UInt32 v : {4u, 5u})
    {
        BlendShapeVertex lift;
        lift.vertex = Vector3f(0.0f, kBulgeLift, 0.0f);
        lift.index = v;
        shapes.vertices.push_back(lift);
    }
    MeshBlendShape frame;
    // A range in shapes.vertices, not in the mesh; the mesh vertices are the deltas' own indices,
    // 4 and 5.
    frame.firstVertex = 0;
    frame.vertexCount = 2;
    frame.hasNormals = true;
    frame.hasTangents = true;
    shapes.shapes.push_back(frame);
    MeshBlendShapeChannel channel;
    channel.name = "bulge";
    // The blend-shape binding compares the full CRC-32 of the name.
    channel.nameHash = Crc32End(Crc32Update(Crc32Begin(), "bulge", 5));
    channel.frameIndex = 0;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    // Parallel to shapes.shapes: the channel's frameIndex looks up both. A weight of 50 against
    // 100 applies half of the frame.
    shapes.fullWeights.push_back(100.0f);
    // Weights last: they relayout the vertices into the skinned streams.
    mesh->SetBoneWeights(weights.data(), kArmVertices);
    mesh->RecalculateBounds();
    return mesh;
}

SkinnedArm::SkinnedArm(Mesh* mesh)
    : m_Arm({ClassID(SkinnedMeshRenderer)}), m_Shoulder({}), m_Elbow({})
{
    // Parented first, so that the position and Bend's rotation are relative to the shoulder.
    m_Elbow.gameObject->GetTransformPtr()->SetParent(m_Shoulder.gameObject->GetTransformPtr());
    m_Elbow.gameObject->GetTransformPtr()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    SkinnedMeshRenderer& renderer = Renderer();
    renderer.SetMesh(mesh);
    renderer.SetBones({PPtr<Transform>(m_Shoulder.gameObject->GetTransformPtr()),
                       PPtr<Transform>(m_Elbow.gameObject->GetTransformPtr())});
    // Two bones cover the arm exactly, as each vertex has two influences.
    renderer.SetQuality(2);
    renderer.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

SkinnedArm::~SkinnedArm() = default;

void SkinnedArm::Bend(float degrees)
{
    // Sets the rotation rather than adding to it: Bend(90) twice is still 90 degrees.
    m_Elbow.gameObject->GetTransformPtr()->SetLocalRotation(
        AxisAngleToQuaternion(Vector3f(0, 0, 1), degrees * kPi / 180.0f));
}

std::vector<float> PythonArmSkinning(const Mesh& mesh, float degrees, bool raw, const std::string& folder)
{
    // The skin matrices written out from the arm's description: the shoulder
    // stays, the forearm turns about z through the elbow at (1, 0, 0).
    const double angle = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double shoulder[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Column by column, the translation in the last four: the turn applied to (-1, 0, 0), plus (1,
    // 0, 0), is (1 - c, -s, 0). At 90 degrees that is (1, -1, 0), which takes (2, 0) to (1, 1).
    const double forearm[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 1 - c, -s, 0, 1};
    const std::string path = folder + "/skinned-arm.txt";
    {
        // The enclosing scope closes the file, and so flushes it, before the script reads it.
        std::ofstream out(path);
        out.precision(12);
        for (const double* bone : {shoulder, forearm})
        {
            out << "bone";
            for (int i = 0; i < 16; ++i)
                out << ' ' << bone[i];
            out << '\n';
        }
        const VertexData& data = mesh.GetVertexData();
        const StrideIterator<Vector3f> p = data.GetChannelIterator<Vector3f>(kVertexChannelPosition);
        const StrideIterator<Vector3f> n = data.GetChannelIterator<Vector3f>(kVertexChannelNormal);
        const bool tangents = data.HasChannel(kVertexChannelTangent);
        for (int v = 0; v < kArmVertices; ++v)
        {
            out << "vertex " << p[v].x << ' ' << p[v].y << ' ' << p[v].z << ' ' << n[v].x << ' ' << n[v].y << ' '
                << n[v].z;
            // A mesh without tangents gets a fixed one, so each vertex line keeps the same number
            // of fields.
            if (tangents)
            {
                const Vector4f t = data.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v];
                out << ' ' << t.x << ' ' << t.y << ' ' << t.z << ' ' << t.w;
            }
            else
                out << " 1 0 0 1";
            const BoneInfluence& w = mesh.GetSkin()[static_cast<size_t>(v)];
            out << ' ' << w.weight[0] << ' ' << w.weight[1] << ' ' << w.boneIndex[0] << ' ' << w.boneIndex[1] << '\n';
        }
    }
    std::vector<std::string> arguments;
    if (raw)
        arguments.push_back("--raw");
    arguments.push_back(path);
    std::istringstream text(GfxDeviceTests::RunPythonScript("skinning_reference.py", arguments));
    std::vector<float> values;
    // Stops at the first word that is not a number, so a failed script shows as a short result;
    // callers check for 100 values first.
    for (float value; text >> value;)
        values.push_back(value);
    return values;
}
} // namespace skinnedtest
