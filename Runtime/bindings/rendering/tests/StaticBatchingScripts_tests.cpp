// Static batching from scripts: fifty quads under a root combined into one
// mesh whose submeshes follow the renderers' materials, so each material's
// renderers draw consecutive submeshes; the vertices are the quads placed by
// their transforms (the mesh keeps no vertices once uploaded: its bounds
// say where they went); the surplus material is dropped with a warning.
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using StaticBatchingScripts = RenderingScriptsTest;
} // namespace

TEST_F(StaticBatchingScripts, FiftyQuadsBecomeOneMeshWithEachMaterialsSubmeshesTogether)
{
    EXPECT_EQ(CallText("GraphicsProbes", "BatchFifty", {Text(kTintShaderText)}),
              "Combined Mesh (root: Static Root) False 0 2 True True");
    EXPECT_EQ(m_Log.Count("Mesh has more materials (3) than subsets (2)"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Not allowed to access vertices on mesh 'Combined Mesh (root: Static Root)'"), 1);

    std::vector<Object*> renderers;
    Object::FindObjectsOfClass(ClassID(MeshRenderer), &renderers, false);
    const Mesh* combined = nullptr;
    std::map<int, std::vector<int>> subsetsByMaterial;
    std::map<int, int> materialByParity;
    int batched = 0;
    for (Object* object : renderers)
    {
        auto* renderer = static_cast<MeshRenderer*>(object);
        const std::string name = renderer->GetGameObject().GetName();
        if (name.rfind("Static ", 0) != 0)
            continue;
        ++batched;
        const int k = std::stoi(name.substr(7));
        // Quad k was given the material k % 2; batching keeps it.
        const int material = renderer->GetMaterial(0).GetInstanceID();
        EXPECT_EQ(materialByParity.emplace(k % 2, material).first->second, material) << name;
        const Mesh* mesh = renderer->GetGameObject().QueryComponent<MeshFilter>()->GetSharedMesh().Resolve();
        ASSERT_NE(mesh, nullptr);
        if (combined == nullptr)
            combined = mesh;
        EXPECT_EQ(mesh, combined) << name;
        ASSERT_EQ(renderer->GetSubsetIndices().size(), 1u) << name;
        const int subset = static_cast<int>(renderer->GetSubsetIndices()[0]);
        subsetsByMaterial[material].push_back(subset);

        // Each submesh holds its own quad's two triangles.
        std::vector<int> indices;
        combined->GetIndices(indices, subset);
        EXPECT_EQ(indices.size(), 6u) << name;
    }
    EXPECT_EQ(batched, 50);
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->GetVertexCount(), 200u);
    EXPECT_EQ(combined->GetSubMeshCount(), 50);
    EXPECT_FALSE(combined->IsReadable());
    // The quads stand where their transforms put them: (k, k % 7) for k < 50.
    const AABB& bounds = combined->GetBounds();
    EXPECT_FLOAT_EQ(bounds.GetCenter().x, 25.0f);
    EXPECT_FLOAT_EQ(bounds.GetCenter().y, 3.5f);
    EXPECT_FLOAT_EQ(bounds.GetExtent().x, 25.0f);
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 3.5f);
    // Two materials, each on a run of consecutive submeshes: one draw range each.
    ASSERT_EQ(subsetsByMaterial.size(), 2u);
    for (auto& [material, subsets] : subsetsByMaterial)
    {
        std::sort(subsets.begin(), subsets.end());
        EXPECT_EQ(subsets.size(), 25u);
        EXPECT_EQ(subsets.back() - subsets.front(), 24) << "material " << material;
    }
}
