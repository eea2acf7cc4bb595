// The mesh, mesh filter and combine script API over engine meshes: the
// receiver rules every binding follows, vertex channels and their lengths,
// the readable gate and its messages, indices and submeshes, bounds, skin
// data, combining, and the filter's two references.
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"

#include <string>

namespace
{
class MeshScripts : public ScriptObjectsTest
{
protected:
    /// A four-vertex mesh made natively, the way a loaded mesh is.
    static Mesh* NativeQuad(const char* name, bool readable)
    {
        Mesh* mesh = ProduceObject<Mesh>();
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetName(name);
        const Vector3f vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const Vector2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const UInt32 triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(vertices, 4);
        mesh->SetUV(0, uv, 4);
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTopologyTriangles, 0);
        mesh->SetIsReadable(readable);
        return mesh;
    }

    /// The wrapper of a mesh destroyed after it was made: bound once, then cleared.
    static MonoObject* DestroyedMeshWrapper()
    {
        Mesh* mesh = NativeQuad("doomed", true);
        MonoObject* wrapper = Wrapper(mesh);
        DestroyObjectAndFree(mesh);
        return wrapper;
    }
};

TEST_F(MeshScripts, DeadNullAndForeignReceiversRaiseTheEmptyNullReference)
{
    // A Mesh wrapper whose fields name an engine object of another class.
    GameObject* holder = MakeObject("holder", nullptr, {"MeshFilter"});
    MeshFilter* filter = holder->QueryComponent<MeshFilter>();
    MonoObject* foreign = InstantiateScriptingWrapperForClassID(ClassID(Mesh));
    ASSERT_NE(foreign, nullptr);
    SetScriptingWrapperInstanceID(foreign, filter->GetInstanceID());
    StoreScriptingWrapperCachedPtr(foreign, filter);

    EXPECT_EQ(CallText("Probes", "DeadReceivers", {DestroyedMeshWrapper(), foreign}),
              "NullReferenceException '' NullReferenceException '' NullReferenceException '' "
              "NullReferenceException '' NullReferenceException");
    StoreScriptingWrapperCachedPtr(foreign, nullptr);
}

TEST_F(MeshScripts, ChannelsAndIndicesOfAMeshBuiltByScript)
{
    EXPECT_EQ(CallText("Probes", "BuiltMesh"),
              "4 (2, 2, 0) 1 [0 1 2 0 2 3] (1, 2, 3, 4) (1, 0, 0.502, 1) 0 0 0 True True 1 Triangles");
    // Clamped below at 0, above 1 at 255, rounded to nearest.
    EXPECT_EQ(CallText("Probes", "ColorConversion"), "(0, 128, 255, 255)");
    EXPECT_EQ(m_Log.Entries().size(), 0u) << m_Log.Printed();
}

TEST_F(MeshScripts, AChannelOfTheWrongLengthIsRefusedAndAnEmptyOneRemoved)
{
    EXPECT_EQ(CallText("Probes", "ChannelLengths"), "0 4 4 0");
    EXPECT_EQ(m_Log.Count("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                          "Mesh.vertices array."),
              1)
        << m_Log.Printed();
}

TEST_F(MeshScripts, BoundsFollowAChangedVertexCountAndKeepAnUnchangedOne)
{
    EXPECT_EQ(CallText("Probes", "Bounds"),
              "(1, 1, 0)(1, 1, 0) (1, 1, 0) (2, 2, 0) (3, 3, 0) (1, 2, 3)");
}

TEST_F(MeshScripts, AnUnreadableMeshRefusesItsDataByNameButNotTheUngatedCalls)
{
    Mesh* mesh = NativeQuad("rock", false);
    EXPECT_EQ(CallText("Probes", "Unreadable", {Wrapper(mesh)}), "0 0 0 False 4 0 4");
    struct Refusal
    {
        const char* message;
        int count;
    };
    const Refusal refusals[] = {
        {"Not allowed to access vertices on mesh 'rock'", 1},
        {"Not allowed to access uv on mesh 'rock'", 2},
        {"Not allowed to access colors on mesh 'rock'", 1},
        {"Not allowed to access triangles on mesh 'rock'", 1},
        {"Not allowed to call RecalculateNormals() on mesh 'rock'", 1},
        {"Not allowed to call GetIndices() on mesh 'rock'", 1},
        {"Not allowed to", 7},
    };
    for (const Refusal& refusal : refusals)
        EXPECT_EQ(m_Log.Count(refusal.message), refusal.count) << refusal.message << "\n" << m_Log.Printed();
    // The uv stayed; the strip, which is not gated, replaced the triangles.
    Vector2f uv[4];
    ASSERT_TRUE(mesh->GetUV(0, uv));
    EXPECT_EQ(uv[2].x, 1.0f);
    std::vector<int> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 2, 1, 3}));
    DestroyObjectAndFree(mesh);
}

TEST_F(MeshScripts, SubmeshesTopologiesAndTheirErrors)
{
    EXPECT_EQ(CallText("Probes", "Submeshes"),
              "1 Triangles [0 1 1 2] Lines [0 2 3] [0 2 3] 1 0 [0 1 2 2 1 3] [3 2 1 0] 0 1");
    EXPECT_EQ(m_Log.Count("subMeshCount can't be set to negative value"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("subMeshCount can't be set above 65535; 2147483647 was asked for."), 1);
    EXPECT_EQ(m_Log.Count("Failed getting topology. Submesh index is out of bounds."), 1);
    EXPECT_EQ(m_Log.Count("Failed setting triangles. Some indices are referencing out of bounds vertices."), 1);
}

TEST_F(MeshScripts, BlendShapeNamesOutsideTheChannelsRaise)
{
    EXPECT_EQ(CallText("Probes", "BlendShapes"),
              "0 -1 ArgumentException 'Blend shape data index out of range.' "
              "ArgumentException 'Blend shape data index out of range.'");
}

TEST_F(MeshScripts, BoneWeightsAndBindPosesAndTheirEquality)
{
    EXPECT_EQ(CallText("Probes", "SkinAndPoses"), "0 0 4 3 0.75 2 2");
    EXPECT_EQ(CallText("Probes", "BoneWeightEquality"), "True False False False True False 0");
}

TEST_F(MeshScripts, CombineSkipsMeshesThatAreGone)
{
    EXPECT_EQ(CallText("Probes", "Combine", {DestroyedMeshWrapper()}), "True 0 True True 8 11 12 4");
    // Element 2 was set to a destroyed mesh, element 1 of the second call lost its mesh after being set.
    EXPECT_EQ(m_Log.Count("Combine mesh instance 2 is null."), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Combine mesh instance 1 is null."), 1);
}

TEST_F(MeshScripts, FilterMeshIsTheFiltersOwnCopyAndSharedMeshIsStoredUnresolved)
{
    GameObject* holder = MakeObject("holder", nullptr, {"MeshFilter"});
    MeshFilter* filter = holder->QueryComponent<MeshFilter>();
    EXPECT_EQ(CallText("MeshFilterProbes", "Instantiate", {Wrapper(filter)}), "True True True 4 False");

    MonoObject* destroyed = DestroyedMeshWrapper();
    EXPECT_EQ(CallText("MeshFilterProbes", "SetDestroyed", {Wrapper(filter), destroyed}), "True True");
    // The destroyed mesh's instance ID is what the filter keeps.
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), GetInstanceIDFromScriptingWrapper(destroyed));
}

} // namespace
