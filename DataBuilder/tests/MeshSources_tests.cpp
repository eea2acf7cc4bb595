// Mesh assets: geometry from a source's "mesh" entry, built-in shapes made
// in code or channels given as arrays; what they hold is checked from
// outside by mesh_sources_check.py, what the builder refuses here.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Fixture for mesh sources. Accepted meshes are built, loaded and compared with the numbers in
// their source; refused ones go through ExpectBuildRefused with the message they must cause.
class MeshSources : public DataBuilderTest
{
protected:
    // objects is one or more JSON objects separated by commas, without the enclosing brackets.
    std::string WriteMeshSources(const std::string& name, const std::string& objects)
    {
        const std::string folder = PathOf("mesh-sources/" + name);
        WriteText(JoinPath(folder, "meshes.json"), "{\"objects\": [" + objects + "]}");
        return folder;
    }
};

// A key and its value without braces, to be spliced into a "mesh" entry. It gives three vertices,
// so 0 to 2 are the valid indices wherever it is used.
const char kTriangle[] = R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]])";

TEST_F(MeshSources, BuiltAndCompressedMeshesLoadBack)
{
    // The first piece is made a std::string because + cannot join a literal and a char array. The
    // second mesh asks for compression and has two submeshes, the second with the indices of the
    // first reversed.
    const std::string sources = WriteMeshSources("good", std::string(R"(
        {"id": 1, "class": "Mesh", "fields": {"m_Name": "ball"}, "mesh": {"builtin": "New-Sphere.fbx"}},
        {"id": 2, "class": "Mesh", "fields": {"m_Name": "two", "m_MeshCompression": 3},
         "mesh": {)") + kTriangle + R"(, "uv": [[0, 0], [1, 0], [0, 1]],
                  "colors32": [[255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 128]],
                  "submeshes": [[0, 1, 2], [2, 1, 0]]}})");
    const std::string data = PathOf("mesh-data/good");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }
    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("meshes");
    ASSERT_EQ(ids.size(), 2u);
    // The ids follow the order of the objects in the source, so ids[0] is the ball.
    auto* ball = dynamic_cast<Mesh*>(Object::FindObjectByInstanceID(ids[0]));
    auto* two = dynamic_cast<Mesh*>(Object::FindObjectByInstanceID(ids[1]));
    ASSERT_TRUE(ball != nullptr && two != nullptr);
    EXPECT_STREQ(ball->GetName(), "ball");
    // Only that the shape has vertices; its exact count is not fixed here.
    EXPECT_GT(ball->GetVertexCount(), 0u);
    EXPECT_EQ(ball->GetSubMeshCount(), 1);
    EXPECT_EQ(two->GetMeshCompression(), 3);
    EXPECT_EQ(two->GetVertexCount(), 3u);
    EXPECT_EQ(two->GetSubMeshCount(), 2);
    std::vector<int> indices;
    // Submesh 1 is the reversed one, so reading submesh 0 by mistake, or losing the index order in
    // compression, would show.
    two->GetIndices(indices, 1);
    EXPECT_EQ(indices, (std::vector<int>{2, 1, 0}));
    // GetColors32 writes through a bare pointer, so the buffer must already have room for all
    // three vertices.
    std::vector<UInt32> colors(3);
    ASSERT_TRUE(two->GetColors32(colors.data()));
    // The third colour, [0, 0, 255, 128], packed with red in the lowest byte: blue 0xFF lands in
    // the third byte and alpha 0x80 in the top one.
    EXPECT_EQ(colors[2], 0x80FF0000u);
    DestroyLoaded();
}

TEST_F(MeshSources, BadMeshEntriesAreReportedAndWriteNothing)
{
    // object is a std::string because most cases are joined from pieces; the other two members
    // point at literals.
    struct Case
    {
        const char* name;
        std::string object;
        const char* expected;
    };
    // A std::string copy, so that the cases can join it to a literal with +.
    const std::string triangle = kTriangle;
    // Most cases start from the valid triangle and spoil one thing, often by the smallest step:
    // index 3 where 2 is the last, a byte of 256, one normal for three vertices. A bone weight
    // entry is four weights and then four bone indices, so [1,0,0,0, 1,0,0,0] puts full weight on
    // bone 1 while only bind pose 0 exists. A blend shape vertex starts with its vertex index, so
    // [3, 0, 1, 0] names a fourth vertex.
    const Case cases[] = {
        {"not a mesh", R"({"id": 1, "class": "GameObject", "mesh": {"builtin": "Cube.fbx"}})",
         "\"mesh\" is only for a Mesh"},
        {"unknown built-in", R"({"id": 1, "class": "Mesh", "mesh": {"builtin": "Teapot.fbx"}})",
         "mesh: \"builtin\" must be one of \"New-Sphere.fbx\""},
        {"built-in with channels", R"({"id": 1, "class": "Mesh", "mesh": {"builtin": "Cube.fbx", )" + triangle + "}}",
         "mesh: \"builtin\" stands alone"},
        {"unknown key", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "colours": []}})",
         "mesh: unknown key \"colours\""},
        {"short vertex", R"({"id": 1, "class": "Mesh", "mesh": {"vertices": [[0, 0], [1, 0, 0]]}})",
         "mesh: \"vertices\" holds arrays of 3 numbers"},
        {"text in a vertex", R"({"id": 1, "class": "Mesh", "mesh": {"vertices": [[0, 0, "a"]]}})",
         "mesh: \"vertices\" holds arrays of 3 numbers in float range"},
        {"normals short", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "normals": [[0, 0, 1]]}})",
         "mesh: \"normals\" has 1 entries for 3 vertices"},
        {"index outside", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "submeshes": [[0, 1, 3]]}})",
         "mesh: submesh 0 names 3, not one of the 3 vertices"},
        {"negative index", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "submeshes": [[0, -1, 2]]}})",
         "mesh: submesh 0 names -1, not one of the 3 vertices"},
        {"not triangles", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "submeshes": [[0, 1]]}})",
         "mesh: submesh 0 must be a list of vertex indices, three a triangle"},
        {"colour out of range", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
                                    R"(, "colors32": [[0, 0, 0, 256], [0, 0, 0, 0], [0, 0, 0, 0]]}})",
         "mesh: \"colors32\" holds arrays of 4 bytes"},
        {"mesh not an object", R"({"id": 1, "class": "Mesh", "mesh": "Cube.fbx"})",
         "\"mesh\": expected a JSON object, found string"},
        {"weights short", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
                              R"(, "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]],
                                 "boneWeights": [[1, 0, 0, 0, 0, 0, 0, 0]]}})",
         "mesh: \"boneWeights\" has 1 entries for 3 vertices"},
        {"weight names a missing bone", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
                                            R"(, "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]],
                                               "boneWeights": [[1,0,0,0, 0,0,0,0], [1,0,0,0, 1,0,0,0],
                                                               [1,0,0,0, 0,0,0,0]]}})",
         "not one of the 1 bind poses"},
        {"bind pose short", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle + R"(, "bindposes": [[1, 0, 0]]}})",
         "mesh: \"bindposes\" holds arrays of 16 numbers in float range"},
        {"bone names miscounted", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
                                      R"(, "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]], "boneNames": []}})",
         "mesh: \"boneNames\" holds one name per bind pose"},
        {"blend shape outside", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
                                    R"(, "blendShapes": [{"name": "a", "frames": [{"weight": 100,
                                        "vertices": [[3, 0, 1, 0]]}]}]}})",
         "with the index one of the 3 vertices"},
        {"blend frames falling", R"({"id": 1, "class": "Mesh", "mesh": {)" + triangle +
                                     R"(, "blendShapes": [{"name": "a", "frames": [{"weight": 100, "vertices": []},
                                         {"weight": 50, "vertices": []}]}]}})",
         "each frame has a \"weight\" above the one before"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The name is used for both folders as well as the trace, so each case must have its own.
        ExpectBuildRefused(WriteMeshSources(c.name, c.object), PathOf(std::string("mesh-data/") + c.name),
                           c.expected);
    }
}

TEST_F(MeshSources, MoreVerticesThanIndicesReachAreRefused)
{
    // The first vertex stands outside the loop so that each later one can bring its own comma; the
    // loop adds 65535 more, 65536 in all.
    std::string vertices = "[[0, 0, 0]";
    for (int v = 1; v < 65536; ++v)
        vertices += ", [0, 0, 0]";
    // No submeshes are given, which leaves the vertex count as the only thing wrong.
    const std::string sources =
        WriteMeshSources("too many", R"({"id": 1, "class": "Mesh", "mesh": {"vertices": )" + vertices + "]}}");
    // Exactly one vertex over the limit.
    ExpectBuildRefused(sources, PathOf("mesh-data/too many"),
                       "mesh: 65536 vertices, more than the 65535 16-bit indices reach");
}

// The vertices come in pairs at x = 0, 1 and 2. The first pair follows the shoulder (bone 0), the
// last the elbow (bone 1), and the middle pair is half on each. The elbow sits at x = 1 and its
// stored rotation, z and w both 0.7071, is a quarter turn about z. Only vertices 2 and 3 move in
// the blend shape.
TEST_F(MeshSources, ASkinnedArmLoadsBackWithItsBindPosesWeightsAndBlendShape)
{
    // A two-bone arm: the renderer names its bones; the forearm turns at the elbow.
    const std::string sources = WriteMeshSources("arm", R"(
        {"id": 1, "class": "Mesh", "fields": {"m_Name": "arm"}, "mesh": {
            "vertices": [[0, -0.1, 0], [0, 0.1, 0], [1, -0.1, 0], [1, 0.1, 0], [2, -0.1, 0], [2, 0.1, 0]],
            "normals": [[0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1]],
            "submeshes": [[0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5]],
            "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1]],
            "boneNames": ["Shoulder", "Elbow"],
            "boneWeights": [[1,0,0,0, 0,1,0,0], [1,0,0,0, 0,1,0,0], [0.5,0.5,0,0, 0,1,0,0],
                            [0.5,0.5,0,0, 0,1,0,0], [0,1,0,0, 0,1,0,0], [0,1,0,0, 0,1,0,0]],
            "blendShapes": [{"name": "bulge", "frames": [{"weight": 100,
                              "vertices": [[2, 0, 0.3, 0], [3, 0, 0.3, 0]]}]}]}},
        {"id": 10, "class": "GameObject", "fields": {"m_Name": "Arm",
            "m_Component": [{"first": 4, "second": {"id": 11}}, {"first": 137, "second": {"id": 12}}],
            "m_IsActive": true}},
        {"id": 11, "class": "Transform", "fields": {"m_GameObject": {"id": 10}}},
        {"id": 12, "class": "SkinnedMeshRenderer", "fields": {"m_GameObject": {"id": 10}, "m_Enabled": true,
            "m_Quality": 2, "m_Mesh": {"id": 1}, "m_Bones": [{"id": 21}, {"id": 31}],
            "m_BlendShapeWeights": [50]}},
        {"id": 20, "class": "GameObject", "fields": {"m_Name": "Shoulder",
            "m_Component": [{"first": 4, "second": {"id": 21}}], "m_IsActive": true}},
        {"id": 21, "class": "Transform", "fields": {"m_GameObject": {"id": 20}, "m_Children": [{"id": 31}]}},
        {"id": 30, "class": "GameObject", "fields": {"m_Name": "Elbow",
            "m_Component": [{"first": 4, "second": {"id": 31}}], "m_IsActive": true}},
        {"id": 31, "class": "Transform", "fields": {"m_GameObject": {"id": 30}, "m_Father": {"id": 21},
            "m_LocalPosition": {"x": 1, "y": 0, "z": 0},
            "m_LocalRotation": {"x": 0, "y": 0, "z": 0.70710678, "w": 0.70710678}}})");
    const std::string data = PathOf("mesh-data/arm");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }
    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("meshes");
    // The ids follow the source: the mesh is first and the renderer, id 12, is fourth, hence
    // ids[0] and ids[3] below. Adding an object before either of them shifts these positions.
    ASSERT_EQ(ids.size(), 8u);
    auto* mesh = dynamic_cast<Mesh*>(Object::FindObjectByInstanceID(ids[0]));
    auto* renderer = dynamic_cast<SkinnedMeshRenderer*>(Object::FindObjectByInstanceID(ids[3]));
    ASSERT_TRUE(mesh != nullptr && renderer != nullptr);
    ASSERT_EQ(mesh->GetBindPoses().size(), 2u);
    // The -1 is the thirteenth of the sixteen numbers, so the source lists a matrix column by
    // column with the translation last. It undoes the elbow's offset of 1.
    EXPECT_EQ(mesh->GetBindPoses()[1].GetPosition().x, -1.0f);
    ASSERT_EQ(mesh->GetSkin().size(), 6u);
    // Vertex 2 is [0.5,0.5,0,0, 0,1,0,0]: its second weight is the half that belongs to bone 1.
    EXPECT_EQ(mesh->GetSkin()[2].weight[1], 0.5f);
    EXPECT_EQ(mesh->GetSkin()[4].boneIndex[1], 1);
    // Both name hashes are zlib's full CRC-32 of the name, as their readers compare them.
    auto crc = [](const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); };
    ASSERT_EQ(mesh->GetBoneNameHashes().size(), 2u);
    // "Elbow" is the second name, matching the second bind pose and the renderer's second bone.
    EXPECT_EQ(mesh->GetBoneNameHashes()[1], crc("Elbow"));
    ASSERT_EQ(mesh->GetBlendShapeChannelCount(), 1);
    EXPECT_EQ(mesh->GetBlendShapeData().channels[0].nameHash, crc("bulge"));
    // A fixed number beside the computed one: if the Crc32 code changed, the builder and crc()
    // could change alike and still agree, but this check would fail.
    EXPECT_EQ(mesh->GetBlendShapeData().channels[0].nameHash, 0x2f98d96du);
    // One shape with one frame gives one full weight.
    EXPECT_EQ(mesh->GetBlendShapeData().fullWeights, std::vector<float>{100.0f});

    EXPECT_EQ(renderer->GetMesh(), mesh);
    ASSERT_EQ(renderer->GetBones().size(), 2u);
    // The reference in m_Bones must lead to a loaded object, as baking needs the bone's pose.
    EXPECT_NE(renderer->GetBones()[1].Resolve(), nullptr);
    // 50 out of the frame's full weight of 100, so the shape applies at half strength.
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 50.0f);
    // Baked at the stored pose: the hand turned up to (1, 1), the elbow lifted halfway.
    Mesh* baked = ProduceObject<Mesh>();
    // This mesh is made in code rather than loaded from a file, so the test itself resets it and
    // awakes it as such before BakeMesh fills it.
    baked->Reset();
    baked->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    renderer->BakeMesh(*baked);
    ASSERT_EQ(baked->GetVertexCount(), 6u);
    const StrideIterator<Vector3f> p = baked->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition);
    // Vertex 5, (2, 0.1), is wholly on the elbow and outside the blend shape. Relative to the
    // elbow it is (1, 0.1); the quarter turn makes that (-0.1, 1), and adding the elbow's (1, 0)
    // gives (0.9, 1).
    EXPECT_NEAR(p[5].x, 0.9f, 1e-4f);
    EXPECT_NEAR(p[5].y, 1.0f, 1e-4f);
    // The elbow's vertex, lifted to (1, 0.05), half on each bone: (1, 0.05) and (0.95, 0).
    EXPECT_NEAR(p[2].x, 0.975f, 1e-4f);
    // The mean of 0.05 and 0. The lift is half of 0.3 added to -0.1, and it must come before
    // skinning: added afterwards, the same vertex would end at (1.05, 0.1).
    EXPECT_NEAR(p[2].y, 0.025f, 1e-4f);
    // baked did not come from the file, so it is destroyed here on its own, apart from the loaded
    // objects.
    DestroyObjectAndFree(baked);
    DestroyLoaded();
}

} // namespace
