// Meshes, materials and property blocks a script makes, fills, reads back
// and destroys in a loop with forced collections. Built on its own so the
// sanitized build can run it without the rest of the rendering tests: there
// a managed address kept across an allocation, or a block freed twice, is
// reported where it happens.
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/bindings/rendering/shaders/ScriptPropertyBlock.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/material/Material.h"

#include <vector>

namespace
{
using GcStress = RenderingScriptsTest;

size_t LiveObjectsOfClass(int classID)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(classID, &objects, false);
    return objects.size();
}
} // namespace

TEST_F(GcStress, MeshesAndMaterialsSurviveCollectionsBetweenAndDuringTheirCalls)
{
    RunQueuedMainThreadReleases();
    const size_t meshes = LiveObjectsOfClass(ClassID(Mesh));
    const size_t materials = LiveObjectsOfClass(ClassID(Material));
    const int blocks = GetLiveScriptPropertyBlockCount();
    int rounds = 120;
    int vertexCount = 48;
    EXPECT_EQ(CallText("GcStress", "Run", {&rounds, &vertexCount, Text(kTintShaderText)}), "ok");
    EXPECT_EQ(m_Log.Entries().size(), 0u) << m_Log.Printed();
    // Every mesh and material went with its DestroyImmediate.
    EXPECT_EQ(LiveObjectsOfClass(ClassID(Mesh)), meshes);
    EXPECT_EQ(LiveObjectsOfClass(ClassID(Material)), materials);
    // The finalized blocks are released on this thread; a few may still be
    // held by stale stack words.
    RunQueuedMainThreadReleases();
    EXPECT_LE(GetLiveScriptPropertyBlockCount(), blocks + rounds / 4);
}
