// Game objects marked static, combined by the builder into the mesh a
// "staticBatch" entry names: built, loaded back, and held against the
// sources (quads at known places, two materials); and the faults of the
// entries and marks.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
/// A quad of side 0.8 about its origin, one submesh.
const char kQuad[] = R"({"id": 2, "class": "Mesh", "fields": {"m_Name": "Quad"},
    "mesh": {"vertices": [[-0.4, -0.4, 0], [0.4, -0.4, 0], [0.4, 0.4, 0], [-0.4, 0.4, 0]],
             "submeshes": [[0, 1, 2, 0, 2, 3]]}})";
// Two list items joined by their own comma and with none at the end, so the text drops into an
// objects list as it stands and the caller adds the comma on each side.
const char kMaterials[] = R"({"id": 3, "class": "Material", "fields": {"m_Name": "A"}},
    {"id": 4, "class": "Material", "fields": {"m_Name": "B"}})";
/// The root (game object 10, transform 11) sits at x = 1.
const char kRoot[] = R"({"id": 10, "class": "GameObject", "fields": {"m_Name": "Root", "m_IsActive": true,
    "m_Component": [{"first": 4, "second": {"id": 11}}]}},
    {"id": 11, "class": "Transform", "fields": {"m_GameObject": {"id": 10}, "m_LocalPosition": {"x": 1, "y": 0, "z": 0},
        "m_Children": [{"id": 101}, {"id": 111}, {"id": 121}, {"id": 131}]}})";

/// Game object id (transform id + 1, filter + 2, renderer + 3) under the
/// root at local x, with the materials given as ids.
std::string QuadObject(int id, float x, const std::string& marks, const std::string& materials)
{
    // The placeholders are filled by position, so the arguments must follow the text exactly: id
    // 100 gives transform 101, filter 102 and renderer 103, each named once in m_Component and
    // again as its own object. marks lands right before "fields", so it is either empty or ends
    // with a comma. The root's m_Children lists 101, 111, 121 and 131, which fits the ids 100,
    // 110, 120 and 130.
    return FormatString(R"({"id": %d, "class": "GameObject", %s "fields": {"m_Name": "Quad %d", "m_IsActive": true,
        "m_Component": [{"first": 4, "second": {"id": %d}}, {"first": 33, "second": {"id": %d}},
                        {"first": 23, "second": {"id": %d}}]}},
        {"id": %d, "class": "Transform", "fields": {"m_GameObject": {"id": %d}, "m_Father": {"id": 11},
                                                   "m_LocalPosition": {"x": %g, "y": 0, "z": 0}}},
        {"id": %d, "class": "MeshFilter", "fields": {"m_GameObject": {"id": %d}, "m_Mesh": {"id": 2}}},
        {"id": %d, "class": "MeshRenderer", "fields": {"m_GameObject": {"id": %d}, "m_Enabled": true,
                                                      "m_Materials": [%s]}})",
                        id, marks.c_str(), id, id + 1, id + 2, id + 3, id + 1, id, x, id + 2, id, id + 3, id,
                        materials.c_str());
}

// The entry has no "mesh" of its own, as its geometry is to come from the marked quads. Its root
// is the transform 11, not the game object 10, which one of the refused cases below names instead.
const char kCombined[] = R"({"id": 50, "class": "Mesh", "fields": {"m_Name": "Combined"},
                            "staticBatch": {"root": {"id": 11}}})";

// Fixture that writes a one-file source folder and holds the scene most of the tests' sources
// start from, so that a case can differ from the good build by a single entry.
class StaticBatchSources : public DataBuilderTest
{
protected:
    // objects is the inside of a JSON list, comma-separated and without brackets. The returned
    // folder goes straight to the build, and each name gives a folder of its own.
    std::string WriteSources(const std::string& name, const std::string& objects)
    {
        const std::string folder = PathOf("sources/" + name);
        WriteText(JoinPath(folder, "scene.json"), "{\"objects\": [" + objects + "]}");
        return folder;
    }

    /// Three static quads at local x 0, 2 and 4 in materials B, A, B, and one
    /// at 6 not marked.
    static std::string Scene(const std::string& combined)
    {
        // The trailing comma belongs to the mark: QuadObject puts this text directly before
        // "fields".
        const std::string marked = R"("static": true,)";
        // combined may hold several objects separated by commas, as the cases with a faulty mark
        // do. When it is empty the comma before it is dropped too, since a dangling one would
        // spoil the JSON list.
        return std::string(kQuad) + "," + kMaterials + "," + kRoot + "," + QuadObject(100, 0, marked, R"({"id": 4})") +
               "," + QuadObject(110, 2, marked, R"({"id": 3})") + "," + QuadObject(120, 4, marked, R"({"id": 4})") +
               "," + QuadObject(130, 6, "", R"({"id": 3})") + (combined.empty() ? "" : "," + combined);
    }
};

// Goes from an id of the source to the loaded object through its instance id. It gives null both
// for an id that was not loaded and for an object of another class, so callers check the pointer
// before using it.
template <class T> T* Loaded(const std::map<int, int>& byPath, int pathID)
{
    const std::map<int, int>::const_iterator found = byPath.find(pathID);
    return found == byPath.end() ? nullptr : dynamic_cast<T*>(Object::FindObjectByInstanceID(found->second));
}

TEST_F(StaticBatchSources, MarkedRenderersUnderTheRootShareTheCombinedMeshMaterialByMaterial)
{
    const std::string data = PathOf("data/good");
    {
        BuildLogCapture log;
        // The result and the logged errors are checked apart, so a build that reports success but
        // logs an error still fails the test.
        ASSERT_TRUE(DataBuilder::BuildDataFolder(WriteSources("good", Scene(kCombined)), data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    std::vector<int> pathIDs;
    // The two lists run in parallel: entry i of pathIDs is the id written in the source, entry i
    // of ids the instance id it got on loading. The map built from them lets the rest of the test
    // speak in the source's ids.
    const std::vector<int> ids = LoadFile("scene", &pathIDs);
    std::map<int, int> byPath;
    for (size_t i = 0; i < ids.size(); ++i)
        byPath[pathIDs[i]] = ids[i];

    Mesh* combined = Loaded<Mesh>(byPath, 50);
    Mesh* quad = Loaded<Mesh>(byPath, 2);
    Transform* root = Loaded<Transform>(byPath, 11);
    ASSERT_TRUE(combined != nullptr && quad != nullptr && root != nullptr);
    EXPECT_STREQ(combined->GetName(), "Combined");
    EXPECT_FALSE(combined->IsReadable());
    // Three marked quads of four vertices make 12; a count of 16 would mean that the unmarked quad
    // was merged as well.
    ASSERT_EQ(combined->GetVertexCount(), 12u);
    // One submesh for each marked renderer, not one for each material, which would be 2.
    ASSERT_EQ(combined->GetSubMeshCount(), 3);

    // In the root's space: the quads' own places, whatever the root's.
    std::vector<Vector3f> positions(combined->GetVertexCount());
    // The positions are written through a bare pointer, so the vector has to have its full size
    // before this call.
    ASSERT_TRUE(combined->GetVertices(positions.data()));
    // Indexed by k, the material ids that Scene gives to quads 100, 110 and 120; the two must
    // change together.
    const int quadsMaterial[] = {4, 3, 4};
    std::map<int, std::vector<int>> subsetsByMaterial;
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        // For k = 1 this is filter 112 and, on the next line, renderer 113.
        MeshFilter* filter = Loaded<MeshFilter>(byPath, 100 + 10 * k + 2);
        MeshRenderer* renderer = Loaded<MeshRenderer>(byPath, 100 + 10 * k + 3);
        ASSERT_TRUE(filter != nullptr && renderer != nullptr);
        EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), combined->GetInstanceID());
        EXPECT_EQ(renderer->GetStaticBatchRoot().GetInstanceID(), root->GetInstanceID());
        // One material on the renderer means one subset. The check must stop the test here, as the
        // next line reads element 0.
        ASSERT_EQ(renderer->GetSubsetIndices().size(), 1u);
        const int subset = static_cast<int>(renderer->GetSubsetIndices()[0]);
        subsetsByMaterial[quadsMaterial[k]].push_back(subset);
        // The subset's triangles reach this quad's four vertices, at its place.
        const SubMesh& part = combined->GetSubMesh(subset);
        EXPECT_EQ(part.indexCount, 6u);
        std::vector<int> triangles;
        combined->GetTrianglesOfSubMesh(triangles, subset);
        ASSERT_EQ(triangles.size(), 6u);
        for (int index : triangles)
        {
            // Comes before the index is used, so a wrong one ends the test instead of reading
            // outside positions. A negative index turns into a huge size_t and fails as well.
            ASSERT_LT(static_cast<size_t>(index), positions.size());
            // The half side 0.4 plus a little slack. The next quad begins 1.6 from this centre, so
            // its vertices cannot pass, nor can positions that took in the root's x = 1: quad 0
            // would then reach 1.4.
            EXPECT_NEAR(positions[index].x, 2.0f * k, 0.41f);
        }
        // The source's first index is a left corner, and the merged triangles must start on it
        // too: for k = 2 at x = 3.6.
        EXPECT_NEAR(positions[triangles[0]].x, 2.0f * k - 0.4f, 1e-5f);
    }
    // Material B's two renderers take neighbouring subsets: one device batch.
    ASSERT_EQ(subsetsByMaterial[4].size(), 2u);
    // Either of the two may come first, hence the absolute value. Subsets handed out in the quads'
    // order B, A, B would be 0 and 2, and the difference of 2 would fail.
    EXPECT_EQ(std::abs(subsetsByMaterial[4][0] - subsetsByMaterial[4][1]), 1);

    // The unmarked quad keeps its own mesh and draws it whole.
    MeshFilter* apart = Loaded<MeshFilter>(byPath, 132);
    MeshRenderer* apartRenderer = Loaded<MeshRenderer>(byPath, 133);
    ASSERT_TRUE(apart != nullptr && apartRenderer != nullptr);
    EXPECT_EQ(apart->GetSharedMesh().GetInstanceID(), quad->GetInstanceID());
    EXPECT_TRUE(apartRenderer->GetSubsetIndices().empty());
    EXPECT_TRUE(quad->IsReadable());
    DestroyLoaded();
}

TEST_F(StaticBatchSources, BadEntriesAndMarksAreReportedAndWriteNothing)
{
    // name serves as the trace label and as the folder name for sources and data, so it must be
    // unique in the table and valid in a path.
    struct Case
    {
        const char* name;
        std::string objects;
        const char* expected;
    };
    // Only quad 100 is marked. The other three stay in the scene so that the root's list of
    // children still points at objects that exist.
    const std::string lone = std::string(kQuad) + "," + kMaterials + "," + kRoot + "," +
                             QuadObject(100, 0, R"("static": true,)", R"({"id": 3})") + "," +
                             QuadObject(110, 2, "", R"({"id": 3})") + "," + QuadObject(120, 4, "", R"({"id": 3})") +
                             "," + QuadObject(130, 6, "", R"({"id": 3})") + "," + kCombined;
    // Quad 100 has two materials on a mesh of one submesh. Quad 110 is marked as well, so that the
    // batch has its two renderers and the count is not what gets refused.
    const std::string twoMaterials = std::string(kQuad) + "," + kMaterials + "," + kRoot + "," +
                                     QuadObject(100, 0, R"("static": true,)", R"({"id": 3}, {"id": 4})") + "," +
                                     QuadObject(110, 2, R"("static": true,)", R"({"id": 3})") + "," +
                                     QuadObject(120, 4, "", R"({"id": 3})") + "," +
                                     QuadObject(130, 6, "", R"({"id": 3})") + "," + kCombined;
    // The cases built with Scene have enough marked quads, so the entry alone is at fault. Where
    // the mark is at fault, object 60 is added after a good kCombined.
    const Case cases[] = {
        {"one static renderer", lone, "1 static renderer(s) under the root; a batch needs two"},
        {"more materials than submeshes", twoMaterials, "\"Quad 100\" has more materials (2) than its mesh has submeshes (1)"},
        {"not a mesh", Scene(R"({"id": 50, "class": "Material", "staticBatch": {"root": {"id": 11}}})"),
         "\"staticBatch\" is only for a Mesh"},
        {"no root", Scene(R"({"id": 50, "class": "Mesh", "staticBatch": {}})"), "\"staticBatch\" needs its \"root\""},
        {"root of another class", Scene(R"({"id": 50, "class": "Mesh", "staticBatch": {"root": {"id": 10}}})"),
         "\"staticBatch\": root:"},
        {"unknown key", Scene(R"({"id": 50, "class": "Mesh", "staticBatch": {"root": {"id": 11}, "roots": []}})"),
         "\"staticBatch\": unknown key \"roots\""},
        {"mark not a boolean", Scene(std::string(kCombined) + R"(, {"id": 60, "class": "GameObject", "static": 1})"),
         "\"static\" must be true or false"},
        {"mark on another class", Scene(std::string(kCombined) + R"(, {"id": 60, "class": "Material", "static": true})"),
         "\"static\" is only for a GameObject"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectBuildRefused(WriteSources(c.name, c.objects), PathOf(std::string("data/") + c.name), c.expected);
    }
}

} // namespace
