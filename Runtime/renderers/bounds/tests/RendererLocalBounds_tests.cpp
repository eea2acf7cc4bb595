// A game object's local bounds from its renderer or its mesh filter, and an
// LOD group's reference point and size computed from the renderers of its
// levels: in the group's space, over its world scale, a dangling entry
// changing nothing.

#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/bounds/RendererLocalBounds.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using componenttest::MakeQuadMesh;
using componenttest::TestObject;

namespace
{
struct DestroyMesh
{
    void operator()(Mesh* mesh) const { DestroyObjectAndFree(mesh); }
};
using OwnedMesh = std::unique_ptr<Mesh, DestroyMesh>;

struct QuadObject
{
    explicit QuadObject(Mesh* mesh) : object({ClassID(MeshFilter), ClassID(MeshRenderer)})
    {
        object.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        object.Get<MeshRenderer>()->SetSharedMesh(PPtr<Mesh>(mesh));
    }
    LODRenderer Entry() const
    {
        return LODRenderer{PPtr<LODRendererClassName>::FromInstanceID(object.Get<MeshRenderer>()->GetInstanceID())};
    }
    TestObject object;
};
} // namespace

TEST(RendererLocalBounds, TheEnabledRendererAnswersElseTheMeshFilterElseNothing)
{
    OwnedMesh mesh(MakeQuadMesh(-1, -2, 3, 2));
    QuadObject quad(mesh.get());
    AABB bounds;
    ASSERT_TRUE(CalculateLocalAABB(*quad.object.gameObject, bounds));
    EXPECT_EQ(bounds.GetCenter(), Vector3f(1, 0, 0));
    EXPECT_EQ(bounds.GetExtent(), Vector3f(2, 2, 0));

    quad.object.Get<MeshRenderer>()->SetEnabled(false);
    ASSERT_TRUE(CalculateLocalAABB(*quad.object.gameObject, bounds));
    EXPECT_EQ(bounds, mesh->GetBounds());

    TestObject bare({});
    bounds = AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    EXPECT_FALSE(CalculateLocalAABB(*bare.gameObject, bounds));
    EXPECT_EQ(bounds, AABB::zero);
}

TEST(RendererLocalBounds, AGroupScaledByTwoOverFourWorldUnitsHasSizeOne)
{
    // Two quads of one unit each, 3 units apart: 4 units along x in world space.
    OwnedMesh mesh(MakeQuadMesh(-0.5f, -0.5f, 0.5f, 0.5f));
    QuadObject left(mesh.get()), right(mesh.get());
    TestObject holder({ClassID(LODGroup)});
    holder.gameObject->GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    left.object.gameObject->GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, 0));
    right.object.gameObject->GetTransformPtr()->SetLocalPosition(Vector3f(3, 0, 0));
    LODGroup& group = *holder.Get<LODGroup>();
    std::vector<LOD> lods(2);
    lods[0].screenRelativeHeight = 0.5f;
    lods[0].renderers = {left.Entry(), right.Entry()};
    lods[1].screenRelativeHeight = 0.1f;
    lods[1].renderers = {right.Entry()};
    group.SetLODs(lods);
    group.RecalculateBounds();
    // 4 world units are 2 in the group's space, then over the world scale of 2.
    EXPECT_FLOAT_EQ(group.m_Size, 1.0f);
    EXPECT_NEAR(group.m_LocalReferencePoint.x, 0.75f, 1e-6f);
    EXPECT_NEAR(group.m_LocalReferencePoint.y, 0.0f, 1e-6f);

    // An entry naming nothing changes nothing.
    lods[1].renderers.push_back(LODRenderer{PPtr<LODRendererClassName>::FromInstanceID(-99998)});
    group.SetLODs(lods);
    group.m_Size = 7.0f;
    group.RecalculateBounds();
    EXPECT_FLOAT_EQ(group.m_Size, 1.0f);
    EXPECT_NEAR(group.m_LocalReferencePoint.x, 0.75f, 1e-6f);
    group.SetLODs({});
}
