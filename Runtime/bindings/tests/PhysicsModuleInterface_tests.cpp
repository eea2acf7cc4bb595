// The physics module interface as code without a physics dependency sees
// it: each operation reaches the physics code it names, checks the class of
// what it is handed, and is gone once the module is removed.
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/bindings/physics/PhysicsPlayerModule.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/contacts/ContactRecord.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/meshes/MemoryStream.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Fixture that puts the module on top of a running physics scene. The install comes after the
// scene's SetUp and the removal before its TearDown, so the interface never outlives the scene it
// talks to.
class PhysicsModuleInterface : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        InstallPhysicsPlayerModule();
        // A fatal failure in SetUp makes the test framework skip the test body, so Physics() can
        // dereference the pointer without a check of its own.
        ASSERT_NE(GetIPhysics(), nullptr);
    }
    void TearDown() override
    {
        RemovePhysicsPlayerModule();
        // The pointer has to be null again after removal, which is how code without a physics
        // dependency learns that the module is gone.
        EXPECT_EQ(GetIPhysics(), nullptr);
        PhysicsScene::TearDown();
        // These are freed after the scene's TearDown, so the scene's own objects get to go first.
        for (Object* object : m_Owned)
            DestroyObjectAndFree(object);
    }
    IPhysics& Physics() { return *GetIPhysics(); }
    // Objects a test produces by itself, attached to no game object. A test that calls
    // ProduceObject must add the result here, or nothing in the fixture frees it.
    std::vector<Object*> m_Owned;
};

void ExpectNear(const Vector3f& got, const Vector3f& expected)
{
    // The tolerance is absolute, which suits the small values used here; coordinates in the
    // thousands would need a wider one.
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

// The largest absolute vertex coordinate of a kit convex mesh.
float HullExtent(const NxConvexMesh& mesh)
{
    // A mesh without vertices yields 0. A cube of side 1 centred on the origin yields 0.5, and the
    // same cube scaled by 4 yields 2.
    float extent = 0.0f;
    for (NxU32 i = 0; i < mesh.getNbVertices(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            extent = std::max(extent, std::abs((&mesh.getVertices()[i].x)[axis]));
    return extent;
}

TEST_F(PhysicsModuleInterface, BodyStateGoesThroughTheSettersAndIsReadFromTheActor)
{
    struct Case
    {
        const char* name;
        bool kinematic;
    };
    for (const Case& c : {Case{"dynamic", false}, Case{"kinematic", true}})
    {
        SCOPED_TRACE(c.name);
        BoxCollider& box = MakeBox(c.name, Vector3f(0, 5, 0), Vector3f(1, 1, 1), true);
        Rigidbody& body = *box.GetGameObject().QueryComponent<Rigidbody>();
        // Set before the state is written, so that SetRigidbodyState meets the body already in the
        // mode under test.
        body.SetIsKinematic(c.kinematic);
        RigidbodyStateRecord state;
        state.position = Vector3f(1.0f, 2.0f, 3.0f);
        state.rotation = AxisDegrees(Vector3f(0, 1, 0), 30.0f);
        state.velocity = Vector3f(4.0f, 0.0f, -1.0f);
        state.angularVelocity = Vector3f(0.0f, 0.5f, 0.0f);
        Physics().SetRigidbodyState(body, state);

        // The kit's actor holds what was set, before any step.
        const NxActor& actor = *body.GetActor();
        // The kit has its own vector type, hence the copy by component. Asking the actor directly
        // shows that the setter reached it, which a read through the interface alone would not
        // prove.
        ExpectNear(Vector3f(actor.getGlobalPosition().x, actor.getGlobalPosition().y, actor.getGlobalPosition().z),
                   state.position);
        RigidbodyStateRecord read;
        Physics().GetRigidbodyState(body, read);
        ExpectNear(read.position, state.position);
        // A quaternion and its negation describe the same rotation, so the sign is dropped: for
        // unit quaternions an absolute dot product of 1 means equal rotations.
        EXPECT_NEAR(std::abs(Dot(read.rotation, state.rotation)), 1.0f, 1e-5f);
        // Velocities are compared for the dynamic body alone; for the kinematic one the test makes
        // no claim about them.
        if (!c.kinematic)
        {
            ExpectNear(read.velocity, state.velocity);
            ExpectNear(read.angularVelocity, state.angularVelocity);
            ExpectNear(Physics().GetRigidbodyVelocity(body), state.velocity);
        }
    }

    // Another class is left alone, and the record with it.
    BoxCollider& still = MakeBox("still", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    // The position is a marker value. If the getter wrote anything for a collider, the sevens
    // would be replaced.
    RigidbodyStateRecord untouched;
    untouched.position = Vector3f(7, 7, 7);
    Physics().GetRigidbodyState(still, untouched);
    EXPECT_EQ(untouched.position, Vector3f(7, 7, 7));
    // The record still holds (7, 7, 7), so a setter that ignored the class would move the box away
    // from the origin, and the next check would notice.
    Physics().SetRigidbodyState(still, untouched);
    EXPECT_EQ(TransformOf(still.GetGameObject()).GetPosition(), Vector3f(0, 0, 0));
    // This call returns by value and has no record to leave alone, so its answer for a wrong class
    // is the zero vector.
    EXPECT_EQ(Physics().GetRigidbodyVelocity(still), Vector3f(0, 0, 0));
}

TEST_F(PhysicsModuleInterface, GravityCapsuleHeightMaterialAndMeshReferences)
{
    // Set on the manager and read through the interface. The two nonzero components differ, so
    // swapped axes would show.
    Manager().SetGravity(Vector3f(0.0f, -4.0f, 1.0f));
    EXPECT_EQ(Physics().GetGravity(), Vector3f(0.0f, -4.0f, 1.0f));

    GameObject& pill = MakeObject("pill");
    CapsuleCollider& capsule = Add<CapsuleCollider>(pill);
    Physics().SetCapsuleColliderHeight(capsule, 3.5f);
    // Exact comparison is fine here, as 3.5 has an exact float representation.
    EXPECT_EQ(capsule.GetHeight(), 3.5f);

    PhysicMaterial* material = ProduceObject<PhysicMaterial>();
    m_Owned.push_back(material);
    // An object made by ProduceObject gets its defaults from Reset and is then awakened, in that
    // order, before anything refers to it.
    material->Reset();
    material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    BoxCollider& box = MakeBox("box", Vector3f(3, 0, 0), Vector3f(1, 1, 1), false);
    // Instance ID 0 stands for no reference, so a collider without a material answers 0 and not an
    // error.
    EXPECT_EQ(Physics().GetColliderMaterial(box), 0);
    box.SetMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(Physics().GetColliderMaterial(box), material->GetInstanceID());

    Mesh& cube = MakeUnitCube();
    GameObject& shell = MakeObject("shell", Vector3f(6, 0, 0));
    MeshCollider& meshCollider = Add<MeshCollider>(shell);
    EXPECT_EQ(Physics().GetMeshColliderMesh(meshCollider), 0);
    meshCollider.SetSharedMesh(PPtr<Mesh>(&cube));
    EXPECT_EQ(Physics().GetMeshColliderMesh(meshCollider), cube.GetInstanceID());

    // Handed the wrong class, each answers nothing and changes nothing.
    EXPECT_EQ(Physics().GetColliderMaterial(cube), 0);
    // The box is a collider but not a mesh collider; being a related class is not enough.
    EXPECT_EQ(Physics().GetMeshColliderMesh(box), 0);
    Physics().SetCapsuleColliderHeight(box, 9.0f);
    EXPECT_EQ(box.GetSize(), Vector3f(1, 1, 1));
}

TEST_F(PhysicsModuleInterface, CookedStreamsMakeKitMeshesAndGoBack)
{
    Mesh& cube = MakeUnitCube();
    // The unscaled stream makes the same hull and triangles as cooking directly.
    void* hullStream = Physics().CookMeshToStream(cube, true);
    // Fatal, because the following lines cast the pointer and read through it.
    ASSERT_NE(hullStream, nullptr);
    EXPECT_GT(static_cast<MemoryStream*>(hullStream)->GetSize(), 0u);
    // The flag has to match the one the stream was cooked with: true for a convex hull, false for
    // triangles. The result is a void pointer, so the caller picks the matching kit type.
    auto* hull = static_cast<NxConvexMesh*>(Physics().CreateMeshFromStream(true, hullStream));
    ASSERT_NE(hull, nullptr);
    // A cube has 8 distinct corners, and with side 1 around the origin each coordinate is 0.5 or
    // -0.5.
    EXPECT_EQ(hull->getNbVertices(), 8u);
    EXPECT_NEAR(HullExtent(*hull), 0.5f, 1e-6f);
    // The stream can go as soon as the mesh is made; the hull stays alive until its own release
    // further down.
    Physics().ReleaseStream(hullStream);

    void* triangleStream = Physics().CookMeshToStream(cube, false);
    auto* triangles = static_cast<NxTriangleMesh*>(Physics().CreateMeshFromStream(false, triangleStream));
    ASSERT_NE(triangles, nullptr);
    // Six faces of two triangles each make 12.
    EXPECT_EQ(triangles->getNbTriangles(), 12u);
    // Creation leaves a single reference, the one that ReleaseTriangleMesh gives back below.
    EXPECT_EQ(triangles->getReferenceCount(), 1u);
    Physics().ReleaseStream(triangleStream);
    Physics().ReleaseTriangleMesh(triangles);

    // Under a scale: into the caller's stream, and straight into a kit mesh.
    Matrix4x4f scale = Matrix4x4f::identity;
    scale.SetScale(Vector3f(4.0f, 4.0f, 4.0f));
    // This stream belongs to the test and lives on the stack, so it is not passed to
    // ReleaseStream, unlike those from CookMeshToStream.
    MemoryStream scaledStream;
    ASSERT_TRUE(Physics().CookMesh(cube, true, scale, 2, &scaledStream));
    auto* scaled = static_cast<NxConvexMesh*>(Physics().CreateMeshFromStream(true, &scaledStream));
    ASSERT_NE(scaled, nullptr);
    // 0.5 times the scale of 4 is 2, which shows that the scale was baked into the vertices.
    EXPECT_NEAR(HullExtent(*scaled), 2.0f, 1e-5f);
    auto* direct = static_cast<NxConvexMesh*>(Physics().CookAndCreateMesh(cube, true, scale, 2));
    ASSERT_NE(direct, nullptr);
    EXPECT_NEAR(HullExtent(*direct), 2.0f, 1e-5f);
    Physics().ReleaseConvexMesh(hull);
    Physics().ReleaseConvexMesh(scaled);
    Physics().ReleaseConvexMesh(direct);

    // Not a mesh, no stream, nothing to release: refused quietly.
    BoxCollider& box = MakeBox("box", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    MemoryStream unused;
    EXPECT_FALSE(Physics().CookMesh(box, true, scale, 2, &unused));
    // The refusal must come before anything is written, so the stream is still empty.
    EXPECT_EQ(unused.GetSize(), 0u);
    EXPECT_FALSE(Physics().CookMesh(cube, true, scale, 2, nullptr));
    EXPECT_EQ(Physics().CookAndCreateMesh(box, false, scale, 0), nullptr);
    EXPECT_EQ(Physics().CookMeshToStream(box, false), nullptr);
    EXPECT_EQ(Physics().CreateMeshFromStream(true, nullptr), nullptr);
    // The releases return nothing to check; getting past them with null is the test.
    Physics().ReleaseStream(nullptr);
    Physics().ReleaseTriangleMesh(nullptr);
    Physics().ReleaseConvexMesh(nullptr);
}

TEST_F(PhysicsModuleInterface, WithoutScriptsAContactGivesNoCollisionAndTheAbsentPartsAnswerNull)
{
    ContactRecord record;
    record.side = 1;
    EXPECT_EQ(Physics().ConvertContactToCollision(&record), nullptr);
    EXPECT_EQ(Physics().ConvertContactToCollision(nullptr), nullptr);
    EXPECT_EQ(Physics().CreateHeightField(nullptr), nullptr);
    Physics().ReleaseHeightField(nullptr);
    GameObject& cape = MakeObject("cape");
    const float positions[3] = {1.0f, 2.0f, 3.0f};
    // The test gives the object no cloth, and two of the pointers are null, so the call has
    // nothing to update and must simply return.
    Physics().UpdateSkinnedCloth(cape, positions, nullptr, nullptr, 12);
    EXPECT_EQ(positions[1], 2.0f);
}

} // namespace
