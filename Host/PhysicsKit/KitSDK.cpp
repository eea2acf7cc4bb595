// The SDK object: Bullet's allocator and global callbacks while it lives,
// its parameters, its scenes and the meshes made from cooked streams.

#include "KitInternal.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cstring>

namespace
{
// The one live SDK, or null. NxCreatePhysicsSDK refuses to make a second while this is set, and
// release clears it.
KitSDK* g_SDK = nullptr;
// Set once and never cleared, even when the SDK goes, as blocks Bullet still holds have to be
// freed through it.
NxUserAllocator* g_Allocator = nullptr;

// Bullet asks for alignments up to 64; the allocator gives 16. The block's
// start is kept in the word before the address Bullet gets.
void* BulletAlloc(size_t size, int alignment)
{
    // The mask below needs a power of two; 16 and larger alignments of that kind satisfy it, and
    // smaller requests are raised to 16.
    const size_t align = static_cast<size_t>(std::max(alignment, 16));
    // Room for the block, the worst shift and the stored pointer. With 8-byte pointers, 100 bytes
    // at 16 ask for 124: if raw is 0x1000, start is 0x1008, the result is 0x1010 and raw is
    // written at 0x1008.
    void* raw = g_Allocator->malloc(size + align + sizeof(void*));
    if (raw == nullptr)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
    const uintptr_t aligned = (start + align - 1) & ~(static_cast<uintptr_t>(align) - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

// Takes only addresses BulletAlloc gave, since it reads the true start from the word before them.
// Null is ignored.
void BulletFree(void* memory)
{
    if (memory != nullptr)
        g_Allocator->free(reinterpret_cast<void**>(memory)[-1]);
}

// Values a new SDK starts with, also used by KitParameter while there is no SDK. Parameters not
// named here start at 0. The sleep limits are squares: 0.15 gives 0.0225 and 0.14 gives 0.0196.
NxReal DefaultParameter(int parameter)
{
    switch (parameter)
    {
        case NX_SKIN_WIDTH: return 0.025f;
        case NX_DEFAULT_SLEEP_LIN_VEL_SQUARED: return 0.15f * 0.15f;
        case NX_DEFAULT_SLEEP_ANG_VEL_SQUARED: return 0.14f * 0.14f;
        case NX_BOUNCE_THRESHOLD: return -2.0f;
        case NX_DYN_FRICT_SCALING: return 1.0f;
        case NX_STA_FRICT_SCALING: return 1.0f;
        case NX_MAX_ANGULAR_VELOCITY: return 7.0f;
        case NX_CONTINUOUS_CD: return 0.0f;
        case NX_CCD_EPSILON: return 0.01f;
        case NX_ADAPTIVE_FORCE: return 1.0f;
        default: return 0.0f;
    }
}

// The shape behind a wrapper of a contact: the child of a compound, or the
// shape whose triangle Bullet is testing (its wrapper's parent).
const KitShapeCore* CoreOfWrapper(const btCollisionObjectWrapper* wrapper)
{
    // The temporary triangle has no user pointer, so the walk goes on to the parent that has one.
    // Null means that no shape of the kit is involved.
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (void* core = wrapper->getCollisionShape()->getUserPointer())
            return static_cast<const KitShapeCore*>(core);
    return nullptr;
}

// Averaging is the default case, for any mode not listed. For 0.5 and 0.3: minimum 0.3, product
// 0.15, maximum 0.5, average 0.4.
NxReal Combine(NxCombineMode mode, NxReal a, NxReal b)
{
    switch (mode)
    {
        case NX_CM_MIN: return std::min(a, b);
        case NX_CM_MULTIPLY: return a * b;
        case NX_CM_MAX: return std::max(a, b);
        default: return (a + b) * 0.5f;
    }
}

// Makes body A of the point body B and the other way round. The distance is the same from both
// sides and stays. Calling it twice gives the point back, which ContactAdded relies on.
void SwapSides(btManifoldPoint& point)
{
    std::swap(point.m_positionWorldOnA, point.m_positionWorldOnB);
    std::swap(point.m_localPointA, point.m_localPointB);
    point.m_normalWorldOnB = -point.m_normalWorldOnB;
}

// Materials are applied per contact, by the two shapes' materials; the higher
// combine mode wins. Smooth-sphere meshes bend contact normals off inner edges.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0, int index0,
                  const btCollisionObjectWrapper* wrapper1, int part1, int index1)
{
    const KitShapeCore* a = CoreOfWrapper(wrapper0);
    const KitShapeCore* b = CoreOfWrapper(wrapper1);
    if (a == nullptr || b == nullptr)
        return true;
    const KitScene& scene = a->actor.Scene();
    const KitMaterial* ma = scene.Material(a->material);
    const KitMaterial* mb = scene.Material(b->material);
    // A material index the scene does not know falls back to material 0. If that is missing too,
    // Bullet's own friction and restitution stay in the point.
    if (ma == nullptr)
        ma = scene.Material(0);
    if (mb == nullptr)
        mb = scene.Material(0);
    if (ma != nullptr && mb != nullptr)
    {
        const NxMaterialDesc& da = ma->Desc();
        const NxMaterialDesc& db = mb->Desc();
        const NxCombineMode friction = std::max(da.frictionCombineMode, db.frictionCombineMode);
        const NxCombineMode restitution = std::max(da.restitutionCombineMode, db.restitutionCombineMode);
        // One surface with friction disabled is enough, whatever the combine mode and the other
        // surface's value.
        const bool frictionless = ((da.flags | db.flags) & NX_MF_DISABLE_FRICTION) != 0;
        point.m_combinedFriction = frictionless ? 0.0f : Combine(friction, da.dynamicFriction, db.dynamicFriction);
        point.m_combinedRestitution = Combine(restitution, da.restitution, db.restitution);
    }
    // Both sides get the same treatment, as either may be the mesh or the height field. The
    // helpers below expect it as body B, so for side 0 the point is turned, adjusted and turned
    // back.
    for (int side = 0; side < 2; ++side)
    {
        const KitShapeCore* core = side == 0 ? a : b;
        const btCollisionObjectWrapper* wrapper = side == 0 ? wrapper0 : wrapper1;
        // A height field's triangles have a contact routine of their own and skip the edge
        // adjustment further down.
        if (core->type == NX_SHAPE_HEIGHTFIELD &&
            wrapper->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        {
            if (side == 0)
                SwapSides(point);
            KitFieldContact(point, side == 0 ? *wrapper1 : *wrapper0, *wrapper);
            if (side == 0)
                SwapSides(point);
            continue;
        }
        // Only a mesh that has edge data, and only while Bullet is testing one of its triangles,
        // is adjusted.
        if (core->edgeInfo == nullptr || wrapper->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE)
            continue;
        const int part = side == 0 ? part0 : part1;
        const int index = side == 0 ? index0 : index1;
        // Bullet finds the edge map through the wrapper's collision object,
        // which here is the compound's body: the mesh's stand-in answers.
        btCollisionObjectWrapper meshWrapper(nullptr, wrapper->getCollisionShape(), core->edgeObject,
                                             wrapper->getWorldTransform(), part, index);
        // The adjustment takes the mesh as the contact's second body.
        if (side == 0)
            SwapSides(point);
        btAdjustInternalEdgeContacts(point, &meshWrapper, side == 0 ? wrapper1 : wrapper0, part, index);
        if (side == 0)
            SwapSides(point);
    }
    // The reports name the point's shapes by these (Bullet's part and
    // triangle numbers were for the adjustment above).
    point.m_index0 = a->serial;
    // Must come after the loop, which may still change the point. A serial and not a pointer:
    // Report looks it up later, when the shape may be gone, and null is then an answer it can
    // handle.
    point.m_index1 = b->serial;
    return true;
}

// Child shapes of two compounds: the groups, the ignored pairs.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    const auto* a = static_cast<const KitShapeCore*>(shape0->getUserPointer());
    const auto* b = static_cast<const KitShapeCore*>(shape1->getUserPointer());
    // A shape without a core is not under the kit's rules, so it collides.
    if (a == nullptr || b == nullptr)
        return true;
    return a->actor.Scene().ShapesCollide(*a, *b);
}

// Bullet's memory comes from the first SDK's allocator for the rest of the
// process: Bullet has one allocator, and blocks must go back where they came from.
void InstallBulletHooks(NxUserAllocator* allocator)
{
    // Bullet's allocator is set only the first time. A later SDK with a different allocator leaves
    // Bullet on the first one, which must therefore outlive the first SDK.
    if (g_Allocator == nullptr)
    {
        g_Allocator = allocator;
        btAlignedAllocSetCustomAligned(&BulletAlloc, &BulletFree);
    }
    // The callbacks are set on each creation, since RemoveBulletHooks clears them when an SDK is
    // released.
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    // A body at rest sleeps after 0.4 s, as the kit's wake counter says.
    gDeactivationTime = 0.4f;
}

// The allocator stays (see InstallBulletHooks).
void RemoveBulletHooks()
{
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}
} // namespace

KitSDK* KitGetSDK()
{
    return g_SDK;
}

// Works without an SDK too, giving the default.
NxReal KitParameter(NxParameter parameter)
{
    return g_SDK != nullptr ? g_SDK->getParameter(parameter) : DefaultParameter(parameter);
}

// Messages are dropped silently when there is no SDK or it was made without an output stream.
void KitReport(NxErrorCode code, const char* message, const char* file, int line)
{
    if (g_SDK != nullptr && g_SDK->Output() != nullptr)
        g_SDK->Output()->reportError(code, message, file, line);
}

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode)
{
    // The first failed check decides the code: a wrong version is told before a null allocator,
    // and that before an SDK already in use.
    NxSDKCreateError error = NXCE_NO_ERROR;
    if (sdkVersion != NX_PHYSICS_SDK_VERSION)
        error = NXCE_WRONG_VERSION;
    else if (allocator == nullptr || !desc.isValid())
        error = NXCE_DESCRIPTOR_INVALID;
    else if (g_SDK != nullptr)
        error = NXCE_IN_USE_ERROR;
    // Written on success as well, so a caller may pass an uninitialised variable.
    if (errorCode != nullptr)
        *errorCode = error;
    if (error != NXCE_NO_ERROR)
        return nullptr;
    // Before the SDK is built, so that whatever Bullet allocates from here on already comes from
    // the allocator. g_SDK is set only when the constructor is done.
    InstallBulletHooks(allocator);
    g_SDK = new KitSDK(*allocator, outputStream, desc);
    return g_SDK;
}

KitSDK::KitSDK(NxUserAllocator& allocator, NxUserOutputStream* output, const NxPhysicsSDKDesc& desc)
    : m_Allocator(allocator), m_Output(output), m_Desc(desc)
{
    for (int i = 0; i < NX_PARAMS_NUM_VALUES; ++i)
        m_Parameters[i] = DefaultParameter(i);
    // A Bullet global, not a scene's setting: contact points that drift further apart than the
    // skin width are let go in every world.
    gContactBreakingThreshold = m_Parameters[NX_SKIN_WIDTH];
}

bool KitSDK::setParameter(NxParameter parameter, NxReal value)
{
    // The range test guards the array index. Nothing is stored when any test fails.
    if (parameter < 0 || parameter >= NX_PARAMS_NUM_VALUES || !NxIsFinite(value))
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxPhysicsSDK::setParameter: unknown parameter or non-finite value");
        return false;
    }
    m_Parameters[parameter] = value;
    // Bullet keeps its own copies of these two values, so they are passed on here. A negative skin
    // width is stored as given, but Bullet gets 0.
    if (parameter == NX_SKIN_WIDTH)
        gContactBreakingThreshold = std::max(value, 0.0f);
    if (parameter == NX_BOUNCE_THRESHOLD)
        for (KitScene* scene : m_Scenes)
            scene->World().getSolverInfo().m_restitutionVelocityThreshold = -value;
    // The kit's threshold is a negative approach speed and Bullet's a positive one: -2 becomes 2.
    // Scenes that already exist are updated at once.
    return true;
}

NxReal KitSDK::getParameter(NxParameter parameter) const
{
    if (parameter < 0 || parameter >= NX_PARAMS_NUM_VALUES)
        return 0.0f;
    return m_Parameters[parameter];
}

NxScene* KitSDK::createScene(const NxSceneDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createScene: invalid scene description");
        return nullptr;
    }
    KitScene* scene = new KitScene(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

// A scene that is not in this SDK's list is left alone. It is taken off the list before it is
// deleted, so the list never names a scene being destroyed.
void KitSDK::releaseScene(NxScene& scene)
{
    auto found = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
    if (found == m_Scenes.end())
        return;
    m_Scenes.erase(found);
    delete static_cast<KitScene*>(&scene);
}

NxConvexMesh* KitSDK::createConvexMesh(const NxStream& stream)
{
    // Null from the reader is reported and passed on, so callers must check the result. The
    // triangle and cloth versions do the same.
    KitConvexMesh* mesh = KitReadConvexMesh(stream);
    if (mesh == nullptr)
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createConvexMesh: the stream holds no cooked convex mesh");
    return mesh;
}

void KitSDK::releaseConvexMesh(NxConvexMesh& mesh)
{
    // Gives up one reference and may not delete the mesh: it goes when DropReference says so.
    KitReleaseMesh(static_cast<KitConvexMesh*>(&mesh));
}

NxTriangleMesh* KitSDK::createTriangleMesh(const NxStream& stream)
{
    KitTriangleMesh* mesh = KitReadTriangleMesh(stream);
    if (mesh == nullptr)
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createTriangleMesh: the stream holds no cooked triangle mesh");
    return mesh;
}

void KitSDK::releaseTriangleMesh(NxTriangleMesh& mesh)
{
    KitReleaseMesh(static_cast<KitTriangleMesh*>(&mesh));
}

NxClothMesh* KitSDK::createClothMesh(const NxStream& stream)
{
    KitClothMesh* mesh = KitReadClothMesh(stream);
    if (mesh == nullptr)
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createClothMesh: the stream holds no cooked cloth mesh");
    return mesh;
}

void KitSDK::releaseClothMesh(NxClothMesh& mesh)
{
    static_cast<KitClothMesh&>(mesh).Release();
}

NxCCDSkeleton* KitSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh)
{
    if (!mesh.isValid())
        return nullptr;
    auto* skeleton = new KitSkeleton();
    const auto* points = static_cast<const unsigned char*>(mesh.points);
    for (NxU32 i = 0; i < mesh.numVertices; ++i)
    {
        // The stride is in bytes, so positions may sit among other vertex data; only the first
        // three floats of each vertex are read.
        const auto* p = reinterpret_cast<const float*>(points + static_cast<size_t>(i) * mesh.pointStrideBytes);
        skeleton->vertices.push_back(NxVec3(p[0], p[1], p[2]));
    }
    // The swept sphere is the largest one about the skeleton's origin that
    // stays inside every face's plane.
    NxReal radius = NX_MAX_REAL;
    // Index width is a property of the whole mesh. Reading 16-bit indices as 32-bit ones would
    // join two of them into one wrong number.
    const bool sixteen = (mesh.flags & NX_MF_16_BIT_INDICES) != 0;
    const auto* triangles = static_cast<const unsigned char*>(mesh.triangles);
    for (NxU32 t = 0; t < mesh.numTriangles; ++t)
    {
        const unsigned char* base = triangles + static_cast<size_t>(t) * mesh.triangleStrideBytes;
        NxU32 index[3];
        for (int k = 0; k < 3; ++k)
            index[k] = sixteen ? reinterpret_cast<const NxU16*>(base)[k] : reinterpret_cast<const NxU32*>(base)[k];
        const NxVec3& a = skeleton->vertices[index[0]];
        // The cross product is not unit length, so n.dot(a) is the plane's distance times that
        // length, divided out below. For a cube of half size 1, a face triangle gives n = (4, 0,
        // 0) and a.x = 1: 4 / 4 = 1.
        const NxVec3 n = (skeleton->vertices[index[1]] - a).cross(skeleton->vertices[index[2]] - a);
        const NxReal length = n.magnitude();
        // A triangle with no area has no plane and would divide by zero. The absolute value makes
        // the winding irrelevant.
        if (length > 0.0f)
            radius = std::min(radius, std::fabs(n.dot(a)) / length);
    }
    // With no usable triangle the start value is still there, and the radius becomes 0.
    skeleton->radius = radius == NX_MAX_REAL ? 0.0f : radius;
    return skeleton;
}

void KitSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton)
{
    delete static_cast<KitSkeleton*>(&skeleton);
}

void KitSDK::release()
{
    // Scenes go first, newest first, while the SDK they were made with still lives. releaseScene
    // shortens the list, which ends the loop.
    while (!m_Scenes.empty())
        releaseScene(*m_Scenes.back());
    // Cleared before the delete, so KitReport and KitParameter do not reach an SDK being
    // destroyed. After the delete only a free function is called, and no member is touched.
    g_SDK = nullptr;
    delete this;
    RemoveBulletHooks();
}

// Deletes the mesh when DropReference returns true, so the caller must not use the pointer
// afterwards. Null is allowed.
void KitReleaseMesh(KitConvexMesh* mesh)
{
    if (mesh != nullptr && mesh->DropReference())
        delete mesh;
}

void KitReleaseMesh(KitTriangleMesh* mesh)
{
    if (mesh != nullptr && mesh->DropReference())
        delete mesh;
}
