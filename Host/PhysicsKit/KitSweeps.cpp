// Sweeps and overlap tests. A swept sphere is an exact ray test against the
// shape grown by the radius (a box's, hull's or triangle's faces pushed out,
// their edges swept, a mesh's triangles from its tree); a capsule goes
// through Bullet's convex cast with the target's margin 0 (a hull keeps its
// skin width in the simulation, not here). Overlaps are closed forms
// for a sphere against the primitives and GJK on the shapes' cores otherwise.

#include "KitInternal.h"
#include "KitRaycast.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <optional>

namespace
{
// Lets the box test below treat the axes by number; 0, 1 and 2 stand for x, y and z.
NxReal& Component(NxVec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

NxReal Component(const NxVec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

/// Distance from a point to the box of half extents half about the origin (0 inside).
NxReal PointBoxDistance(const NxVec3& p, const NxVec3& half)
{
    // An axis adds only what sticks out past the box. For half extents (1,1,1) the point (4,5,0)
    // sticks out by (3,4,0) and is 5 away.
    const NxVec3 outside(std::max(std::fabs(p.x) - half.x, 0.0f), std::max(std::fabs(p.y) - half.y, 0.0f),
                         std::max(std::fabs(p.z) - half.z, 0.0f));
    return outside.magnitude();
}

/// Distance from a point to the segment along y from -halfHeight to halfHeight.
NxReal PointAxisDistance(const NxVec3& p, NxReal halfHeight)
{
    // Clamping y finds the nearest point of the segment. With halfHeight 1, the point (3,5,0) is
    // nearest to (0,1,0), which is 5 away.
    return (p - NxVec3(0.0f, std::clamp(p.y, -halfHeight, halfHeight), 0.0f)).magnitude();
}

/// The ray against the box grown by radius (rounded edges and corners): the
/// union of three slabs, each the box grown along one axis, and the twelve
/// edges swept by radius.
bool KitRayRoundedBox(const NxVec3& origin, const NxVec3& direction, const NxVec3& half, NxReal radius,
                      NxReal maxDistance, KitLocalHit& hit)
{
    bool found = false;
    // Shrinks with each hit taken, so later tests can turn down farther candidates early.
    NxReal best = maxDistance;
    auto consider = [&](bool ok, const KitLocalHit& candidate) {
        // The first hit is taken even at exactly the greatest distance; after that a candidate
        // must be strictly closer, so the earlier one wins a tie.
        if (ok && (!found || candidate.distance < best))
        {
            hit = candidate;
            best = candidate.distance;
            found = true;
        }
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        NxVec3 grown = half;
        Component(grown, axis) += radius;
        KitLocalHit candidate;
        // The candidate is passed by reference, so the lambda sees what the ray test has written
        // into it, whichever argument is evaluated first.
        consider(KitRayBox(origin, direction, grown, best, candidate), candidate);
    }
    // An edge along axis a sits at (+-half b, +-half c); the capsule test
    // wants its axis on y, so b, a, c become x, y, z.
    for (int a = 0; a < 3; ++a)
    {
        // For a = 0 the edge runs along x, b is y and c is z: the four edges sit at (0, ±half.y,
        // ±half.z), and the ray's y, x, z become the capsule's x, y, z.
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (int sb = -1; sb <= 1; sb += 2)
            for (int sc = -1; sc <= 1; sc += 2)
            {
                NxVec3 centre;
                Component(centre, b) = sb * Component(half, b);
                Component(centre, c) = sc * Component(half, c);
                const NxVec3 o = origin - centre;
                // This order of axes mirrors space, which does no harm because a capsule looks the
                // same in a mirror. The normal is put back by the same exchange below.
                const NxVec3 local(Component(o, b), Component(o, a), Component(o, c));
                const NxVec3 dir(Component(direction, b), Component(direction, a), Component(direction, c));
                KitLocalHit candidate;
                // The capsule's round ends are the box's corners grown by radius, so corners need
                // no test of their own.
                if (!KitRayCapsule(local, dir, radius, Component(half, a), best, candidate))
                    continue;
                NxVec3 normal;
                Component(normal, b) = candidate.normal.x;
                Component(normal, a) = candidate.normal.y;
                Component(normal, c) = candidate.normal.z;
                candidate.normal = normal;
                consider(true, candidate);
            }
    }
    return found;
}

/// The ray against the capsule from a to b of the radius, in any direction.
bool KitRaySegmentCapsule(const NxVec3& origin, const NxVec3& direction, const NxVec3& a, const NxVec3& b,
                          NxReal radius, NxReal maxDistance, KitLocalHit& hit)
{
    // Builds a frame with the segment along y and its middle at the origin, runs the upright
    // capsule test in it and turns the normal back to the caller's frame.
    const NxVec3 axis = b - a;
    const NxReal length = axis.magnitude();
    // Ends that coincide have no direction to build a frame from, and the capsule is then a sphere
    // about a.
    if (length <= 0.0f)
        return KitRaySphere(origin - a, direction, radius, maxDistance, hit);
    const NxVec3 y = axis * (1.0f / length);
    // The helper axis must not be nearly parallel to y, or the cross product would shrink towards
    // zero. A segment along x has |y.x| = 1 and so takes (0,1,0) instead.
    NxVec3 x = (std::fabs(y.x) < 0.9f ? NxVec3(1, 0, 0) : NxVec3(0, 1, 0)).cross(y);
    x = x * (1.0f / x.magnitude());
    const NxVec3 z = x.cross(y);
    const NxVec3 o = origin - (a + b) * 0.5f;
    if (!KitRayCapsule(NxVec3(o.dot(x), o.dot(y), o.dot(z)), NxVec3(direction.dot(x), direction.dot(y), direction.dot(z)),
                       radius, length * 0.5f, maxDistance, hit))
        return false;
    // The hit distance needs no such step, since turning and shifting the frame keeps lengths.
    hit.normal = x * hit.normal.x + y * hit.normal.y + z * hit.normal.z;
    return true;
}

/// The ray entering the flat side of a convex polygon pushed out by radius
/// along its unit normal; the loop may wind either way about it.
bool KitRayOffsetPolygon(const NxVec3& origin, const NxVec3& direction, const NxVec3* loop, size_t count,
                         const NxVec3& normal, NxReal radius, NxReal maxDistance, KitLocalHit& hit)
{
    // Only a ray going against the normal can enter; one running along the face or leaving it is
    // left to the edges or the other side.
    const NxReal rate = normal.dot(direction);
    if (rate >= 0.0f)
        return false;
    // With the face in y = 0, its normal up, radius 0.5 and a ray straight down from y = 3, t = (0
    // + 0.5 - 3) / -1 = 2.5, where the sphere's centre is 0.5 above the face.
    const NxReal t = (normal.dot(loop[0]) + radius - normal.dot(origin)) / rate;
    // The negated form turns away a NaN t as well.
    if (!(t >= 0.0f && t <= maxDistance))
        return false;
    // Brought back from the pushed-out plane to the face's own, where it can be compared with the
    // corners.
    const NxVec3 p = origin + direction * t - normal * radius;
    // A point within a convex loop lies on the same side of each edge. Having seen both signs
    // means it is outside, whichever way the loop winds, and a point exactly on an edge counts for
    // neither sign.
    bool negative = false, positive = false;
    for (size_t i = 0; i < count; ++i)
    {
        const NxVec3& from = loop[i];
        const NxVec3& to = loop[(i + 1) % count];
        const NxReal side = (to - from).cross(p - from).dot(normal);
        negative |= side < 0.0f;
        positive |= side > 0.0f;
    }
    if (negative && positive)
        return false;
    // Only the distance and normal are written; the face number comes from the caller through
    // Offer.
    hit.distance = t;
    hit.normal = normal;
    return true;
}

/// Keeps the closest of the candidate hits offered.
struct ClosestLocalHit
{
    // The limit is also the starting best, and callers pass best on to the next ray test, so the
    // search narrows as hits come in.
    explicit ClosestLocalHit(NxReal maxDistance) : best(maxDistance) {}
    void Offer(bool ok, const KitLocalHit& candidate, NxU32 face)
    {
        // Without a hit so far, one at exactly the limit is still taken; later ones have to be
        // strictly closer.
        if (ok && (!found || candidate.distance < best))
        {
            hit = candidate;
            // Replaces the face from the candidate, since the helper tests know nothing of which
            // triangle or face they work for.
            hit.face = face;
            best = candidate.distance;
            found = true;
        }
    }
    NxReal best;
    bool found = false;
    KitLocalHit hit;
};

/// A sphere (its centre on the ray) against a triangle from either side: its
/// two faces pushed out by radius and its edges swept by it.
void SweepTriangle(const NxVec3& origin, const NxVec3& direction, const NxVec3 (&corners)[3], NxReal radius,
                   NxU32 face, ClosestLocalHit& closest)
{
    const NxVec3 n = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    const NxReal area = n.magnitude();
    KitLocalHit candidate;
    // A triangle without area has no normal to push out along, so its edges alone stand for it.
    if (area > 0.0f)
    {
        const NxVec3 normal = n * (1.0f / area);
        closest.Offer(KitRayOffsetPolygon(origin, direction, corners, 3, normal, radius, closest.best, candidate),
                      candidate, face);
        // The second test with the normal reversed makes the triangle solid from both sides. The
        // same corners serve, as the polygon test accepts either winding.
        closest.Offer(KitRayOffsetPolygon(origin, direction, corners, 3, -normal, radius, closest.best, candidate),
                      candidate, face);
    }
    for (int i = 0; i < 3; ++i)
        closest.Offer(KitRaySegmentCapsule(origin, direction, corners[i], corners[(i + 1) % 3], radius, closest.best,
                                           candidate),
                      candidate, face);
}

/// The mesh's triangles a swept sphere's box meets, each swept exactly.
class MeshSphereSweep : public btTriangleCallback
{
public:
    MeshSphereSweep(const NxVec3& origin, const NxVec3& direction, NxReal radius, ClosestLocalHit& closest)
        : m_Origin(origin), m_Direction(direction), m_Radius(radius), m_Closest(closest)
    {
    }
    void processTriangle(btVector3* triangle, int, int triangleIndex) override
    {
        // Copied out and converted first, as the array belongs to Bullet and is good only during
        // the call.
        const NxVec3 corners[3] = {ToNx(triangle[0]), ToNx(triangle[1]), ToNx(triangle[2])};
        SweepTriangle(m_Origin, m_Direction, corners, m_Radius, static_cast<NxU32>(triangleIndex), m_Closest);
    }

private:
    NxVec3 m_Origin, m_Direction;
    NxReal m_Radius;
    // A reference, so the caller reads the result from its own object once the tree walk is over.
    ClosestLocalHit& m_Closest;
};

/// A sphere against a hull: its faces pushed out by radius, its edges swept.
bool KitRayRoundedHull(const NxVec3& origin, const NxVec3& direction, const KitConvexMesh& hull, NxReal radius,
                       NxReal maxDistance, KitLocalHit& hit)
{
    ClosestLocalHit closest(maxDistance);
    std::vector<NxVec3> loop;
    for (size_t f = 0; f < hull.faces.size(); ++f)
    {
        // faces[f] and planes[f] describe the same face, which the plane used further down depends
        // on.
        const std::vector<NxU32>& indices = hull.faces[f];
        if (indices.size() < 3)
            continue;
        // The one vector is reused from face to face to save allocations.
        loop.clear();
        for (NxU32 index : indices)
            loop.push_back(hull.vertices[index]);
        // The cooked plane of the face (its Newell normal), not three of its corners.
        KitLocalHit candidate;
        closest.Offer(KitRayOffsetPolygon(origin, direction, loop.data(), loop.size(), hull.planes[f].normal, radius,
                                          closest.best, candidate),
                      candidate, static_cast<NxU32>(f));
        // An edge shared by two faces is swept twice; the second result is no closer, so the first
        // face keeps the hit.
        for (size_t i = 0; i < loop.size(); ++i)
            closest.Offer(KitRaySegmentCapsule(origin, direction, loop[i], loop[(i + 1) % loop.size()], radius,
                                               closest.best, candidate),
                          candidate, static_cast<NxU32>(f));
    }
    if (closest.found)
        hit = closest.hit;
    return closest.found;
}

NxShapesType SweptKinds(NxU32 flags)
{
    // With neither flag set the result is no kind at all.
    return static_cast<NxShapesType>(((flags & NX_SF_STATICS) ? NX_STATIC_SHAPES : 0) |
                                     ((flags & NX_SF_DYNAMICS) ? NX_DYNAMIC_SHAPES : 0));
}

/// A sweep's hits: every one up to the room there is, or the closest only.
class SweepHits
{
public:
    SweepHits(NxU32 flags, void* userData, NxU32 capacity, NxSweepQueryHit* hits)
        : m_All((flags & NX_SF_ALL_HITS) != 0), m_UserData(userData), m_Capacity(capacity), m_Hits(hits)
    {
    }
    void Add(NxSweepQueryHit hit)
    {
        // Stamped on the hit here, so the shapes' own sweep functions needn't know about the
        // caller's pointer.
        hit.userData = m_UserData;
        if (m_All)
        {
            // Once the room is used up, further hits are dropped without a word, in the order the
            // shapes were tried and not by distance. With a capacity of 2 and five touches, the
            // first two found are kept.
            if (m_Count < m_Capacity)
                m_Hits[m_Count++] = hit;
        }
        else if (m_Count == 0 || hit.t < m_Hits[0].t)
        {
            // Written without looking at the capacity, so whoever makes this object must first
            // make sure there is room for one hit; both users return early on capacity 0 or a null
            // array.
            m_Hits[0] = hit;
            m_Count = 1;
        }
    }
    NxU32 Finish(NxUserEntityReport<NxSweepQueryHit>* report)
    {
        // The report is called once with the whole batch, and not at all when nothing was hit.
        if (report != nullptr && m_Count > 0)
            report->onEvent(m_Count, m_Hits);
        return m_Count;
    }

private:
    bool m_All;
    void* m_UserData;
    NxU32 m_Capacity;
    NxSweepQueryHit* m_Hits;
    NxU32 m_Count = 0;
};

// Gives the transform that carries an upright Bullet capsule onto the one from p0 to p1, and half
// the distance between those ends. For p0 = (0,0,0) and p1 = (4,0,0), halfHeight is 2, y turns
// onto x and the centre is (2,0,0).
btTransform CapsuleTransform(const NxCapsule& capsule, btScalar& halfHeight)
{
    const btVector3 p0 = ToBt(capsule.p0), p1 = ToBt(capsule.p1);
    const btVector3 axis = p1 - p0;
    halfHeight = axis.length() * 0.5f;
    btQuaternion rotation = btQuaternion::getIdentity();
    // Ends that meet have no direction, and dividing by their distance would give NaN, so the
    // rotation stays the identity.
    if (halfHeight > 0.0f)
    {
        // Named variables, because Bullet's function takes both vectors by non-const reference.
        btVector3 up(0, 1, 0), direction = axis / (2.0f * halfHeight);
        rotation = shortestArcQuatNormalize2(up, direction);
    }
    return btTransform(rotation, (p0 + p1) * 0.5f);
}

/// The query's Bullet shape: a sphere when the capsule's ends meet.
class QueryShape
{
public:
    // Builds the shape inside this object, without a heap allocation. The shape pointer refers to
    // one of the optional members, so the object must stay where it is and outlive the query; a
    // copy would point into the original.
    explicit QueryShape(const NxCapsule& capsule)
    {
        btScalar halfHeight;
        transform = CapsuleTransform(capsule, halfHeight);
        if (halfHeight > 0.0f)
            shape = &capsule_.emplace(capsule.radius, 2.0f * halfHeight);
        else
            shape = &sphere_.emplace(capsule.radius);
    }
    btConvexShape* shape;
    btTransform transform;

private:
    std::optional<btCapsuleShape> capsule_;
    std::optional<btSphereShape> sphere_;
};

/// Whether two convex shapes overlap: GJK on their cores, then the margins.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb)
{
    btGjkEpaSolver2::sResults results;
    // Distance answers false when the cores themselves meet, and that is an overlap whatever the
    // margins are.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), results))
        return true;
    // A sphere's core is its centre and its margin is its radius: two spheres of radius 1 with
    // centres 1.5 apart overlap, as 1.5 <= 2. Shapes that just touch count as overlapping.
    return results.distance <= a.getMargin() + b.getMargin();
}

/// A hull with margin 0: its cooked vertices as they are.
void FillExactHull(btConvexHullShape& hull, const KitConvexMesh& mesh)
{
    // The bounds are left alone while points go in and worked out once afterwards, instead of
    // again for each vertex.
    for (const NxVec3& v : mesh.vertices)
        hull.addPoint(ToBt(v), false);
    hull.recalcLocalAabb();
    // A new hull starts with Bullet's default margin, which would make it larger than its
    // vertices.
    hull.setMargin(0.0f);
}

/// Whether any triangle of the mesh within the query's bounds overlaps it.
class MeshOverlapCallback : public btTriangleCallback
{
public:
    // Keeps references to the shape and the transform, so both must outlive the triangle walk.
    MeshOverlapCallback(const btConvexShape& query, const btTransform& queryInMesh)
        : m_Query(query), m_QueryInMesh(queryInMesh)
    {
    }
    void processTriangle(btVector3* triangle, int, int) override
    {
        // The walk can't be stopped from here, so the triangles that remain after a hit are passed
        // over cheaply.
        if (found)
            return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        shape.setMargin(0.0f);
        // The triangle's corners are already in the mesh's frame, and the query was brought into
        // it too, hence the identity.
        found = ConvexOverlap(m_Query, m_QueryInMesh, shape, btTransform::getIdentity());
    }
    bool found = false;

private:
    const btConvexShape& m_Query;
    const btTransform& m_QueryInMesh;
};

/// The closest touch of a convex cast against a mesh's triangles, in world space.
class MeshSweepCallback : public btTriangleConvexcastCallback
{
public:
    using btTriangleConvexcastCallback::btTriangleConvexcastCallback;
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        // Remembered before the base runs, because the base calls reportHit from within and passes
        // only the triangle's index, not its corners.
        m_Current = triangle;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }
    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int,
                       int triangleIndex) override
    {
        // Keeps the smallest fraction itself; the triangles come in the order of the walk, not by
        // distance.
        if (!found || fraction < best)
        {
            found = true;
            best = fraction;
            hitNormal = normal;
            hitPoint = point;
            face = triangleIndex;
            for (int i = 0; i < 3; ++i)
                hitTriangle[i] = m_Current[i];
        }
        return fraction;
    }
    bool found = false;
    btScalar best = 1.0f;
    btVector3 hitNormal, hitPoint;
    /// The touched triangle, in the mesh's frame.
    btVector3 hitTriangle[3];
    int face = 0;

private:
    const btVector3* m_Current = nullptr;
};

/// The world normal of a touch a convex cast of a box or hull found, from
/// the target toward the swept shape: the two shapes' separation just before
/// the touch, by GJK. Bullet's cast answers, for a face of a swept box or
/// hull, that face's normal in the shape's own frame, unturned (measured
/// against the query oracle); its normals for swept capsules and spheres are
/// kept (a separation a little before the touch turns a curved shape's
/// normal by more than the cast errs). False when nothing was changed.
bool SeparationNormal(const btConvexShape& swept, const btTransform& at, const btVector3& direction,
                      const btConvexShape& target, const btTransform& targetPose, btVector3& normal)
{
    // Boxes and hulls are polyhedral to Bullet; spheres and capsules aren't, and leave with their
    // normal unchanged.
    if (!swept.isPolyhedral())
        return false;
    // Tries a small step back first, which stays nearest to the touch, and a larger one if the
    // shapes still meet there or their gap is too small to give a direction.
    for (const btScalar backOff : {btScalar(1e-3), btScalar(1e-2)})
    {
        btTransform before = at;
        // Direction must have length 1 for the step to be a distance: both callers divide the
        // motion by its length.
        before.setOrigin(at.getOrigin() - direction * backOff);
        btGjkEpaSolver2::sResults results;
        if (!btGjkEpaSolver2::Distance(&swept, before, &target, targetPose, direction, results))
            continue;
        // The first witness lies on the swept shape and the second on the target, so the
        // difference points from the target towards the swept shape.
        const btVector3 apart = results.witnesses[0] - results.witnesses[1];
        // Below a gap of about 1e-7 the difference is mostly rounding, and normalising it would
        // give a random direction.
        if (apart.length2() > btScalar(1e-14))
        {
            normal = apart.normalized();
            return true;
        }
    }
    return false;
}

/// A triangle sweep's hit (a field's or a mesh's): false when none was
/// found; otherwise its normal, point, fraction and face, the normal taken
/// from the separation just before the touch where that is sharper.
bool TakeTriangleHit(const MeshSweepCallback& callback, const btConvexShape& swept, const btTransform& from,
                     const NxVec3& motion, btScalar length, const btTransform& trianglesPose, btVector3& normal,
                     btVector3& point, btScalar& fraction, int& face)
{
    if (!callback.found)
        return false;
    normal = callback.hitNormal;
    point = callback.hitPoint;
    fraction = callback.best;
    face = callback.face;
    // Rebuilt from the copied corners in the triangles' frame; trianglesPose places it in the
    // world for the separation test.
    btTriangleShape triangle(callback.hitTriangle[0], callback.hitTriangle[1], callback.hitTriangle[2]);
    triangle.setMargin(0.0f);
    btTransform at = from;
    // The fraction is a share of the whole motion, so this is where the swept shape stands at the
    // touch.
    at.setOrigin(from.getOrigin() + ToBt(motion) * fraction);
    // The result can be ignored: when it is false, the normal from the cast is still in place.
    SeparationNormal(swept, at, ToBt(motion) / length, triangle, trianglesPose, normal);
    return true;
}
} // namespace

bool KitShapeCore::OverlapsCapsule(const NxCapsule& capsule) const
{
    // Has to be a named local, since the shape it hands out lives within it.
    const QueryShape query(capsule);
    return OverlapsConvex(*query.shape, query.transform);
}

bool KitShapeCore::OverlapsConvex(const btConvexShape& shape, const btTransform& transform) const
{
    const btTransform shapeTransform = ToBt(GlobalPose());
    switch (type)
    {
        case NX_SHAPE_BOX:
        case NX_SHAPE_SPHERE:
        case NX_SHAPE_CAPSULE:
            // The box was built with margin 0 and the round kinds carry no skin, so for these the
            // simulation's own shape is already exact.
            return ConvexOverlap(shape, transform, *static_cast<btConvexShape*>(bulletShape),
                                 shapeTransform);
        case NX_SHAPE_CONVEX:
        {
            // The simulation's hull has the skin width as margin and would report overlaps too
            // early, so one without margin is built for the test.
            btConvexHullShape hull;
            FillExactHull(hull, *convex);
            return ConvexOverlap(shape, transform, hull, shapeTransform);
        }
        case NX_SHAPE_MESH:
        {
            // Takes the query into the mesh's frame, where the tree and the triangles are, rather
            // than moving the triangles out.
            const btTransform queryInMesh = shapeTransform.inverse() * transform;
            btVector3 min, max;
            shape.getAabb(queryInMesh, min, max);
            MeshOverlapCallback callback(shape, queryInMesh);
            // Walks the mesh's shared shape, and only the triangles near the query's box reach the
            // callback.
            triangles->shape->processAllTriangles(&callback, min, max);
            return callback.found;
        }
        case NX_SHAPE_HEIGHTFIELD:
        {
            // The field's triangles in its terrain shape's own (centred) frame.
            const auto& placed = *static_cast<const btCompoundShape*>(bulletShape);
            // A height field has one frame more than a mesh: the child transform that puts the
            // centred terrain in its place within the shape.
            const btTransform queryInField = (shapeTransform * placed.getChildTransform(0)).inverse() * transform;
            btVector3 min, max;
            shape.getAabb(queryInField, min, max);
            MeshOverlapCallback callback(shape, queryInField);
            static_cast<const btConcaveShape*>(placed.getChildShape(0))->processAllTriangles(&callback, min, max);
            return callback.found;
        }
        default: return false;
    }
}

bool KitShapeCore::OverlapsSphere(const NxSphere& sphere) const
{
    // Tested here as well, because a shape's own checkOverlapSphere comes straight to this
    // function without the scene's check.
    if (!sphere.center.isFinite() || !NxIsFinite(sphere.radius))
        return false;
    const NxMat34 pose = GlobalPose();
    const NxVec3 local = pose.M.transpose() * (sphere.center - pose.t);
    switch (type)
    {
        // The primitives have closed forms, measured in the shape's frame, where the box is
        // centred and the capsule stands along y. Touching counts as overlapping.
        case NX_SHAPE_BOX: return PointBoxDistance(local, dimensions) <= sphere.radius;
        case NX_SHAPE_SPHERE: return local.magnitude() <= radius + sphere.radius;
        case NX_SHAPE_CAPSULE: return PointAxisDistance(local, height * 0.5f) <= radius + sphere.radius;
        default:
        {
            NxCapsule capsule;
            // A capsule with both ends at one point becomes a sphere in QueryShape, so hulls,
            // meshes and fields share the general path.
            capsule.p0 = capsule.p1 = sphere.center;
            capsule.radius = sphere.radius;
            return OverlapsCapsule(capsule);
        }
    }
}

// Picks the most exact way there is: a sphere against anything but a height field becomes a ray
// against the grown shape, a capsule against a sphere is turned round into the same, and the rest
// goes to SweepConvex. In a hit, t is the share of the motion covered, from 0 to 1. A miss leaves
// hit alone.
bool KitShapeCore::Sweep(const NxCapsule& capsule, const NxVec3& motion, NxSweepQueryHit& hit) const
{
    const NxReal length = motion.magnitude();
    const NxMat34 pose = GlobalPose();
    // An exact comparison: ends that differ by the least amount make a capsule and take the
    // general path.
    const bool sphereCast = capsule.p0 == capsule.p1;
    if (sphereCast && type != NX_SHAPE_HEIGHTFIELD)
    {
        const NxMat33 toLocal = pose.M.transpose();
        const NxVec3 origin = toLocal * (capsule.p0 - pose.t);
        NxSphere start{capsule.p0, capsule.radius};
        // Comes before the cast, because the face tests accept only a ray that enters from outside
        // and wouldn't see a start within the shape.
        if (OverlapsSphere(start))
        {
            // Overlapped at the start: a touch at 0, facing the motion.
            hit.t = 0.0f;
            hit.point = capsule.p0;
            // Without any motion there is nothing to face, and up is given instead.
            hit.normal = length > 0.0f ? motion * (-1.0f / length) : NxVec3(0.0f, 1.0f, 0.0f);
            hit.faceID = hit.internalFaceID = 0;
            hit.hitShape = &iface;
            return true;
        }
        // No overlap and no motion means no touch; it also keeps the divisions by length below
        // from dividing by zero.
        if (length <= 0.0f)
            return false;
        // Brought to length 1, so the distances the ray tests return are true lengths, comparable
        // with length.
        const NxVec3 direction = toLocal * (motion * (1.0f / length));
        KitLocalHit local;
        bool found = false;
        switch (type)
        {
            case NX_SHAPE_BOX:
                found = KitRayRoundedBox(origin, direction, dimensions, capsule.radius, length, local);
                break;
            // A sphere against a sphere is a ray against one with both radii added: radii 2 and
            // 0.5 give a target of 2.5.
            case NX_SHAPE_SPHERE: found = KitRaySphere(origin, direction, radius + capsule.radius, length, local); break;
            case NX_SHAPE_CAPSULE:
                found = KitRayCapsule(origin, direction, radius + capsule.radius, height * 0.5f, length, local);
                break;
            case NX_SHAPE_CONVEX:
                found = KitRayRoundedHull(origin, direction, *convex, capsule.radius, length, local);
                break;
            case NX_SHAPE_MESH:
            {
                ClosestLocalHit closest(length);
                MeshSphereSweep sweep(origin, direction, capsule.radius, closest);
                const NxVec3 end = origin + direction * length;
                const btVector3 grow(capsule.radius, capsule.radius, capsule.radius);
                // The box around the centre's path, grown by the radius on each side. A centre
                // going from x = 0 to x = 10 with radius 0.5 asks the tree for the triangles from
                // x = -0.5 to 10.5.
                btVector3 min = ToBt(origin), max = ToBt(origin);
                min.setMin(ToBt(end));
                max.setMax(ToBt(end));
                triangles->shape->processAllTriangles(&sweep, min - grow, max + grow);
                found = closest.found;
                local = closest.hit;
                break;
            }
            default: return false;
        }
        if (!found)
            return false;
        // Where the swept sphere's centre is at the touch, still in the shape's frame.
        const NxVec3 centre = origin + direction * local.distance;
        hit.t = local.distance / length;
        hit.normal = pose.M * local.normal;
        // The touch is one radius from the centre, against the normal; the pose then takes it into
        // the world.
        hit.point = pose * (centre - local.normal * capsule.radius);
        // Only meshes report a face here; the face number a hull's test worked out is not passed
        // on.
        hit.faceID = hit.internalFaceID = type == NX_SHAPE_MESH ? local.face : 0;
        hit.hitShape = &iface;
        return true;
    }

    if (type == NX_SHAPE_SPHERE && length > 0.0f)
    {
        // A capsule against a sphere, exactly: the sphere's centre cast back
        // along the motion against the capsule grown by the sphere's radius.
        const NxVec3 direction = motion * (1.0f / length);
        // Settled first for the same reason as with the sphere above, and placed at the capsule's
        // middle.
        if (OverlapsCapsule(capsule))
        {
            hit.t = 0.0f;
            hit.point = (capsule.p0 + capsule.p1) * 0.5f;
            hit.normal = direction * -1.0f;
            hit.faceID = hit.internalFaceID = 0;
            hit.hitShape = &iface;
            return true;
        }
        KitLocalHit local;
        // Needs no local frame: the sphere's centre and the capsule's ends are all in world space.
        // A capsule of radius 0.5 at x = 0 going 10 along x meets a sphere of radius 1 at x = 5
        // after 3.5, so t is 0.35 and the touch is at x = 4.
        if (!KitRaySegmentCapsule(pose.t, direction * -1.0f, capsule.p0, capsule.p1, capsule.radius + radius, length,
                                  local))
            return false;
        // The grown capsule's normal at the centre points from the capsule
        // toward the sphere; the sphere's surface there faces back.
        hit.t = local.distance / length;
        hit.normal = local.normal * -1.0f;
        hit.point = pose.t + local.normal * -radius;
        hit.faceID = hit.internalFaceID = 0;
        hit.hitShape = &iface;
        return true;
    }
    // Left for Bullet are capsules against boxes, capsules, hulls, meshes and fields, and spheres
    // against fields.
    const QueryShape query(capsule);
    return SweepConvex(*query.shape, query.transform, motion, hit);
}

// Moves any convex shape along motion without turning it and finds the first touch. Meshes and
// fields go triangle by triangle through a callback, the single convex kinds through one cast;
// both ways then meet to set the normal's side and fill the hit.
bool KitShapeCore::SweepConvex(const btConvexShape& shape, const btTransform& from, const NxVec3& motion,
                               NxSweepQueryHit& hit) const
{
    const NxReal length = motion.magnitude();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(motion));
    const btTransform shapeTransform = ToBt(GlobalPose());
    // An overlap at the start is answered as t = 0 without a cast, at the shape's origin and
    // facing against the motion.
    if (OverlapsConvex(shape, from))
    {
        hit.t = 0.0f;
        hit.point = ToNx(from.getOrigin());
        hit.normal = length > 0.0f ? motion * (-1.0f / length) : NxVec3(0.0f, 1.0f, 0.0f);
        hit.faceID = hit.internalFaceID = 0;
        hit.hitShape = &iface;
        return true;
    }
    if (length <= 0.0f)
        return false;
    btVector3 normal, point;
    btScalar fraction;
    int face = 0;
    if (type == NX_SHAPE_HEIGHTFIELD)
    {
        const auto& placed = *static_cast<const btCompoundShape*>(bulletShape);
        // Where the centred terrain stands in the world: the shape's pose and then the child's
        // offset.
        const btTransform fieldFrame = shapeTransform * placed.getChildTransform(0);
        MeshSweepCallback callback(&shape, from, to, fieldFrame, 0.0f);
        // The triangles under the cast's swept box, in the terrain shape's frame.
        const btTransform toField = fieldFrame.inverse();
        // The swept shape doesn't turn, so the boxes at start and end joined together cover the
        // path between them.
        btVector3 min, max, endMin, endMax;
        shape.getAabb(toField * from, min, max);
        shape.getAabb(toField * to, endMin, endMax);
        min.setMin(endMin);
        max.setMax(endMax);
        static_cast<const btConcaveShape*>(placed.getChildShape(0))->processAllTriangles(&callback, min, max);
        if (!TakeTriangleHit(callback, shape, from, motion, length, fieldFrame, normal, point, fraction, face))
            return false;
    }
    else if (type == NX_SHAPE_MESH)
    {
        MeshSweepCallback callback(&shape, from, to, shapeTransform, 0.0f);
        // The tree sweeps the cast's box (about its centre, in the mesh's frame) from start to end.
        const btTransform toMesh = shapeTransform.inverse();
        btVector3 min, max;
        // Only the rotation is used, so the box lies about the origin; the tree adds the box to
        // the moving centre itself, and a position here would count twice.
        shape.getAabb(btTransform(toMesh.getBasis() * from.getBasis()), min, max);
        triangles->shape->performConvexcast(&callback, toMesh * from.getOrigin(), toMesh * to.getOrigin(), min, max);
        if (!TakeTriangleHit(callback, shape, from, motion, length, shapeTransform, normal, point, fraction, face))
            return false;
    }
    else
    {
        // Declared outside the branch because target may point at it until the cast and the
        // separation test are done.
        btConvexHullShape hull;
        const btConvexShape* target = static_cast<const btConvexShape*>(bulletShape);
        if (type == NX_SHAPE_CONVEX)
        {
            // As in the overlap test, the cooked vertices without skin replace the simulation's
            // hull.
            FillExactHull(hull, *convex);
            target = &hull;
        }
        else if (type != NX_SHAPE_BOX && type != NX_SHAPE_SPHERE && type != NX_SHAPE_CAPSULE)
            return false;
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver penetration;
        btContinuousConvexCollision cast(&shape, target, &simplex, &penetration);
        btConvexCast::CastResult result;
        // Set to the full motion before the cast, so a fraction above 1 can afterwards be told
        // apart as no touch.
        result.m_fraction = 1.0f;
        // The target's start and end transforms are the same, as only the swept shape moves. A
        // normal too short to normalise is treated as no hit.
        if (!cast.calcTimeOfImpact(from, to, shapeTransform, shapeTransform, result) ||
            result.m_normal.length2() <= 0.0001f || result.m_fraction > 1.0f)
            return false;
        normal = result.m_normal.normalized();
        point = result.m_hitPoint;
        fraction = result.m_fraction;
        btTransform at = from;
        at.setOrigin(from.getOrigin() + ToBt(motion) * fraction);
        // The cast's normal for a flat-faced shape is replaced by the separation just before the
        // touch, where one can be measured.
        SeparationNormal(shape, at, ToBt(motion) / length, *target, shapeTransform, normal);
    }
    // The normal faces the swept shape.
    if (normal.dot(ToBt(motion)) > 0.0f)
        normal = -normal;
    // A share of the motion, as in Sweep, so hits from both functions can be compared in
    // SweepHits.
    hit.t = fraction;
    hit.normal = ToNx(normal);
    hit.point = ToNx(point);
    // Still 0 unless a mesh or field triangle was hit.
    hit.faceID = hit.internalFaceID = static_cast<NxU32>(face);
    hit.hitShape = &iface;
    return true;
}

// The scene's queries over the shapes' own tests.

bool KitScene::VolumeValid(const NxCapsule& capsule, const NxVec3& motion) const
{
    // The radius may be 0. Since a comparison with NaN is false, it couldn't pass by way of the
    // range test either.
    if (capsule.p0.isFinite() && capsule.p1.isFinite() && NxIsFinite(capsule.radius) && capsule.radius >= 0.0f &&
        motion.isFinite())
        return true;
    // The exchange returns the earlier value, so the message is reported once while the flag stays
    // set and not on each query, even with several threads asking at once.
    if (!m_RefusedVolume.exchange(true))
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxScene sweeps and overlaps: a NaN, infinite or negative volume is refused");
    return false;
}

// Collects the shapes whose bounds meet the box, growing the list until it holds them all. The
// previous contents of shapes are lost.
void KitScene::BoundsCandidates(const NxBounds3& bounds, NxShapesType shapeType, NxU32 groups,
                                std::vector<NxShape*>& shapes) const
{
    // A first guess at the size. With 100 shapes in the box, the first pass returns 100, the list
    // grows to that, and the second pass fits.
    shapes.resize(64);
    for (;;)
    {
        const NxU32 count =
            overlapAABBShapes(bounds, shapeType, static_cast<NxU32>(shapes.size()), shapes.data(), groups);
        // A count above the room offered means the list was cut short, so the query is run again
        // with enough room.
        if (count <= shapes.size())
        {
            shapes.resize(count);
            return;
        }
        shapes.resize(count);
    }
}

NxU32 KitScene::linearCapsuleSweep(const NxCapsule& worldCapsule, const NxVec3& motion, NxU32 flags, void* userData,
                                   NxU32 capacity, NxSweepQueryHit* hits,
                                   NxUserEntityReport<NxSweepQueryHit>* report, NxU32 groups) const
{
    // The plain sweep is the one below with no actor to leave out.
    return SweepCapsuleApartFrom(nullptr, worldCapsule, motion, flags, userData, capacity, hits, report, groups);
}

NxU32 KitScene::SweepCapsuleApartFrom(const NxActor* ignored, const NxCapsule& worldCapsule, const NxVec3& motion,
                                      NxU32 flags, void* userData, NxU32 capacity, NxSweepQueryHit* hits,
                                      NxUserEntityReport<NxSweepQueryHit>* report, NxU32 groups) const
{
    // The capacity and array test is what allows SweepHits to write its first entry unchecked.
    if (!VolumeValid(worldCapsule, motion) || capacity == 0 || hits == nullptr)
        return 0;
    NxBounds3 bounds;
    // The motion is straight, so the capsule's ends before and after it bound the whole path; the
    // radius is added afterwards.
    for (const NxVec3& p : {worldCapsule.p0, worldCapsule.p1, worldCapsule.p0 + motion, worldCapsule.p1 + motion})
        bounds.include(p);
    bounds.fatten(worldCapsule.radius);
    std::vector<NxShape*> shapes;
    BoundsCandidates(bounds, SweptKinds(flags), groups, shapes);
    SweepHits found(flags, userData, capacity, hits);
    for (NxShape* shape : shapes)
    {
        const KitShapeCore& core = CoreOf(*shape);
        // A shape taken out of raycasting is taken out of sweeps as well, and so are those of the
        // actor to be left out.
        if ((core.flags & NX_SF_DISABLE_RAYCASTING) != 0 || (ignored != nullptr && &shape->getActor() == ignored))
            continue;
        NxSweepQueryHit hit;
        // Each shape answers with its own first touch; SweepHits decides whether to keep it, so
        // the order of the candidates doesn't matter when only the closest is wanted.
        if (core.Sweep(worldCapsule, motion, hit))
            found.Add(hit);
    }
    return found.Finish(report);
}

// Sweeps an actor by sweeping its shapes one at a time, each against its own candidates, and
// gathers the touches in one SweepHits. For a closest-hit sweep, the actor's shapes therefore
// compete for the single entry. One other shape can be reported several times when all hits are
// wanted.
NxU32 KitSweepActor(const KitActor& actor, const NxVec3& motion, NxU32 flags, void* userData, NxU32 capacity,
                    NxSweepQueryHit* hits, NxUserEntityReport<NxSweepQueryHit>* report)
{
    if (capacity == 0 || hits == nullptr)
        return 0;
    const NxShapesType kinds = SweptKinds(flags);
    SweepHits found(flags, userData, capacity, hits);
    std::vector<NxShape*> candidates;
    for (const KitShapeCore* own : actor.Cores())
    {
        // Triggers have no solid surface to sweep, a mesh isn't convex, and a wheel has no Bullet
        // shape at all.
        if (own->IsTrigger() || own->type == NX_SHAPE_MESH || own->type == NX_SHAPE_WHEEL)
            continue;
        const NxMat34 pose = own->GlobalPose();
        // Spheres and capsules sweep as the scene's capsule sweep does; boxes and hulls by the convex cast.
        NxCapsule capsule;
        btConvexHullShape hull;
        const btConvexShape* shape = static_cast<const btConvexShape*>(own->bulletShape);
        if (own->type == NX_SHAPE_SPHERE || own->type == NX_SHAPE_CAPSULE)
        {
            const NxReal half = own->type == NX_SHAPE_CAPSULE ? own->height * 0.5f : 0.0f;
            // The axis runs along the shape's y. For a sphere half is 0, so both ends are the same
            // point and Sweep takes its exact sphere path.
            capsule.p0 = pose * NxVec3(0.0f, -half, 0.0f);
            capsule.p1 = pose * NxVec3(0.0f, half, 0.0f);
            capsule.radius = own->radius;
        }
        else if (own->type == NX_SHAPE_CONVEX)
        {
            // The actor's own hull also goes without its skin, so neither side of the cast is
            // enlarged.
            FillExactHull(hull, *own->convex);
            shape = &hull;
        }
        const btTransform from = ToBt(pose);
        btTransform to = from;
        to.setOrigin(from.getOrigin() + ToBt(motion));
        // The boxes at the start and the end of the motion, joined below into one that covers the
        // path.
        btVector3 min0, max0, min1, max1;
        shape->getAabb(from, min0, max0);
        shape->getAabb(to, min1, max1);
        min0.setMin(min1);
        max0.setMax(max1);
        NxBounds3 bounds;
        bounds.min = ToNx(min0);
        bounds.max = ToNx(max0);
        // The mask lets all 32 groups through. The list is refilled for each of the actor's
        // shapes, so nothing may hold on to it between rounds.
        actor.Scene().BoundsCandidates(bounds, kinds, 0xFFFFFFFFu, candidates);
        for (NxShape* candidate : candidates)
        {
            const KitShapeCore& target = CoreOf(*candidate);
            // The actor's own shapes are often within the box and would otherwise be reported as
            // touches at 0.
            if (&target.actor == &actor || (target.flags & NX_SF_DISABLE_RAYCASTING) != 0)
                continue;
            NxSweepQueryHit hit;
            const bool touched = (own->type == NX_SHAPE_SPHERE || own->type == NX_SHAPE_CAPSULE)
                                     ? target.Sweep(capsule, motion, hit)
                                     : target.SweepConvex(*shape, from, motion, hit);
            if (!touched)
                continue;
            // Filled in here because the target doesn't know which of the actor's shapes it was
            // swept by.
            hit.sweepShape = &own->iface;
            found.Add(hit);
        }
    }
    return found.Finish(report);
}

NxU32 KitScene::overlapSphereShapes(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 capacity,
                                    NxShape** shapes, NxUserEntityReport<NxShape*>* report, NxU32 groups) const
{
    // Put into a capsule of no length so that the sweeps' check, and its one report, serve here
    // too.
    NxCapsule volume;
    volume.p0 = volume.p1 = worldSphere.center;
    volume.radius = worldSphere.radius;
    if (!VolumeValid(volume, NxVec3()))
        return 0;
    NxBounds3 bounds;
    bounds.include(worldSphere.center);
    bounds.fatten(worldSphere.radius);
    std::vector<NxShape*> candidates;
    BoundsCandidates(bounds, shapeType, groups, candidates);
    NxU32 count = 0;
    for (NxShape* shape : candidates)
    {
        // The bounds were only a first sieve: a shape's box may meet the sphere's box while the
        // shapes are apart.
        if (!CoreOf(*shape).OverlapsSphere(worldSphere))
            continue;
        // The array takes what fits, but the count goes on, so a result above capacity tells the
        // caller how much room it would need. The array may be null if only the count or the
        // report is wanted.
        if (shapes != nullptr && count < capacity)
            shapes[count] = shape;
        // Packs the matches at the front of the same list. At most one is written for each one
        // read, so an entry still to be read is not overwritten.
        candidates[count++] = shape;
    }
    // The report gets the full set of matches from the packed list, not just those that fitted the
    // caller's array.
    if (report != nullptr && count > 0)
        report->onEvent(count, candidates.data());
    return count;
}

bool KitScene::checkOverlapSphere(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 groups) const
{
    NxCapsule capsule;
    capsule.p0 = capsule.p1 = worldSphere.center;
    capsule.radius = worldSphere.radius;
    // A refused sphere answers false, the same as one that touches nothing.
    if (!VolumeValid(capsule, NxVec3()))
        return false;
    NxBounds3 bounds;
    bounds.include(worldSphere.center);
    bounds.fatten(worldSphere.radius);
    std::vector<NxShape*> candidates;
    BoundsCandidates(bounds, shapeType, groups, candidates);
    // Stops at the first shape that overlaps, so the exact tests run no further than needed.
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](NxShape* shape) { return CoreOf(*shape).OverlapsSphere(worldSphere); });
}

bool KitScene::checkOverlapCapsule(const NxCapsule& worldCapsule, NxShapesType shapeType, NxU32 groups) const
{
    if (!VolumeValid(worldCapsule, NxVec3()))
        return false;
    NxBounds3 bounds;
    // A capsule is convex, so its two ends and the radius bound it fully.
    bounds.include(worldCapsule.p0);
    bounds.include(worldCapsule.p1);
    bounds.fatten(worldCapsule.radius);
    std::vector<NxShape*> candidates;
    BoundsCandidates(bounds, shapeType, groups, candidates);
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](NxShape* shape) { return CoreOf(*shape).OverlapsCapsule(worldCapsule); });
}
