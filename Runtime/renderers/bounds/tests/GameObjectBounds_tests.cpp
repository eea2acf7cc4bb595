// A game object's boxes from its renderer (while switched visible), its
// mesh filter's mesh or its sprite, and an LOD group's reference point and
// size computed from the renderers of its levels: in the group's space,
// over its world scale, a dangling entry changing nothing.

#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/bounds/GameObjectBounds.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <functional>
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

struct BoundsCase
{
    const char* name;
    /// The renderer's visibility switch and enabled flag; no renderer when absent.
    bool hasRenderer, renderable, enabled;
    bool hasFilter, hasSprite;
    bool local;
    AABB localBox;
    bool world;
    AABB worldBox;
};

// The object sits at (5, 0, 0) with scale 2. The renderer draws the quad
// (-1, -2)..(3, 2), the mesh filter holds (0, 0)..(1, 1), the sprite is 4 by
// 2 units around its pivot. A renderer answers only while switched visible,
// whatever its enabled flag; a sprite gives a world box but no local one.
const BoundsCase kBoundsCases[] = {
    {"visible renderer", true, true, true, true, false, true, AABB(Vector3f(1, 0, 0), Vector3f(2, 2, 0)), true,
     AABB(Vector3f(7, 0, 0), Vector3f(4, 4, 0))},
    {"visible renderer, disabled", true, true, false, true, false, true, AABB(Vector3f(1, 0, 0), Vector3f(2, 2, 0)),
     true, AABB(Vector3f(7, 0, 0), Vector3f(4, 4, 0))},
    {"renderer switched off", true, false, true, true, false, true,
     AABB(Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0)), true, AABB(Vector3f(6, 1, 0), Vector3f(1, 1, 0))},
    {"sprite only, switched off", false, false, false, false, true, false, AABB::zero, true,
     AABB(Vector3f(5, 0, 0), Vector3f(4, 2, 0.2f))},
    {"nothing", false, false, false, false, false, false, AABB::zero, false, AABB::zero},
};

TEST(GameObjectBounds, TheVisibleRendererElseTheMeshFilterElseTheSpriteElseNothing)
{
    OwnedMesh drawn(MakeQuadMesh(-1, -2, 3, 2));
    OwnedMesh filtered(MakeQuadMesh(0, 0, 1, 1));
    std::unique_ptr<Sprite, std::function<void(Sprite*)>> sprite(ProduceObject<Sprite>(),
                                                                 [](Sprite* s) { DestroyObjectAndFree(s); });
    // 400 by 200 pixels at 100 a unit, pivot in the middle.
    sprite->Initialize(nullptr, Rectf(0, 0, 400, 200), Vector2f(0.5f, 0.5f), 100.0f, 0, kSpriteMeshTypeFullRect,
                       Vector4f(0, 0, 0, 0));
    for (const BoundsCase& row : kBoundsCases)
    {
        SCOPED_TRACE(row.name);
        std::vector<int> classes;
        if (row.hasFilter)
            classes.push_back(ClassID(MeshFilter));
        if (row.hasRenderer)
            classes.push_back(ClassID(MeshRenderer));
        if (row.hasSprite)
            classes.push_back(ClassID(SpriteRenderer));
        TestObject object(std::initializer_list<int>{});
        for (int classID : classes)
            object.Add(classID);
        Transform& transform = *object.gameObject->GetTransformPtr();
        transform.SetLocalPosition(Vector3f(5, 0, 0));
        transform.SetLocalScale(Vector3f(2, 2, 2));
        if (row.hasFilter)
            object.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(filtered.get()));
        if (row.hasRenderer)
        {
            MeshRenderer& renderer = *object.Get<MeshRenderer>();
            renderer.SetSharedMesh(PPtr<Mesh>(drawn.get()));
            renderer.SetEnabled(row.enabled);
            renderer.SetRenderable(row.renderable);
        }
        if (row.hasSprite)
        {
            SpriteRenderer& renderer = *object.Get<SpriteRenderer>();
            renderer.SetSprite(PPtr<Sprite>(sprite.get()));
            renderer.SetRenderable(false);
        }
        GameObject& gameObject = *object.gameObject;
        AABB box(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
        EXPECT_EQ(CalculateGameObjectLocalAABB(gameObject, box), row.local);
        EXPECT_EQ(box, row.localBox);
        box = AABB(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
        EXPECT_EQ(CalculateGameObjectWorldAABB(gameObject, box), row.world);
        EXPECT_EQ(box, row.worldBox);
        box = AABB(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
        EXPECT_EQ(CalculateGameObjectWorldAABBOrZero(box, gameObject), row.world);
        EXPECT_EQ(box, row.worldBox);
        // The LOD groups' seam answers with the local form.
        EXPECT_EQ(CalculateLocalAABB(gameObject, box), row.local);
    }
}

TEST(GameObjectBounds, AGroupScaledByTwoOverFourWorldUnitsHasSizeOne)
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
