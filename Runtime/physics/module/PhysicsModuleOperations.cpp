/*
 * Puts plain functions in front of the physics classes, so that callers need only Object
 * references and void pointers. The object functions test the runtime class before they
 * static_cast, because the cast itself checks nothing. The mesh and stream functions turn opaque
 * pointers back into their types and forward to the cooking code; the height field ones talk to
 * the kit directly. No state is kept here, so the caller holds what it was given and hands it back
 * to the matching release function.
 */
#include "Runtime/physics/module/PhysicsModuleOperations.h"

#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/cloth/Cloth.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/meshes/MemoryStream.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/meshes/MeshCooking.h"
#include "Runtime/renderers/mesh/Mesh.h"

Vector3f GetWorldGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}

Vector3f GetRigidbodyLinearVelocity(Object& body)
{
    if (!body.IsDerivedFromClassID(ClassID(Rigidbody)))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return static_cast<Rigidbody&>(body).GetVelocity();
}

void SetCapsuleColliderHeightOf(Object& capsule, float height)
{
    if (capsule.IsDerivedFromClassID(ClassID(CapsuleCollider)))
        static_cast<CapsuleCollider&>(capsule).SetHeight(height);
}

void SetRigidbodyStateOf(Object& body, const Vector3f& position, const Quaternionf& rotation,
                         const Vector3f& velocity, const Vector3f& angularVelocity)
{
    if (!body.IsDerivedFromClassID(ClassID(Rigidbody)))
        return;
    Rigidbody& rigidbody = static_cast<Rigidbody&>(body);
    rigidbody.SetPosition(position);
    rigidbody.SetRotation(rotation);
    rigidbody.SetVelocity(velocity);
    rigidbody.SetAngularVelocity(angularVelocity);
}

bool GetRigidbodyStateOf(Object& body, Vector3f& position, Quaternionf& rotation, Vector3f& velocity,
                         Vector3f& angularVelocity)
{
    if (!body.IsDerivedFromClassID(ClassID(Rigidbody)))
        return false;
    const Rigidbody& rigidbody = static_cast<const Rigidbody&>(body);
    position = rigidbody.GetPosition();
    rotation = rigidbody.GetRotation();
    velocity = rigidbody.GetVelocity();
    angularVelocity = rigidbody.GetAngularVelocity();
    return true;
}

int GetColliderMaterialOf(Object& collider)
{
    // Passes for derived classes too, so a MeshCollider is answered here as well.
    if (!collider.IsDerivedFromClassID(ClassID(Collider)))
        return 0;
    return static_cast<Collider&>(collider).GetMaterial().GetInstanceID();
}

void UpdateSkinnedClothOf(Object& skinnedCloth, void* positions, void* normals, void* tangents, int stride)
{
    // A Cloth that is no SkinnedCloth is turned away, although the cast goes only as far as Cloth.
    if (skinnedCloth.IsDerivedFromClassID(ClassID(SkinnedCloth)))
        static_cast<Cloth&>(skinnedCloth).SetUpSkinnedBuffers(positions, normals, tangents, stride);
}

int GetMeshColliderMeshOf(Object& meshCollider)
{
    if (!meshCollider.IsDerivedFromClassID(ClassID(MeshCollider)))
        return 0;
    // Takes the ID from the reference without resolving it, so the mesh need not be loaded.
    return static_cast<MeshCollider&>(meshCollider).GetSharedMesh().GetInstanceID();
}

bool CookMeshOf(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType, void* stream)
{
    if (stream == nullptr || !mesh.IsDerivedFromClassID(ClassID(Mesh)))
        return false;
    // The pointer must have been a MemoryStream pointer before it became void; one to its NxStream
    // base is not interchangeable with it.
    MemoryStream& into = *static_cast<MemoryStream*>(stream);
    // IsGood is asked after the cooking: it is false once the stream has refused a write, for
    // instance because it lies over borrowed data.
    return CookMesh(static_cast<const Mesh&>(mesh), convex, scale, transformType, into) && into.IsGood();
}

void* CookAndCreateMeshOf(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType)
{
    if (!mesh.IsDerivedFromClassID(ClassID(Mesh)))
        return nullptr;
    // The result is a new kit mesh, not the mesh's shared one, and goes back through
    // ReleaseKitMeshOf with the same convex value.
    return CookAndCreateMesh(static_cast<const Mesh&>(mesh), convex, scale, transformType);
}

void* CookMeshToStreamOf(Object& mesh, bool convex)
{
    if (!mesh.IsDerivedFromClassID(ClassID(Mesh)))
        return nullptr;
    return CookMeshToStream(static_cast<const Mesh&>(mesh), convex);
}

void ReleaseStreamOf(void* stream)
{
    ReleaseCookedStream(static_cast<MemoryStream*>(stream));
}

void* CreateKitMeshFromStream(bool convex, const void* stream)
{
    if (stream == nullptr)
        return nullptr;
    // Reading moves the position even of a const stream, and MemoryStream has no rewind, so a
    // stream read to its end has no bytes left for a second mesh.
    return CreateMeshFromStream(convex, *static_cast<const MemoryStream*>(stream));
}

void ReleaseKitMeshOf(bool convex, void* mesh)
{
    ReleaseKitMesh(convex, mesh);
}

namespace
{
bool FillHeightFieldDesc(NxHeightFieldDesc& desc, int rows, int columns, const unsigned* samples, float thickness,
                         float verticalExtent, float convexEdgeThreshold, unsigned flags)
{
    // Tested before the casts, since -1 would become 4294967295 rows.
    if (rows < 0 || columns < 0)
        return false;
    // Comes first, because it would overwrite the fields set below.
    desc.setToDefault();
    desc.nbRows = static_cast<NxU32>(rows);
    desc.nbColumns = static_cast<NxU32>(columns);
    desc.format = NX_HF_S16_TM;
    // In bytes, one 32-bit word per sample: 3 rows of 5 columns take 15 words, or 60 bytes.
    desc.sampleStride = 4;
    // Only the pointer is stored, so the array must stay alive until the kit call made with this
    // descriptor returns.
    desc.samples = samples;
    desc.thickness = thickness;
    desc.verticalExtent = verticalExtent;
    desc.convexEdgeThreshold = convexEdgeThreshold;
    desc.flags = flags;
    return desc.isValid();
}
} // namespace

void* CreateKitHeightField(int rows, int columns, const unsigned* samples, float thickness, float verticalExtent,
                           float convexEdgeThreshold, unsigned flags)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    NxHeightFieldDesc desc;
    if (sdk == nullptr ||
        !FillHeightFieldDesc(desc, rows, columns, samples, thickness, verticalExtent, convexEdgeThreshold, flags))
        return nullptr;
    return sdk->createHeightField(desc);
}

bool ReloadKitHeightField(void* heightField, int rows, int columns, const unsigned* samples, float thickness,
                          float verticalExtent, float convexEdgeThreshold, unsigned flags)
{
    NxHeightFieldDesc desc;
    if (heightField == nullptr ||
        !FillHeightFieldDesc(desc, rows, columns, samples, thickness, verticalExtent, convexEdgeThreshold, flags))
        return false;
    // The field is refilled in place, so the caller's pointer stays the same, and the call goes
    // through the field itself without asking for the SDK.
    return static_cast<NxHeightField*>(heightField)->loadFromDesc(desc);
}

bool ReplaceKitHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows, int columns,
                                  const unsigned* samples, int rowStride)
{
    // All five numbers become unsigned below, where a negative one would turn into a huge row,
    // column or stride.
    if (heightField == nullptr || firstRow < 0 || firstColumn < 0 || rows < 0 || columns < 0 || rowStride < 0)
        return false;
    return static_cast<NxHeightField*>(heightField)
        ->replaceSamples(NxU32(firstRow), NxU32(firstColumn), NxU32(rows), NxU32(columns), samples, NxU32(rowStride));
}

void ReleaseKitHeightField(void* heightField)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The field can only be given back through the SDK, so once that is gone the call does
    // nothing.
    if (heightField != nullptr && sdk != nullptr)
        sdk->releaseHeightField(*static_cast<NxHeightField*>(heightField));
}
