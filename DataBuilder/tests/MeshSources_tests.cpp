// Mesh assets: geometry from a source's "mesh" entry, built-in shapes made
// in code or channels given as arrays; what they hold is checked from
// outside by mesh_sources_check.py, what the builder refuses here.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <string>
#include <vector>

namespace
{
class MeshSources : public DataBuilderTest
{
protected:
    std::string WriteMeshSources(const std::string& name, const std::string& objects)
    {
        const std::string folder = PathOf("mesh-sources/" + name);
        WriteText(JoinPath(folder, "meshes.json"), "{\"objects\": [" + objects + "]}");
        return folder;
    }
};

const char kTriangle[] = R"("vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]])";
} // namespace

TEST_F(MeshSources, BuiltAndCompressedMeshesLoadBack)
{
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
    auto* ball = dynamic_cast<Mesh*>(Object::FindObjectByInstanceID(ids[0]));
    auto* two = dynamic_cast<Mesh*>(Object::FindObjectByInstanceID(ids[1]));
    ASSERT_TRUE(ball != nullptr && two != nullptr);
    EXPECT_STREQ(ball->GetName(), "ball");
    EXPECT_GT(ball->GetVertexCount(), 0u);
    EXPECT_EQ(ball->GetSubMeshCount(), 1);
    EXPECT_EQ(two->GetMeshCompression(), 3);
    EXPECT_EQ(two->GetVertexCount(), 3u);
    EXPECT_EQ(two->GetSubMeshCount(), 2);
    std::vector<int> indices;
    two->GetIndices(indices, 1);
    EXPECT_EQ(indices, (std::vector<int>{2, 1, 0}));
    std::vector<UInt32> colors(3);
    ASSERT_TRUE(two->GetColors32(colors.data()));
    EXPECT_EQ(colors[2], 0x80FF0000u);
    DestroyLoaded();
}

TEST_F(MeshSources, BadMeshEntriesAreReportedAndWriteNothing)
{
    struct Case
    {
        const char* name;
        std::string object;
        const char* expected;
    };
    const std::string triangle = kTriangle;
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
         "mesh: \"vertices\" holds arrays of 3 finite numbers"},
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectBuildRefused(WriteMeshSources(c.name, c.object), PathOf(std::string("mesh-data/") + c.name),
                           c.expected);
    }
}

TEST_F(MeshSources, MoreVerticesThanIndicesReachAreRefused)
{
    std::string vertices = "[[0, 0, 0]";
    for (int v = 1; v < 65536; ++v)
        vertices += ", [0, 0, 0]";
    const std::string sources =
        WriteMeshSources("too many", R"({"id": 1, "class": "Mesh", "mesh": {"vertices": )" + vertices + "]}}");
    ExpectBuildRefused(sources, PathOf("mesh-data/too many"),
                       "mesh: 65536 vertices, more than the 65535 16-bit indices reach");
}
