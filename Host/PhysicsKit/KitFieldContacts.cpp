// Contacts on a height field: the contact callback's remake of Bullet's
// triangle contacts, and the pair algorithms of boxes and hulls and of
// spheres and capsules on a field.
//
// The contacts are the kit's, not Bullet's closest features: a body resting
// across two flat triangles got from the one it overhangs a normal leaning
// up to 40 degrees, and even pushed along the face normal it was pushed at
// the point Bullet found, beside the body's lowest point, so the push turned
// it and friction rolled it away (a ball dropped onto a flat pad between
// samples left at up to 1.2 m/s). Each contact is therefore made again from
// the triangle under the body's deepest point: the face normal, that point,
// the depth below the face's plane. Bullet's own contact stays only at a
// convex edge (a ridge) or the field's border, where its closest-feature
// normal is the right one.

#include "KitFieldTerrain.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace
{
/// The body's point deepest below a plane of normal n (world), near the
/// point Bullet found on it: a round shape's lowest point, or the point found
/// moved along n onto the plane of a polyhedron's deepest corner (a box lying
/// flat has a face of them, and the point keeps its place on it).
btVector3 DeepestPoint(const btCollisionObjectWrapper& body, const btVector3& n, const btVector3& found)
{
    const btCollisionShape* shape = body.getCollisionShape();
    const btTransform& pose = body.getWorldTransform();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return pose.getOrigin() - n * static_cast<const btSphereShape*>(shape)->getRadius();
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
    {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        const btVector3 p = pose.getOrigin() + axis, q = pose.getOrigin() - axis;
        const btScalar tilt = (p - q).dot(n);
        btVector3 core;
        if (std::fabs(tilt) > 1e-4f * (p - q).length())
            core = tilt < 0.0f ? p : q;
        else
        {
            // Lying along the plane: under the point found, on the axis.
            const btScalar along = (p - q).length2() > 0.0f ? (found - q).dot(p - q) / (p - q).length2() : 0.0f;
            core = q + (p - q) * std::clamp(along, btScalar(0), btScalar(1));
        }
        return core - n * capsule->getRadius();
    }
    if (!shape->isConvex())
        return found;
    const auto* convex = static_cast<const btConvexShape*>(shape);
    const btVector3 support = pose(convex->localGetSupportingVertex(pose.getBasis().transpose() * -n));
    return found - n * (found - support).dot(n);
}

btVector3 FaceNormal(const btVector3 (&corners)[3], const btVector3& up)
{
    btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    if (normal.length2() <= SIMD_EPSILON)
        return up;
    normal.normalize();
    return normal.dot(up) < 0.0f ? -normal : normal;
}

/// Which of the triangle's corners' opposite edges p lies beyond (its most
/// negative barycentric weight), or -1 inside.
int EdgeBeyond(const btVector3 (&corners)[3], const btVector3& p)
{
    const btVector3 e0 = corners[1] - corners[0], e1 = corners[2] - corners[0], d = p - corners[0];
    const btScalar d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = d.dot(e0), d21 = d.dot(e1);
    const btScalar denominator = d00 * d11 - d01 * d01;
    if (denominator <= SIMD_EPSILON)
        return -1;
    const btScalar w1 = (d11 * d20 - d01 * d21) / denominator, w2 = (d00 * d21 - d01 * d20) / denominator;
    const btScalar weights[3] = {1.0f - w1 - w2, w1, w2};
    int beyond = -1;
    btScalar most = -1e-6f;
    for (int i = 0; i < 3; ++i)
        if (weights[i] < most)
        {
            most = weights[i];
            beyond = i;
        }
    return beyond;
}

/// The triangle across the edge opposite corner `beyond` of triangle t of
/// cell (x, z); false at the field's border.
bool Neighbour(const KitFieldTerrain& terrain, int& x, int& z, int& t, int beyond)
{
    // Triangle 0 is (x, z) (x+1, z+1) (x+1, z); triangle 1 is (x, z) (x, z+1) (x+1, z+1).
    static constexpr int kAcross[2][3][3] = {{{1, 0, 1}, {0, -1, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 0}, {-1, 0, 0}}};
    const int* across = kAcross[t][beyond];
    x += across[0];
    z += across[1];
    t = across[2];
    return x >= 0 && z >= 0 && x < terrain.Cells(0) && z < terrain.Cells(1);
}
} // namespace

void KitFieldContact(btManifoldPoint& point, const btCollisionObjectWrapper& body,
                     const btCollisionObjectWrapper& triangle)
{
    if (triangle.m_parent == nullptr || triangle.m_parent->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE)
        return;
    const auto& terrain = *static_cast<const KitFieldTerrain*>(triangle.m_parent->getCollisionShape());
    const btTransform& pose = triangle.getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    int x = triangle.m_partId, z = triangle.m_index >> 1, t = triangle.m_index & 1;
    btVector3 corners[3];
    const auto place = [&](int cx, int cz, int ct) {
        terrain.Triangle(cx, cz, ct, corners);
        for (btVector3& corner : corners)
            corner = pose(corner);
    };
    place(x, z, t);
    btVector3 normal = FaceNormal(corners, up);
    btVector3 deepest = DeepestPoint(body, normal, point.m_positionWorldOnA);
    const int beyond = EdgeBeyond(corners, deepest);
    if (beyond >= 0)
    {
        // The body stands beyond this triangle. Over a flat or hollow edge the
        // triangle across holds it; at a ridge or the border Bullet's closest
        // feature is the contact.
        const btVector3 plane = corners[0];
        const bool inside = Neighbour(terrain, x, z, t, beyond);
        if (inside)
            place(x, z, t);
        const btVector3 across = FaceNormal(corners, up);
        bool ridge = false;
        for (const btVector3& corner : corners)
            ridge = ridge || (corner - plane).dot(normal) < -1e-4f * (corner - plane).length();
        if (!inside || ridge)
            return;
        normal = across;
        deepest = DeepestPoint(body, normal, point.m_positionWorldOnA);
    }
    const btScalar distance = (deepest - corners[0]).dot(normal);
    point.m_normalWorldOnB = normal;
    point.m_distance1 = distance;
    point.m_positionWorldOnA = deepest;
    point.m_localPointA = body.getCollisionObject()->getWorldTransform().invXform(deepest);
    point.m_positionWorldOnB = deepest - normal * distance;
    point.m_localPointB = triangle.getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
}

namespace
{
/// The split impulse's threshold (Bullet's default): deeper contacts are
/// moved out by position, not by speed.
constexpr btScalar kDeep = -0.04f;

/// Deep in the ground, as ground raised at once leaves a body, the solver's
/// 0.2 of the depth a step took 20 steps to lift it out; the split impulse
/// moves it without speed, so 0.8 a step throws nothing.
void LiftDeepContacts(btPersistentManifold& manifold)
{
    for (int i = 0; i < manifold.getNumContacts(); ++i)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        if (point.m_distance1 < kDeep)
        {
            point.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            point.m_contactERP = 0.8f;
        }
    }
}

/// A contact of normal n (out of the field) at the field's point, depth
/// apart from the body's, whichever side of the manifold the field is.
void AddFieldContact(btManifoldResult& result, const btPersistentManifold& manifold,
                     const btCollisionObjectWrapper& field, const btVector3& n, const btVector3& onField,
                     btScalar depth)
{
    if (manifold.getBody1() == field.getCollisionObject())
        result.addContactPoint(n, onField, depth);
    else
        result.addContactPoint(-n, onField + n * depth, depth);
}

/// A box or hull on a field: a contact at each of its corners over the
/// field, from the triangle under it, and at each sample of the field
/// inside it. Bullet's convex-triangle test finds one point a step, so
/// a box landing flat turned about its first corner and slid (up to 1 m/s
/// where a box on a box stays); with every corner at once it lands flat. It
/// also sees a body that ground raised at once has left wholly under the
/// surface, which no triangle meets.
class KitPolyhedronOnField : public btCollisionAlgorithm
{
public:
    KitPolyhedronOnField(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body,
                         const btCollisionObjectWrapper* field)
        : btCollisionAlgorithm(info), m_Manifold(info.m_manifold)
    {
        if (m_Manifold == nullptr &&
            m_dispatcher->needsCollision(body->getCollisionObject(), field->getCollisionObject()))
        {
            m_Manifold = m_dispatcher->getNewManifold(body->getCollisionObject(), field->getCollisionObject());
            m_OwnManifold = true;
        }
    }
    ~KitPolyhedronOnField() override
    {
        if (m_OwnManifold && m_Manifold != nullptr)
            m_dispatcher->releaseManifold(m_Manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override
    {
        if (m_Manifold == nullptr)
            return;
        const bool swapped = body0->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper& body = swapped ? *body1 : *body0;
        const btCollisionObjectWrapper& field = swapped ? *body0 : *body1;
        result->setPersistentManifold(m_Manifold);
        Collide(body, field, *result);
        LiftDeepContacts(*m_Manifold);
        if (m_OwnManifold)
            result->refreshContactPoints();
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (m_Manifold != nullptr && m_OwnManifold)
            manifolds.push_back(m_Manifold);
    }

    struct CreateFunc : public btCollisionAlgorithmCreateFunc
    {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override
        {
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(KitPolyhedronOnField));
            const bool swapped = body0->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
            return new (memory) KitPolyhedronOnField(info, swapped ? body1 : body0, swapped ? body0 : body1);
        }
    };

private:
    void Collide(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& field,
                 btManifoldResult& result) const
    {
        const auto& terrain = *static_cast<const KitFieldTerrain*>(field.getCollisionShape());
        const auto& polyhedron = *static_cast<const btPolyhedralConvexShape*>(body.getCollisionShape());
        const btTransform& fieldPose = field.getWorldTransform();
        const btTransform toField = fieldPose.inverse() * body.getWorldTransform();
        const btScalar margin = polyhedron.getMargin();
        const btScalar reach = m_Manifold->getContactBreakingThreshold();
        btScalar deepest = 0.0f;
        for (int i = 0; i < polyhedron.getNumVertices(); ++i)
        {
            btVector3 corner;
            polyhedron.getVertex(i, corner);
            btVector3 normal, surface;
            btScalar depth;
            if (!terrain.Below(toField(corner), normal, surface, depth))
                continue;
            depth -= margin;
            deepest = std::min(deepest, depth);
            if (depth < reach)
                AddFieldContact(result, *m_Manifold, field, fieldPose.getBasis() * normal, fieldPose(surface), depth);
        }
        // The field's samples that reach into the body further than its
        // corners reach into the field (a bump under it), pushed out through
        // its bottom. A sample of flat ground is as deep as the corners, and
        // its point would only take a corner's place among the four kept.
        // Outward planes (normal, offset: n.x <= d inside): a box's six, or
        // the cooked hull's grown by the margin.
        btVector4 boxPlanes[6];
        const std::vector<KitPlane>* hullPlanes = nullptr;
        size_t planeCount = 0;
        if (body.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE)
        {
            const btVector3 half = static_cast<const btBoxShape&>(polyhedron).getHalfExtentsWithMargin();
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side)
                {
                    btVector4& plane = boxPlanes[planeCount++];
                    plane.setValue(0.0f, 0.0f, 0.0f, half[axis]);
                    plane[axis] = side == 0 ? 1.0f : -1.0f;
                }
        }
        else if (const auto* core = static_cast<const KitShapeCore*>(polyhedron.getUserPointer());
                 core != nullptr && core->convex != nullptr)
        {
            hullPlanes = &core->convex->planes;
            planeCount = hullPlanes->size();
        }
        if (planeCount == 0)
            return;
        const auto planeAt = [&](size_t i) {
            if (hullPlanes == nullptr)
                return boxPlanes[i];
            const KitPlane& plane = (*hullPlanes)[i];
            return btVector4(plane.normal.x, plane.normal.y, plane.normal.z, plane.distance + margin);
        };
        btVector3 low, high;
        polyhedron.getAabb(toField, low, high);
        const btTransform toBody = toField.inverse();
        const btVector3 up = toBody.getBasis().getColumn(1);
        terrain.VisitSamples(low, high, [&](const btVector3& sample) {
            const btVector3 inBody = toBody(sample);
            // How far the body must rise for the sample to leave it: the
            // nearest face met going down from the sample (along -up in the
            // body's frame).
            btScalar rise = BT_LARGE_FLOAT;
            for (size_t i = 0; i < planeCount; ++i)
            {
                const btVector4 plane = planeAt(i);
                const btVector3 n(plane.x(), plane.y(), plane.z());
                const btScalar inside = plane.w() - n.dot(inBody);
                if (inside <= 0.0f)
                    return;
                const btScalar down = -n.dot(up);
                if (down > 1e-6f)
                    rise = std::min(rise, inside / down);
            }
            if (rise < BT_LARGE_FLOAT && rise > 1e-3f - deepest)
                AddFieldContact(result, *m_Manifold, field, fieldPose.getBasis().getColumn(1), fieldPose(sample), -rise);
        });
    }

    btPersistentManifold* m_Manifold;
    bool m_OwnManifold = false;
};

/// A sphere or capsule on a field: Bullet's triangles (their contacts made
/// again by KitFieldContact), and, when the body lies wholly under the
/// surface, where no triangle meets its box, a contact at its deepest point
/// below the triangle under its centre.
class KitRoundOnField : public btCollisionAlgorithm
{
public:
    KitRoundOnField(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                    const btCollisionObjectWrapper* body1, bool swapped)
        : btCollisionAlgorithm(info)
    {
        void* memory = m_dispatcher->allocateCollisionAlgorithm(sizeof(btConvexConcaveCollisionAlgorithm));
        m_Triangles = new (memory) btConvexConcaveCollisionAlgorithm(info, body0, body1, swapped);
    }
    ~KitRoundOnField() override
    {
        m_Triangles->~btConvexConcaveCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_Triangles);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override
    {
        m_Triangles->processCollision(body0, body1, info, result);
        btManifoldArray manifolds;
        m_Triangles->getAllContactManifolds(manifolds);
        if (manifolds.size() != 1)
            return;
        AddUnderground(FieldFirst(body0) ? *body1 : *body0, FieldFirst(body0) ? *body0 : *body1, *manifolds[0], *result);
        LiftDeepContacts(*manifolds[0]);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { m_Triangles->getAllContactManifolds(manifolds); }

    struct CreateFunc : public btCollisionAlgorithmCreateFunc
    {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override
        {
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(KitRoundOnField));
            return new (memory) KitRoundOnField(info, body0, body1, FieldFirst(body0));
        }
    };

private:
    static bool FieldFirst(const btCollisionObjectWrapper* body0)
    {
        return body0->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
    }

    static void AddUnderground(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& field,
                               btPersistentManifold& manifold, btManifoldResult& result)
    {
        const auto& terrain = *static_cast<const KitFieldTerrain*>(field.getCollisionShape());
        const btTransform& fieldPose = field.getWorldTransform();
        btVector3 normal, surface;
        btScalar height;
        if (!terrain.Below(fieldPose.invXform(body.getWorldTransform().getOrigin()), normal, surface, height))
            return;
        const btVector3 n = fieldPose.getBasis() * normal;
        const auto& convex = *static_cast<const btConvexShape*>(body.getCollisionShape());
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btScalar over = n.dot(basis * convex.localGetSupportingVertex(basis.transpose() * n));
        // The body's top is under the plane: Bullet skipped every triangle.
        if (height + over >= 0.0f)
            return;
        const btVector3 deepest = DeepestPoint(body, n, body.getWorldTransform().getOrigin());
        const btScalar depth = (deepest - fieldPose(surface)).dot(n);
        result.setPersistentManifold(&manifold);
        AddFieldContact(result, manifold, field, n, deepest - n * depth, depth);
        result.refreshContactPoints();
    }

    btConvexConcaveCollisionAlgorithm* m_Triangles;
};
} // namespace

btCollisionAlgorithmCreateFunc* KitMakePolyhedronOnFieldCreateFunc()
{
    return new KitPolyhedronOnField::CreateFunc();
}

btCollisionAlgorithmCreateFunc* KitMakeRoundOnFieldCreateFunc()
{
    return new KitRoundOnField::CreateFunc();
}
