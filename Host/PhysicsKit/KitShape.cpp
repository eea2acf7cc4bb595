// Shapes: the shared core of every kind, the interface classes over it, the
// Bullet shape each kind becomes, its mass properties and its exact ray test.

#include "KitInternal.h"
#include "KitRaycast.h"
#include "KitShapeFace.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <mutex>

namespace
{

using WriteLock = KitWriteLock;

// One of the thin classes over KitShapeCore, each adding just the calls particular to its kind.
// The values live in core, so a setter here has to write core first and then have the Bullet shape
// rebuilt from it.
class KitBoxShape : public KitShapeFace<NxBoxShape>
{
public:
    using KitShapeFace::KitShapeFace;
    void setDimensions(const NxVec3& dimensions) override
    {
        // Held from the check through Reshape, so another holder of the lock can't meet new
        // dimensions beside the old Bullet shape.
        WriteLock lock(core.actor.Scene().Lock());
        // Zero is accepted, which allows a flat box; a refused vector leaves both core and the
        // Bullet shape as they were.
        if (RefuseDimension(dimensions.isFinite() && dimensions.x >= 0.0f && dimensions.y >= 0.0f &&
                                dimensions.z >= 0.0f,
                            "NxBoxShape::setDimensions: negative, NaN or infinite dimensions are refused"))
            return;
        // Stored before Reshape, because MakeBulletShape takes its sizes from core and not from an
        // argument.
        core.dimensions = dimensions;
        Reshape();
    }
    NxVec3 getDimensions() const override { return core.dimensions; }
};

class KitSphereShape : public KitShapeFace<NxSphereShape>
{
public:
    using KitShapeFace::KitShapeFace;
    void setRadius(NxReal radius) override
    {
        // The helper takes the scene's lock itself, checks the radius and rebuilds the shape, so
        // no lock is taken here.
        SetRadiusOfRoundShape(radius, "NxSphereShape::setRadius: a radius must be finite and above 0");
    }
    NxReal getRadius() const override { return core.radius; }
};

class KitCapsuleShape : public KitShapeFace<NxCapsuleShape>
{
public:
    using KitShapeFace::KitShapeFace;
    void setRadius(NxReal radius) override
    {
        SetRadiusOfRoundShape(radius, "NxCapsuleShape::setRadius: a radius must be finite and above 0");
    }
    NxReal getRadius() const override { return core.radius; }
    // The height is the distance between the centres of the two caps, without the caps: radius 0.5
    // and height 1 make a capsule 2 long. Height 0 is accepted and leaves a sphere, whereas the
    // radius has to be above 0.
    void setHeight(NxReal height) override
    {
        WriteLock lock(core.actor.Scene().Lock());
        if (RefuseDimension(NxIsFinite(height) && height >= 0.0f,
                            "NxCapsuleShape::setHeight: a height must be finite and not negative"))
            return;
        core.height = height;
        Reshape();
    }
    NxReal getHeight() const override { return core.height; }
};

class KitConvexShape : public KitShapeFace<NxConvexShape>
{
public:
    using KitShapeFace::KitShapeFace;
    // The core took a reference to this mesh when it was built and gives it up in its destructor,
    // so the result stays valid for as long as the shape does.
    NxConvexMesh& getConvexMesh() const override { return *core.convex; }
    void saveToDesc(NxConvexShapeDesc& desc) const override
    {
        // Has to come first, since it resets the whole description and would wipe out what is
        // filled in below.
        desc.setToDefault();
        SaveCommonToDesc(desc);
        // The skeleton is not among the fields SaveCommonToDesc writes, so the kinds that save it
        // do so themselves.
        desc.ccdSkeleton = core.skeleton;
        desc.meshData = core.convex;
        desc.meshFlags = core.meshFlags;
    }
};

class KitTriangleMeshShape : public KitShapeFace<NxTriangleMeshShape>
{
public:
    using KitShapeFace::KitShapeFace;
    NxTriangleMesh& getTriangleMesh() const override { return *core.triangles; }
    void saveToDesc(NxTriangleMeshShapeDesc& desc) const override
    {
        desc.setToDefault();
        SaveCommonToDesc(desc);
        desc.ccdSkeleton = core.skeleton;
        desc.meshData = core.triangles;
        desc.meshFlags = core.meshFlags;
    }
};

class KitHeightFieldShape : public KitShapeFace<NxHeightFieldShape>
{
public:
    using KitShapeFace::KitShapeFace;
    NxHeightFieldShape* isHeightField() override { return this; }
    NxHeightField& getHeightField() const override { return *core.heightField; }
    NxReal getHeightScale() const override { return core.heightScale; }
    NxReal getRowScale() const override { return core.rowScale; }
    NxReal getColumnScale() const override { return core.columnScale; }
    // Writes back the same fields the core's constructor reads for a height field, so a shape made
    // from this description gets the same scales, material bits and hole material. A field added
    // to one has to be added to the other.
    void saveToDesc(NxHeightFieldShapeDesc& desc) const override
    {
        desc.setToDefault();
        SaveCommonToDesc(desc);
        desc.heightField = core.heightField;
        desc.heightScale = core.heightScale;
        desc.rowScale = core.rowScale;
        desc.columnScale = core.columnScale;
        desc.materialIndexHighBits = core.materialHighBits;
        desc.holeMaterial = core.holeMaterial;
        desc.meshFlags = core.meshFlags;
    }
};
} // namespace

btCollisionShape* KitMakeHeightFieldShape(const KitShapeCore& core);
void KitDeleteHeightFieldShape(btCollisionShape* shape);

// Frees a shape that MakeBulletShape made. It reaches the scene's world through core, so the
// core's actor and scene must still be alive; the shape may be null, as it is for a wheel.
void KitDeleteBulletShape(const KitShapeCore& core, btCollisionShape* shape)
{
    if (shape == nullptr)
        return;
    // Cloths' distance fields are kept per Bullet shape, in a hash whose
    // every bucket a removal walks (2,383 of them at each collider added or
    // changed); until a cloth has met a shape there is no cell to remove.
    // The count only ever overstates: removing references leaves it.
    btSparseSdf<3>& fields = core.actor.Scene().World().getWorldInfo().m_sparsesdf;
    if (fields.ncells > 0)
        fields.RemoveReferences(shape);
    // A height field is a compound holding a terrain shape, built by KitMakeHeightFieldShape, and
    // goes back through the function paired with it. The other kinds are single objects that a
    // plain delete ends.
    if (core.type == NX_SHAPE_HEIGHTFIELD)
        KitDeleteHeightFieldShape(shape);
    else
        delete shape;
}

// Makes the class that fits the description's type, or returns null when the type is unknown or
// refused. The core's constructor registers the shape with the scene but builds no Bullet shape;
// that takes a call to MakeBulletShape. The result is to be freed with KitDeleteShape.
NxShape* KitMakeShape(KitActor& actor, const NxShapeDesc& desc)
{
    switch (desc.getType())
    {
        case NX_SHAPE_BOX: return new KitBoxShape(actor, desc);
        case NX_SHAPE_SPHERE: return new KitSphereShape(actor, desc);
        case NX_SHAPE_CAPSULE: return new KitCapsuleShape(actor, desc);
        case NX_SHAPE_CONVEX: return new KitConvexShape(actor, desc);
        case NX_SHAPE_MESH: return new KitTriangleMeshShape(actor, desc);
        case NX_SHAPE_HEIGHTFIELD:
            // A field has no inside to give a body mass and inertia.
            if (actor.isDynamic())
            {
                KIT_REPORT(NXE_INVALID_PARAMETER,
                           "NxActor::createShape: a height field stands only on a static or kinematic actor");
                return nullptr;
            }
            return new KitHeightFieldShape(actor, desc);
        case NX_SHAPE_WHEEL: return KitMakeWheelShape(actor, desc);
        default: return nullptr;
    }
}

// Casts back to the class KitMakeShape chose for the same type before deleting, so the two
// switches have to be kept in step.
void KitDeleteShape(NxShape* shape)
{
    switch (shape->getType())
    {
        case NX_SHAPE_BOX: delete static_cast<KitBoxShape*>(shape); break;
        case NX_SHAPE_SPHERE: delete static_cast<KitSphereShape*>(shape); break;
        case NX_SHAPE_CAPSULE: delete static_cast<KitCapsuleShape*>(shape); break;
        case NX_SHAPE_CONVEX: delete static_cast<KitConvexShape*>(shape); break;
        case NX_SHAPE_MESH: delete static_cast<KitTriangleMeshShape*>(shape); break;
        case NX_SHAPE_HEIGHTFIELD: delete static_cast<KitHeightFieldShape*>(shape); break;
        case NX_SHAPE_WHEEL: KitDeleteWheelShape(shape); break;
        default: break;
    }
}

// Leads from the public interface to the core behind it, going by the type alone. Wheels are built
// elsewhere and have their own lookup.
KitShapeCore& CoreOf(const NxShape& shape)
{
    // Drops the const so that one function serves both readers and writers; whoever changes the
    // core through it has to hold the scene's lock.
    NxShape& face = const_cast<NxShape&>(shape);
    switch (face.getType())
    {
        case NX_SHAPE_BOX: return static_cast<KitBoxShape&>(face).core;
        case NX_SHAPE_SPHERE: return static_cast<KitSphereShape&>(face).core;
        case NX_SHAPE_CAPSULE: return static_cast<KitCapsuleShape&>(face).core;
        case NX_SHAPE_CONVEX: return static_cast<KitConvexShape&>(face).core;
        case NX_SHAPE_WHEEL: return KitWheelCoreOf(face);
        case NX_SHAPE_HEIGHTFIELD: return static_cast<KitHeightFieldShape&>(face).core;
        // Triangle meshes land here, and so would a kind without a case of its own, so a new kind
        // needs its case before its shapes are looked up.
        default: return static_cast<KitTriangleMeshShape&>(face).core;
    }
}

// Copies the description into the core. The kind comes from the description, because the face's
// own class is still under construction at this point and its virtual calls can't be used yet.
KitShapeCore::KitShapeCore(KitActor& owner, NxShape& face, const NxShapeDesc& desc)
    : actor(owner), iface(face), type(desc.getType()), localPose(desc.localPose), flags(desc.shapeFlags),
      group(desc.group), material(desc.materialIndex), skinWidth(desc.skinWidth),
      skeleton(static_cast<KitSkeleton*>(desc.ccdSkeleton))
{
    // The interface base is already built when the core member is, so writing to its public field
    // is in order here.
    face.userData = desc.userData;
    // The scene is told when a shape starts out with collision disabled; setFlag tells it the same
    // when the flag is set later.
    if (desc.shapeFlags & NX_SF_DISABLE_COLLISION)
        owner.Scene().NoteShapeFilter();
    serial = owner.Scene().RegisterShape(*this);
    switch (type)
    {
        case NX_SHAPE_BOX: dimensions = static_cast<const NxBoxShapeDesc&>(desc).dimensions; break;
        case NX_SHAPE_SPHERE: radius = static_cast<const NxSphereShapeDesc&>(desc).radius; break;
        case NX_SHAPE_CAPSULE:
        {
            const auto& capsule = static_cast<const NxCapsuleShapeDesc&>(desc);
            radius = capsule.radius;
            height = capsule.height;
            capsuleFlags = capsule.flags;
            break;
        }
        case NX_SHAPE_CONVEX:
        {
            const auto& convexDesc = static_cast<const NxConvexShapeDesc&>(desc);
            convex = static_cast<KitConvexMesh*>(convexDesc.meshData);
            // The shape holds a reference for its whole life, and the destructor releases it. The
            // description's mesh pointer is used without a test, so it must be set.
            convex->AddReference();
            meshFlags = convexDesc.meshFlags;
            break;
        }
        case NX_SHAPE_MESH:
        {
            const auto& meshDesc = static_cast<const NxTriangleMeshShapeDesc&>(desc);
            triangles = static_cast<KitTriangleMesh*>(meshDesc.meshData);
            triangles->AddReference();
            meshFlags = meshDesc.meshFlags;
            break;
        }
        case NX_SHAPE_HEIGHTFIELD:
        {
            const auto& fieldDesc = static_cast<const NxHeightFieldShapeDesc&>(desc);
            heightField = static_cast<KitHeightField*>(fieldDesc.heightField);
            heightField->AddReference();
            // The field keeps a list of the shapes standing on it; the destructor has to take this
            // one out again, or the list would hold a dangling pointer.
            heightField->shapes.push_back(this);
            heightScale = fieldDesc.heightScale;
            rowScale = fieldDesc.rowScale;
            columnScale = fieldDesc.columnScale;
            materialHighBits = fieldDesc.materialIndexHighBits;
            holeMaterial = fieldDesc.holeMaterial;
            meshFlags = fieldDesc.meshFlags;
            break;
        }
        case NX_SHAPE_WHEEL:
        {
            const auto& wheel = static_cast<const NxWheelShapeDesc&>(desc);
            radius = wheel.radius;
            // For a wheel, height holds the suspension travel and not a capsule's height.
            // WorldBounds relies on this when it adds radius and height to get the wheel's reach.
            height = wheel.suspensionTravel;
            break;
        }
        default: break;
    }
}

// The order matters: the shape leaves the scene first, then the Bullet shape goes, and the meshes
// are released last, because a Bullet mesh shape still points at the shared mesh's data and tree.
KitShapeCore::~KitShapeCore()
{
    actor.Scene().UnregisterShape(*this);
    KitDeleteBulletShape(*this, bulletShape);
    // A collision object doesn't own its shape, and a mesh or terrain shape doesn't own its edge
    // map, so both are deleted here.
    delete edgeObject;
    delete edgeInfo;
    KitReleaseMesh(convex);
    KitReleaseMesh(triangles);
    if (heightField != nullptr)
    {
        // Done before the release below, which may end the field and its list with it.
        auto& users = heightField->shapes;
        users.erase(std::remove(users.begin(), users.end(), this), users.end());
        KitReleaseMesh(heightField);
    }
}

// A negative skin width means none was given, and the global parameter applies instead, raised to
// 0 if negative. With the parameter at 0.025, a width of -1 gives 0.025 while a width of 0 stays
// 0. The parameter is read at each call, but a Bullet shape keeps the margin it was built with.
NxReal KitShapeCore::Margin() const
{
    return skinWidth >= 0.0f ? skinWidth : std::max(0.0f, KitParameter(NX_SKIN_WIDTH));
}

// Builds a new Bullet shape from the core's current values and hands it to the caller; the core's
// own bulletShape isn't touched. The result is null for a wheel.
btCollisionShape* KitShapeCore::MakeBulletShape() const
{
    btCollisionShape* shape = nullptr;
    switch (type)
    {
        case NX_SHAPE_BOX:
        {
            // Margin 0: the box is exactly its dimensions (Bullet would round its corners).
            auto* box = new btBoxShape(ToBt(dimensions));
            box->setMargin(0.0f);
            shape = box;
            break;
        }
        case NX_SHAPE_SPHERE: shape = new btSphereShape(radius); break;
        // Bullet's capsule also stands along y and counts its height between the cap centres, so
        // the values pass unchanged.
        case NX_SHAPE_CAPSULE: shape = new btCapsuleShape(radius, height); break;
        case NX_SHAPE_CONVEX:
        {
            // Bullet copies the points, stepping by the size of an NxVec3. The address of the
            // first vertex is taken, so the mesh must have at least one.
            auto* hull = new btConvexHullShape(&convex->vertices[0].x, static_cast<int>(convex->vertices.size()),
                                               sizeof(NxVec3));
            hull->setMargin(Margin());
            shape = hull;
            break;
        }
        case NX_SHAPE_MESH:
        {
            // Every shape has its own mesh shape over the mesh's shared tree, so
            // contacts can tell the shapes apart.
            auto* mesh = new btBvhTriangleMeshShape(triangles->meshInterface, true, false);
            // The constructor above was told not to build a tree. Setting one this way also leaves
            // it owned by the mesh, so deleting this shape doesn't free the tree other shapes
            // share.
            mesh->setOptimizedBvh(triangles->shape->getOptimizedBvh());
            mesh->setMargin(Margin());
            shape = mesh;
            break;
        }
        case NX_SHAPE_HEIGHTFIELD: shape = KitMakeHeightFieldShape(*this); break;
        default: return nullptr;
    }
    // Lets code that meets the Bullet shape find its core again. For a height field the pointer
    // goes on the compound, not on the terrain inside it.
    shape->setUserPointer(const_cast<KitShapeCore*>(this));
    return shape;
}

// Answers true for triangle meshes carrying the smooth sphere flag and for nothing else, although
// MakeEdgeInfo can handle a height field too.
bool KitShapeCore::NeedsEdgeInfo() const
{
    return type == NX_SHAPE_MESH && (meshFlags & NX_MESH_SMOOTH_SPHERE_COLLISIONS);
}

// Records how neighbouring triangles meet, for correcting contacts at inner edges. The Bullet
// shape must exist already, and the two edge members must be unset, since they are simply
// overwritten.
void KitShapeCore::MakeEdgeInfo()
{
    edgeInfo = new btTriangleInfoMap();
    edgeObject = new btCollisionObject();
    if (type == NX_SHAPE_HEIGHTFIELD)
    {
        // The terrain is child 0 of the compound. The edge functions work on the triangle shape
        // itself, so the compound is unwrapped and edgeObject carries the terrain directly.
        auto* terrain = static_cast<btHeightfieldTerrainShape*>(static_cast<btCompoundShape*>(bulletShape)->getChildShape(0));
        btGenerateInternalEdgeInfo(terrain, edgeInfo);
        edgeObject->setCollisionShape(terrain);
        return;
    }
    auto* mesh = static_cast<btBvhTriangleMeshShape*>(bulletShape);
    btGenerateInternalEdgeInfo(mesh, edgeInfo);
    edgeObject->setCollisionShape(mesh);
}

NxMat34 KitShapeCore::GlobalPose() const
{
    // The local pose applies first and the actor's second, so a shape's offset turns with its
    // actor.
    return actor.getGlobalPose() * localPose;
}

void KitShapeCore::WorldBounds(NxBounds3& bounds) const
{
    if (bulletShape == nullptr)
    {
        // A wheel: its ray's reach about its top.
        const NxVec3 reach(radius + height, radius + height, radius + height);
        const NxVec3 top = GlobalPose().t;
        bounds.min = top - reach;
        bounds.max = top + reach;
        return;
    }
    btVector3 min, max;
    bulletShape->getAabb(ToBt(GlobalPose()), min, max);
    bounds.min = ToNx(min);
    bounds.max = ToNx(max);
}

// Turns the ray into the shape's frame, runs the exact test of its kind and turns the result back.
// On a miss, hit is left untouched. A wheel has no test and is never hit.
bool KitShapeCore::Raycast(const NxRay& ray, NxReal maxDistance, NxRaycastHit& hit) const
{
    // Written as a negated comparison so that a NaN distance is refused as well; an infinite one
    // passes.
    if (!ray.orig.isFinite() || !ray.dir.isFinite() || !(maxDistance >= 0.0f))
        return false;
    const NxMat34 pose = GlobalPose();
    // The inverse of a pure rotation is its transpose, so no general inverse is needed; a pose
    // with scale in it would break this.
    const NxMat33 toLocal = pose.M.transpose();
    const NxVec3 origin = toLocal * (ray.orig - pose.t);
    const NxVec3 direction = toLocal * ray.dir;
    KitLocalHit local;
    bool found = false;
    switch (type)
    {
        case NX_SHAPE_BOX: found = KitRayBox(origin, direction, dimensions, maxDistance, local); break;
        case NX_SHAPE_SPHERE: found = KitRaySphere(origin, direction, radius, maxDistance, local); break;
        // The test wants half the height, as the capsule's axis runs from -height/2 to height/2.
        case NX_SHAPE_CAPSULE: found = KitRayCapsule(origin, direction, radius, height * 0.5f, maxDistance, local); break;
        case NX_SHAPE_CONVEX: found = KitRayHull(origin, direction, convex->planes, maxDistance, local); break;
        case NX_SHAPE_MESH:
            found = KitRayMesh(origin, direction, *triangles, maxDistance, local);
            break;
        case NX_SHAPE_HEIGHTFIELD: found = KitRayHeightField(origin, direction, *this, maxDistance, local); break;
        default: break;
    }
    if (!found)
        return false;
    hit.shape = &iface;
    hit.distance = local.distance;
    // The distance counts in lengths of ray.dir, which is not normalised here, so it is a world
    // distance when the direction has length 1.
    hit.worldImpact = ray.orig + ray.dir * local.distance;
    hit.worldNormal = pose.M * local.normal;
    hit.faceID = local.face;
    hit.internalFaceID = local.face;
    hit.u = local.u;
    hit.v = local.v;
    // Height fields look their material up by the face that was hit; the other kinds, triangle
    // meshes included, answer with the shape's one material.
    hit.materialIndex = type == NX_SHAPE_HEIGHTFIELD ? KitHeightFieldMaterial(*this, local.face) : material;
    hit.flags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_FACE_INDEX |
                NX_RAYCAST_DISTANCE | NX_RAYCAST_UV | NX_RAYCAST_MATERIAL;
    return true;
}

// Gives the volume, the centre in the shape's own frame and the inertia for a mass of 1 about that
// centre, so a caller scales the tensor by the mass it wants.
void KitShapeCore::MassProperties(NxReal& volume, NxVec3& centre, btMatrix3x3& unitInertia) const
{
    centre = NxVec3();
    unitInertia = btMatrix3x3::getIdentity();
    auto boxOf = [&](const NxVec3& half) {
        // Takes half extents, hence the 8. A cube of half extent 0.5 has volume 1 and inertia
        // (0.25 + 0.25) / 3 = 1/6 about each axis.
        volume = 8.0f * half.x * half.y * half.z;
        const NxReal x2 = half.x * half.x, y2 = half.y * half.y, z2 = half.z * half.z;
        unitInertia.setValue((y2 + z2) / 3.0f, 0, 0, 0, (x2 + z2) / 3.0f, 0, 0, 0, (x2 + y2) / 3.0f);
    };
    switch (type)
    {
        case NX_SHAPE_BOX: boxOf(dimensions); break;
        case NX_SHAPE_SPHERE:
        {
            volume = 4.0f / 3.0f * kPi * radius * radius * radius;
            const NxReal i = 0.4f * radius * radius;
            unitInertia.setValue(i, 0, 0, 0, i, 0, 0, 0, i);
            break;
        }
        case NX_SHAPE_CAPSULE:
        {
            // A cylinder of height h and two half spheres at its ends, along y.
            const NxReal r = radius, h = height;
            const NxReal cylinder = kPi * r * r * h;
            const NxReal spheres = 4.0f / 3.0f * kPi * r * r * r;
            volume = cylinder + spheres;
            // The two half spheres count as one whole sphere about the long axis. Across it, their
            // offset from the middle adds the terms in h. For r = 1 and h = 2 the volume is 10.47,
            // the axial value 0.46 and the one across 1.21; at h = 0 both fall back to a sphere's
            // 0.4 r².
            const NxReal axial = cylinder * r * r * 0.5f + spheres * 0.4f * r * r;
            const NxReal across = cylinder * (h * h / 12.0f + r * r * 0.25f) +
                                  spheres * (0.4f * r * r + h * h * 0.25f + 0.375f * h * r);
            // The axial value goes in the y place because the capsule stands along y; dividing by
            // the volume brings the tensor to a mass of 1.
            unitInertia.setValue(across / volume, 0, 0, 0, axial / volume, 0, 0, 0, across / volume);
            break;
        }
        case NX_SHAPE_CONVEX:
            volume = convex->volume;
            centre = convex->centroid;
            unitInertia = convex->unitInertia;
            break;
        case NX_SHAPE_MESH:
        {
            // A triangle mesh has no inside: its box stands in.
            const NxBounds3& b = triangles->bounds;
            // Bounds from (0,0,0) to (2,4,6) give half extents (1,2,3), volume 48 and, below,
            // centre (1,2,3).
            boxOf((b.max - b.min) * 0.5f);
            centre = (b.max + b.min) * 0.5f;
            break;
        }
        // Wheels and height fields add no volume, and so no mass.
        default: volume = 0.0f; break;
    }
}

// Splits a symmetric inertia tensor into a rotation and three moments, so that tensor = rotation *
// diagonal * transposed rotation. The work is done on a copy, as Bullet's Jacobi method overwrites
// its matrix; it stops after 20 steps at the latest.
void KitPrincipalAxes(const btMatrix3x3& tensor, btMatrix3x3& rotation, btVector3& moments)
{
    btMatrix3x3 diagonal = tensor;
    rotation.setIdentity();
    diagonal.diagonalize(rotation, 0.00001f, 20);
    moments.setValue(diagonal[0][0], diagonal[1][1], diagonal[2][2]);
}
