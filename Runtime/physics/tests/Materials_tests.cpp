/*
 * Checks how PhysicMaterial values reach the kit's NxMaterial objects and how those outlive a
 * rebuild of the physics scene. The fixture makes materials and keeps them in one list, so they
 * can be destroyed after the scene fixture has been torn down. Each test sets values through the
 * asset or the manager and reads them back from the kit, which shows that the two sides agree. The
 * last two tests empty or release the scene, then compare material indices, gravity, layer flags
 * and the contact report in the new one.
 */
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <limits>

class PhysicMaterialTest : public PhysicsScene
{
protected:
    // The fixture owns the result: the pointer goes into m_Materials and is freed in TearDown, so
    // a test must not destroy it itself.
    PhysicMaterial& MakeMaterial(const char* name)
    {
        PhysicMaterial* material = ProduceObject<PhysicMaterial>();
        material->Reset();
        material->SetName(name);
        material->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Materials.push_back(material);
        return *material;
    }
    void TearDown() override
    {
        // The default is cleared first, so the manager does not go on referring to a material that
        // the loop below destroys. The materials go last, once the base fixture has finished its
        // own teardown.
        Manager().SetDefaultMaterial(PPtr<PhysicMaterial>());
        PhysicsScene::TearDown();
        for (PhysicMaterial* material : m_Materials)
            DestroyObjectAndFree(material);
    }
    // Looks the material up in the current scene and dereferences the result unchecked, so a scene
    // and a material at that index must exist.
    NxMaterial& KitMaterial(int index) { return *GetPhysicsScene()->getMaterialFromIndex(static_cast<NxU16>(index)); }

    // Holds materials to be freed once each. A test adds the copies it gets from elsewhere, and a
    // pointer listed twice would be freed twice.
    std::vector<PhysicMaterial*> m_Materials;
};

TEST_F(PhysicMaterialTest, CombineModesMapBetweenTheScriptsAndTheKitsOrder)
{
    // Script: average, multiply, minimum, maximum; kit: average, minimum, multiply, maximum.
    const struct
    {
        // The two orders differ in the middle: multiply is 1 in the script and 2 in the kit,
        // minimum the reverse. A plain cast would pass for 0 and 3 and swap 1 and 2. Numbers
        // outside 0 to 3 become average and read back as 0, not as the number given.
        int script;
        NxCombineMode kit;
        int readBack;
    } cases[] = {{0, NX_CM_AVERAGE, 0}, {1, NX_CM_MULTIPLY, 1}, {2, NX_CM_MIN, 2}, {3, NX_CM_MAX, 3},
                 {7, NX_CM_AVERAGE, 0}, {-1, NX_CM_AVERAGE, 0}};
    PhysicMaterial& material = MakeMaterial("combine");
    // One material goes through all rows, so each row starts from the mode before it. The row for
    // 7 comes after maximum, which shows that average is really set there and not just left over.
    for (const auto& c : cases)
    {
        material.SetFrictionCombine(c.script);
        material.SetBounceCombine(c.script);
        EXPECT_EQ(material.GetKitMaterial()->getFrictionCombineMode(), c.kit) << c.script;
        EXPECT_EQ(material.GetKitMaterial()->getRestitutionCombineMode(), c.kit) << c.script;
        EXPECT_EQ(material.GetFrictionCombine(), c.readBack) << c.script;
        EXPECT_EQ(material.GetBounceCombine(), c.readBack) << c.script;
    }
}

TEST_F(PhysicMaterialTest, OutOfRangeValuesAreReportedAndBroughtIn)
{
    // The capture has to exist before the setters run, since the reports are made while they run.
    testsupport::LogCapture log;
    PhysicMaterial& material = MakeMaterial("rough");
    // Friction is raised to zero and the report names the material, the property and the value
    // refused. Bounciness is held between 0 and 1 at both ends: 1.5 becomes 1 and -0.5 becomes 0.
    material.SetDynamicFriction(-1.0f);
    EXPECT_EQ(material.GetDynamicFriction(), 0.0f);
    EXPECT_TRUE(log.Contains("Physics material rough cannot have dynamicFriction = -1.000000"));
    material.SetBounciness(1.5f);
    EXPECT_EQ(material.GetBounciness(), 1.0f);
    EXPECT_EQ(material.GetKitMaterial()->getRestitution(), 1.0f);
    material.SetBounciness(-0.5f);
    EXPECT_EQ(material.GetBounciness(), 0.0f);
    EXPECT_TRUE(log.Contains("cannot have bounciness"));

    // A second friction direction shorter than 0.1 switches anisotropy off;
    // a longer one is made a unit vector.
    material.SetFrictionDirection2(Vector3f(0, 0.05f, 0));
    EXPECT_EQ(material.GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC, 0u);
    material.SetFrictionDirection2(Vector3f(0, 2, 0));
    EXPECT_NE(material.GetKitMaterial()->getFlags() & NX_MF_ANISOTROPIC, 0u);
    EXPECT_EQ(material.GetKitMaterial()->getDirOfAnisotropy().y, 1.0f);
    // Only the kit gets the unit vector: (0, 2, 0) is passed on as (0, 1, 0), while the getter
    // still returns the length that was set.
    EXPECT_EQ(material.GetFrictionDirection2(), Vector3f(0, 2, 0));
}

TEST_F(PhysicMaterialTest, TheDefaultMaterialFollowsEverySetterOfItsAsset)
{
    // This reference is kept through every change below, so the test also requires that material 0
    // is edited in place and not replaced by another object.
    NxMaterial& kitDefault = KitMaterial(0);
    EXPECT_FLOAT_EQ(kitDefault.getDynamicFriction(), 0.6f) << "the built-in default";
    PhysicMaterial& ice = MakeMaterial("ice");
    ice.SetDynamicFriction(0.05f);
    Manager().SetDefaultMaterial(PPtr<PhysicMaterial>(&ice));
    EXPECT_FLOAT_EQ(kitDefault.getDynamicFriction(), 0.05f);
    // The frictions too, at once and not at the next load.
    ice.SetDynamicFriction(0.02f);
    ice.SetStaticFriction(0.03f);
    ice.SetBounciness(0.25f);
    EXPECT_FLOAT_EQ(kitDefault.getDynamicFriction(), 0.02f);
    EXPECT_FLOAT_EQ(kitDefault.getStaticFriction(), 0.03f);
    EXPECT_FLOAT_EQ(kitDefault.getRestitution(), 0.25f);
    // Another asset's changes leave it alone; no default is the built-in one again.
    PhysicMaterial& other = MakeMaterial("other");
    other.SetDynamicFriction(0.9f);
    EXPECT_FLOAT_EQ(kitDefault.getDynamicFriction(), 0.02f);
    // An empty pointer must bring back the built-in 0.6, not leave the 0.02 last taken from the
    // ice material.
    Manager().SetDefaultMaterial(PPtr<PhysicMaterial>());
    EXPECT_FLOAT_EQ(kitDefault.getDynamicFriction(), 0.6f);

    // A collider without a material uses material 0.
    BoxCollider& box = MakeBox("box", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    EXPECT_EQ(box.GetShape()->getMaterial(), 0);
}

TEST_F(PhysicMaterialTest, AnInstantiatedMaterialIsACopyOwnedByItsCollider)
{
    PhysicMaterial& shared = MakeMaterial("rubber");
    shared.SetBounciness(0.8f);
    shared.SetFrictionCombine(3);
    BoxCollider& box = MakeBox("box", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    PhysicMaterial* copy = PhysicMaterial::GetInstantiatedMaterial(&shared, box);
    ASSERT_NE(copy, nullptr);
    // Added after the null check, so that TearDown frees the copy. The second request below
    // returns the same pointer and is therefore not added again.
    m_Materials.push_back(copy);
    EXPECT_NE(copy, &shared);
    EXPECT_STREQ(copy->GetName(), "rubber (Instance)");
    EXPECT_FLOAT_EQ(copy->GetBounciness(), 0.8f);
    EXPECT_EQ(copy->GetFrictionCombine(), 3);
    // A separate index means a separate kit material, so changing the copy cannot change the
    // shared one.
    EXPECT_NE(copy->GetMaterialIndex(), shared.GetMaterialIndex());
    EXPECT_EQ(copy->GetOwnerInstanceID(), box.GetInstanceID());
    // Asked again for the same collider, the copy is handed back.
    EXPECT_EQ(PhysicMaterial::GetInstantiatedMaterial(copy, box), copy);
    // Without a source material there is still an instance, named after the default one.
    PhysicMaterial* fresh = PhysicMaterial::GetInstantiatedMaterial(nullptr, box);
    m_Materials.push_back(fresh);
    EXPECT_STREQ(fresh->GetName(), "Default (Instance)");
}

TEST_F(PhysicMaterialTest, AnEmptyMainSceneIsMadeAnewWithTheMaterialsAndSettings)
{
    PhysicMaterial& rough = MakeMaterial("rough");
    rough.SetDynamicFriction(0.8f);
    Manager().SetGravity(Vector3f(0, -5, 0));
    // Ignoring a pair of layers is the kit's collision flag turned off, so true here is read back
    // as false below.
    Manager().IgnoreLayerCollision(8, 9, true);

    // Anything in the scene keeps it.
    BoxCollider& box = MakeBox("keeper", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    NxScene* before = GetPhysicsScene();
    Manager().RecreateScene();
    EXPECT_EQ(GetPhysicsScene(), before);
    // The box has to go first: the call above left the scene alone because of it, and only an
    // empty scene is replaced.
    Destroy(box.GetGameObject());

    Manager().RecreateScene();
    NxScene* after = GetPhysicsScene();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(rough.GetKitMaterial(), nullptr);
    // The index held by the asset must lead to the asset's own kit material in the new scene, or
    // shapes that refer to it by index would get another surface.
    EXPECT_EQ(after->getMaterialFromIndex(static_cast<NxU16>(rough.GetMaterialIndex())), rough.GetKitMaterial());
    EXPECT_FLOAT_EQ(rough.GetKitMaterial()->getDynamicFriction(), 0.8f);
    NxVec3 gravity;
    after->getGravity(gravity);
    EXPECT_EQ(gravity.y, -5.0f);
    EXPECT_FALSE(after->getGroupCollisionFlag(8, 9));
    // The pair 8 and 8 was never ignored, so it shows that the flags were carried over one by one
    // and not all switched off.
    EXPECT_TRUE(after->getGroupCollisionFlag(8, 8));
    // The manager's reports came back: the new scene tells them.
    EXPECT_NE(after->getUserContactReport(), nullptr);

    // A body made afterwards falls by the gravity kept.
    BoxCollider& faller = MakeBox("faller", Vector3f(0, 10, 0), Vector3f(1, 1, 1), true);
    Step(10);
    // Ten steps make 0.2 seconds, so the speed should be -5 * 0.2 = -1. Under the usual -9.81 it
    // would be about -1.96.
    EXPECT_NEAR(faller.GetRigidbody()->GetVelocity().y, -5.0f * 0.2f, 1e-4f);
}

TEST_F(PhysicMaterialTest, AReleasedSceneIsMadeAnewByTheNext3DObjectNotByQueriesStepsOrSettings)
{
    // Nothing is in the scene yet, so this call releases it, and both lookups then give null
    // without making a new one.
    Manager().RecreateScene();
    ASSERT_EQ(FindPhysicsScene(), nullptr);
    ASSERT_EQ(FindInactivePhysicsScene(), nullptr);

    // Without a scene: settings are kept by the manager and the material,
    // queries find nothing and steps do nothing, and none makes a scene.
    PhysicMaterial& rough = MakeMaterial("rough");
    rough.SetDynamicFriction(0.8f);
    Manager().SetGravity(Vector3f(0, -5, 0));
    Manager().IgnoreLayerCollision(8, 9, true);
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(8, 9));
    // The material has no kit counterpart yet, so the friction of 0.8 can only be held by the
    // asset itself.
    EXPECT_EQ(rough.GetKitMaterial(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(Manager().Raycast(Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), 100.0f, hit, -1));
    EXPECT_FALSE(Manager().CheckSphere(Vector3f(0, 0, 0), 1.0f, -1));
    EXPECT_TRUE(Manager().OverlapSphere(Vector3f(0, 0, 0), 1.0f, -1).empty());
    Step(2);
    EXPECT_EQ(FindPhysicsScene(), nullptr);

    // The first body makes both scenes and finds every setting in them.
    BoxCollider& faller = MakeBox("faller", Vector3f(0, 10, 0), Vector3f(1, 1, 1), true);
    NxScene* scene = FindPhysicsScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(FindInactivePhysicsScene(), nullptr);
    // The material was made before the scene, so making the scene must also give existing assets
    // their kit materials.
    ASSERT_NE(rough.GetKitMaterial(), nullptr);
    EXPECT_EQ(scene->getMaterialFromIndex(static_cast<NxU16>(rough.GetMaterialIndex())), rough.GetKitMaterial());
    EXPECT_FLOAT_EQ(rough.GetKitMaterial()->getDynamicFriction(), 0.8f);
    EXPECT_FALSE(scene->getGroupCollisionFlag(8, 9));
    EXPECT_TRUE(scene->getGroupCollisionFlag(8, 8));
    EXPECT_NE(scene->getUserContactReport(), nullptr);
    Step(10);
    EXPECT_NEAR(faller.GetRigidbody()->GetVelocity().y, -5.0f * 0.2f, 1e-4f);
    // The ray finds the body that has just been made, so queries work again once there is a scene.
    // The box has fallen only a little from 10, well below the start at 20.
    EXPECT_TRUE(Manager().Raycast(Ray(Vector3f(0, 20, 0), Vector3f(0, -1, 0)), 100.0f, hit, -1));
    // The manager keeps these settings even without a scene, so they are put back by hand.
    Manager().SetGravity(Vector3f(0, -9.81f, 0));
    Manager().IgnoreLayerCollision(8, 9, false);
}
