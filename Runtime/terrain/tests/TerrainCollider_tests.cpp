// The terrain collider in the physics test world: scene rays against the
// generator's Python surface (with the hit's texture coordinate), a default material of kit index 1 (which a
// hole material would have swallowed), heights changed under it, the data
// going before it, and the trees' capsules.

#include "Runtime/bindings/physics/PhysicsPlayerModule.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/queries/RaycastTexCoord.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/terrain/collider/TerrainCollider.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Plays rays, a dropped box and height edits against a terrain collider in a live physics scene.
// MakeData turns an oracle scene into a terrain asset, MakeTerrain hangs that asset on a game
// object with a collider, and Down probes the result from above. The tests then compare hits with
// the oracle's heights, the heightmap's own interpolation or sizes worked out by hand. Assets are
// shared through m_Data, which keeps them alive until the scene's own teardown has run.
class TerrainColliderWorld : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        InstallPhysicsPlayerModule();
    }
    // The reverse of SetUp: the scene goes first, then the assets its colliders were given, and
    // the player module last.
    void TearDown() override
    {
        PhysicsScene::TearDown();
        for (TerrainData* data : m_Data)
            DestroyObjectAndFree(data);
        RemovePhysicsPlayerModule();
    }

    // Samples sit on cell corners, so a side of n samples spans n - 1 cells: 33 samples at scale 1
    // make a terrain 32 wide. The resolution is set before the heights, which are written as one
    // full width by height block. The asset stays owned by m_Data; callers only borrow it.
    TerrainData& MakeData(const terraintest::OracleScene& scene)
    {
        TerrainData* data = ProduceObject<TerrainData>();
        m_Data.push_back(data);
        Heightmap& heightmap = data->GetHeightmap();
        // A loaded asset has its field from the start: the changes below
        // reach it when the collider asks for it.
        EXPECT_NE(heightmap.GetHeightField(), nullptr);
        heightmap.SetResolution(scene.width);
        heightmap.SetSize(Vector3f(scene.scale.x * float(scene.width - 1), scene.scale.y,
                                   scene.scale.z * float(scene.height - 1)));
        const std::vector<float> in = scene.Normalized();
        heightmap.SetHeights(0, 0, scene.width, scene.height, in.data(), false);
        return *data;
    }

    // Registering the game object as a user is what lets the asset reach this collider later, when
    // it is destroyed.
    TerrainCollider& MakeTerrain(TerrainData& data, const Vector3f& position)
    {
        GameObject& terrain = MakeObject("terrain", position);
        auto& collider = Add<TerrainCollider>(terrain);
        collider.SetTerrainData(&data);
        data.AddUser(&terrain);
        return collider;
    }

    // Covers y from 500 down to -500 on every layer, the mask -1 having all bits set. Read the hit
    // only when this returns true.
    bool Down(float x, float z, RaycastHit& hit)
    {
        return Manager().Raycast(Ray(Vector3f(x, 500.0f, z), Vector3f(0.0f, -1.0f, 0.0f)), 1000.0f, hit, -1);
    }

    // Assets still to be destroyed by TearDown. A test that destroys one itself must take it out
    // first, or it would be destroyed twice.
    std::vector<TerrainData*> m_Data;
};

TEST_F(TerrainColliderWorld, SceneRaysHitTheSurfacePythonInterpolates)
{
    const terraintest::OracleScene scene = terraintest::LoadOracleScene("hills");
    TerrainData& data = MakeData(scene);
    const Vector3f position(-40.0f, 2.0f, 15.0f);
    TerrainCollider& collider = MakeTerrain(data, position);
    ASSERT_NE(collider.GetShape(), nullptr);
    const Vector3f size = data.GetHeightmap().GetSize();
    EXPECT_FLOAT_EQ(collider.GetInverseSize().x, 1.0f / size.x);
    int wrong = 0;
    for (const terraintest::OracleQuery& q : scene.queries)
    {
        RaycastHit hit;
        // A query's nx and nz are fractions of the terrain's size, so they are scaled and then
        // moved by the terrain's position to give world coordinates.
        const float x = position.x + q.nx * size.x, z = position.z + q.nz * size.z;
        ASSERT_TRUE(Down(x, z, hit)) << q.nx << ", " << q.nz;
        EXPECT_EQ(hit.collider, &collider);
        // The tolerance grows with the terrain's full height. The count rises on each miss but
        // only the first five are printed: eight misses give five messages and a count of 8.
        if (std::fabs(hit.point.y - (position.y + q.height)) > 1e-4 * scene.scale.y && wrong++ < 5)
            ADD_FAILURE() << "at (" << q.nx << ", " << q.nz << "): " << hit.point.y << " expected "
                          << position.y + q.height;
        EXPECT_GT(hit.normal.y, 0.0f);
        // The texture coordinate must come back as the same fractions the ray was aimed with.
        const Vector2f uv = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 0);
        EXPECT_NEAR(uv.x, q.nx, 1e-5);
        EXPECT_NEAR(uv.y, q.nz, 1e-5);
    }
    EXPECT_EQ(wrong, 0);
    RaycastHit corner;
    // A hair inside the edge, so that the ray does not fall on the border itself.
    ASSERT_TRUE(Down(position.x + size.x - 1e-3f, position.z + size.z - 1e-3f, corner));
    const Vector2f far = CalculateRaycastTexCoord(corner.collider, corner.uv, corner.point, corner.faceID, 0);
    EXPECT_NEAR(far.x, 1.0f, 1e-4);
    EXPECT_NEAR(far.y, 1.0f, 1e-4) << "the far corner, whatever the height";
}

TEST_F(TerrainColliderWorld, AMaterialOfKitIndexOneStillCollides)
{
    const terraintest::OracleScene scene = terraintest::LoadOracleScene("small");
    TerrainData& data = MakeData(scene);
    // Kit index 1 (the first a project makes) or 129: its low seven bits, which
    // the samples carry, are a hole material of 1.
    std::vector<PhysicMaterial*> materials;
    PhysicMaterial* material = nullptr;
    // The limit makes a run that never meets a matching index end in the assertion below instead
    // of looping on.
    while (material == nullptr && materials.size() < 200)
    {
        materials.push_back(ProduceObject<PhysicMaterial>());
        materials.back()->Reset();
        materials.back()->AwakeAfterLoad(kDefaultAwakeFromLoad);
        if ((materials.back()->GetMaterialIndex() & 0x7F) == 1)
            material = materials.back();
    }
    ASSERT_NE(material, nullptr);
    data.GetHeightmap().SetDefaultPhysicMaterial(material);
    TerrainCollider& collider = MakeTerrain(data, Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_NE(collider.GetShape(), nullptr);
    RaycastHit hit;
    EXPECT_TRUE(Down(40.0f, 60.0f, hit));
    EXPECT_EQ(hit.collider, &collider);
    // Both fractions are 0.3125. The terrain stands at the origin, so its local height is also the
    // world height.
    EXPECT_NEAR(hit.point.y, data.GetHeightmap().GetInterpolatedHeight(40.0f / 128.0f, 60.0f / 192.0f), 1e-3);

    // A box dropped there comes to rest on the ground, not through it.
    BoxCollider& box = MakeBox("box", Vector3f(40.0f, 30.0f, 60.0f), Vector3f(1.0f, 1.0f, 1.0f), true);
    Step(200);
    // A unit box lying on level ground has its centre 0.5 above it. The bound sits a whole unit
    // lower, leaving room for a slope yet failing a box that fell through.
    EXPECT_GT(TransformOf(box.GetGameObject()).GetPosition().y, hit.point.y - 0.5f);
    Destroy(box.GetGameObject());
    Destroy(collider.GetGameObject());
    for (PhysicMaterial* made : materials)
        DestroyObjectAndFree(made);
}

TEST_F(TerrainColliderWorld, ChangedHeightsReachTheShapeAndTheDataGoingDropsIt)
{
    const terraintest::OracleScene scene = terraintest::LoadOracleScene("small");
    TerrainData& data = MakeData(scene);
    TerrainCollider& collider = MakeTerrain(data, Vector3f(0.0f, 0.0f, 0.0f));
    RaycastHit hit;
    // A hit before the edit proves the shape already exists, so the next ray tests an update and
    // not a first build.
    ASSERT_TRUE(Down(65.0f, 97.0f, hit));
    // A plateau at the full height over the middle.
    std::vector<float> top(10 * 10, 1.0f);
    data.GetHeightmap().SetHeights(28, 28, 10, 10, top.data(), false);
    ASSERT_TRUE(Down(65.0f, 97.0f, hit));
    EXPECT_NEAR(hit.point.y, scene.scale.y, 1e-3);
    EXPECT_NE(collider.GetShape(), nullptr);

    // The data goes: its user's collider lets go of the shape before the field does.
    m_Data.erase(std::find(m_Data.begin(), m_Data.end(), &data));
    DestroyObjectAndFree(&data);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(Down(65.0f, 97.0f, hit));
}

TEST_F(TerrainColliderWorld, TreesWithCapsulesStandAsUprightCapsules)
{
    const terraintest::OracleScene scene = terraintest::LoadOracleScene("small");
    TerrainData& data = MakeData(scene);
    // Kept 100 below the terrain, so that the prefab's own capsule is out of the way of the
    // sideways rays.
    GameObject& prefab = MakeObject("tree prefab", Vector3f(0.0f, -100.0f, 0.0f));
    auto& capsule = Add<CapsuleCollider>(prefab);
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4.0f);
    capsule.SetCenter(Vector3f(0.0f, 2.0f, 0.0f));
    TreeStore& trees = data.GetTreeStore();
    trees.GetPrototypes().resize(2);
    trees.GetPrototypes()[0].prefab = &prefab;
    TreeInstance tree;
    // Tree positions are fractions of the terrain's size: on 128 by 192 this one stands at x 64, z
    // 48.
    tree.position = Vector3f(0.5f, 0.0f, 0.25f);
    tree.widthScale = 2.0f;
    tree.heightScale = 1.5f;
    tree.index = 0;
    ASSERT_TRUE(trees.AddTree(tree));
    tree.index = 1; // a kind without a prefab: no capsule
    ASSERT_TRUE(trees.AddTree(tree));
    const Vector3f position(5.0f, 1.0f, -3.0f);
    TerrainCollider& collider = MakeTerrain(data, position);
    ASSERT_EQ(collider.GetTreeShapes().size(), 1u);

    // Radius 2 x 0.5 = 1, centred 1.5 x 2 = 3 above the tree's foot.
    const float footY = trees.GetInstances()[0].position.y * scene.scale.y;
    // The height is read back from the stored instance, not taken from the 0 passed in. The foot's
    // x is 5 + 64 = 69 and its z is -3 + 48 = 45.
    const Vector3f foot = position + Vector3f(0.5f * 128.0f, footY, 0.25f * 192.0f);
    RaycastHit hit;
    // Aimed at the capsule's centre height, where its side is one radius from the axis: starting
    // at x 59, the ray meets it at x 68.
    ASSERT_TRUE(Manager().Raycast(Ray(foot + Vector3f(-10.0f, 3.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), 20.0f, hit, -1));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_NEAR(hit.point.x, foot.x - 1.0f, 1e-3);

    collider.Cleanup();
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    // The same ray now runs its full 20 without a hit, so the earlier one met the tree and not the
    // ground.
    EXPECT_FALSE(Manager().Raycast(Ray(foot + Vector3f(-10.0f, 3.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), 20.0f, hit, -1));
}

TEST_F(TerrainColliderWorld, ABoxRestingOnTheGroundRisesWithABumpRaisedUnderIt)
{
    terraintest::OracleScene flat;
    flat.width = flat.height = 33;
    flat.levels = 1;
    flat.scale = Vector3f(1.0f, 10.0f, 1.0f);
    flat.values.assign(33 * 33, 3277); // a tenth of the height: y 1
    TerrainData& data = MakeData(flat);
    MakeTerrain(data, Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider& box = MakeBox("box", Vector3f(4.5f, 3.0f, 4.5f), Vector3f(1.0f, 1.0f, 1.0f), true);
    Step(250);
    const float resting = TransformOf(box.GetGameObject()).GetPosition().y;
    EXPECT_NEAR(resting, 1.5f, 0.05f);
    // The cells under the box rise by 0.2: a sleeping box must wake and rise with them.
    std::vector<float> bump(6 * 6, 3932.0f / 32766.0f);
    // Samples 2 to 7 each way enclose the box's footprint, which runs from 4 to 5, so the ground
    // stays level beneath it.
    data.GetHeightmap().SetHeights(2, 2, 6, 6, bump.data(), false);
    Step(100);
    // The raise is 3932 - 3277 = 655 steps, about 0.2 of the height 10. The tolerance of 0.05 is
    // smaller than that, so a box left asleep at 1.5 fails.
    EXPECT_NEAR(TransformOf(box.GetGameObject()).GetPosition().y, 1.5f + 655.0f * 10.0f / 32766.0f, 0.05f);
}
