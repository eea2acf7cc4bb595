// Exact ray tests of the shape kinds.

#include "KitRaycast.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Where the ray origin + t direction enters the sphere of the radius about
/// the local origin (the origin outside it, moving towards it); a flat
/// direction (y = 0) makes it the infinite cylinder about y. From the
/// ray's closest approach: the textbook discriminant b^2 - c loses every
/// digit to cancellation when the origin is far away.
bool EntryRoot(const NxVec3& origin, const NxVec3& direction, NxReal radius, NxReal maxDistance, NxReal& t)
{
    // The direction need not be of unit length: t counts multiples of it, and a corrects for its
    // length below.
    const NxReal a = direction.magnitudeSquared();
    const NxReal b = origin.dot(direction);
    // No entry for a zero direction, for an origin inside or on the surface, or for a ray that
    // moves away or sideways.
    if (!(a > 0.0f) || origin.magnitudeSquared() <= radius * radius || b >= 0.0f)
        return false;
    // With origin (0, 0, -10), direction (0, 0, 1) and radius 2, along is 10, the closest point is
    // the centre, the discriminant is 4 and t is 10 - 2 = 8.
    const NxReal along = -b / a;
    const NxVec3 closest = origin + direction * along;
    const NxReal discriminant = radius * radius - closest.magnitudeSquared();
    if (discriminant < 0.0f)
        return false;
    t = along - std::sqrt(discriminant / a);
    return t >= 0.0f && t <= maxDistance;
}

NxVec3 Normalized(const NxVec3& v)
{
    // A zero vector has no direction, so +y stands in and no division by zero occurs.
    const NxReal length = v.magnitude();
    return length > 0.0f ? v * (1.0f / length) : NxVec3(0.0f, 1.0f, 0.0f);
}
} // namespace

// Clips the ray against the three pairs of faces and keeps the overlap of the intervals. With half
// extents of 1, origin (-5, 0, 0) and direction (1, 0, 0), x gives 4 to 6, so the hit is at 4 with
// normal -x.
bool KitRayBox(const NxVec3& origin, const NxVec3& direction, const NxVec3& half, NxReal maxDistance,
               KitLocalHit& hit)
{
    const NxReal o[3] = {origin.x, origin.y, origin.z};
    const NxReal d[3] = {direction.x, direction.y, direction.z};
    const NxReal e[3] = {half.x, half.y, half.z};
    NxReal enter = -NX_MAX_REAL, leave = NX_MAX_REAL;
    int axis = -1;
    NxReal sign = 0.0f;
    // Stays true for an origin within the box or on its surface, which counts as no hit.
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        if (o[i] < -e[i] || o[i] > e[i])
            inside = false;
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing by zero would give infinities or NaN.
        if (d[i] == 0.0f)
        {
            if (o[i] < -e[i] || o[i] > e[i])
                return false;
            continue;
        }
        const NxReal inverse = 1.0f / d[i];
        NxReal t0 = (-e[i] - o[i]) * inverse;
        NxReal t1 = (e[i] - o[i]) * inverse;
        // Moving towards positive, the ray enters by the negative face; the swap below marks the
        // opposite case.
        NxReal faceSign = -1.0f;
        if (t0 > t1)
        {
            std::swap(t0, t1);
            faceSign = 1.0f;
        }
        // The strict comparison settles ties at an edge or corner: the earlier axis keeps the
        // normal.
        if (t0 > enter)
        {
            enter = t0;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    // A negative axis means that no face pair limited the ray (a zero direction); a negative enter
    // means the box lies behind the origin.
    if (inside || axis < 0 || enter < 0.0f || enter > maxDistance)
        return false;
    hit.distance = enter;
    hit.normal = NxVec3();
    (&hit.normal.x)[axis] = sign;
    hit.face = 0;
    hit.u = hit.v = 0.0f;
    return true;
}

bool KitRaySphere(const NxVec3& origin, const NxVec3& direction, NxReal radius, NxReal maxDistance,
                  KitLocalHit& hit)
{
    NxReal t;
    if (!EntryRoot(origin, direction, radius, maxDistance, t))
        return false;
    hit.distance = t;
    hit.normal = Normalized(origin + direction * t);
    hit.face = 0;
    hit.u = hit.v = 0.0f;
    return true;
}

// The capsule's segment runs along y from -halfHeight to halfHeight. Its side and both end spheres
// are tried, and best shrinks with each hit so that the nearest one remains.
bool KitRayCapsule(const NxVec3& origin, const NxVec3& direction, NxReal radius, NxReal halfHeight,
                   NxReal maxDistance, KitLocalHit& hit)
{
    // Inside: nearer than radius to the segment.
    const NxReal clampedY = std::clamp(origin.y, -halfHeight, halfHeight);
    if ((origin - NxVec3(0.0f, clampedY, 0.0f)).magnitudeSquared() <= radius * radius)
        return false;
    bool found = false;
    NxReal best = maxDistance;
    NxVec3 normal;
    // The cylinder's side, within the segment's height.
    NxReal side;
    // Dropping y from both origin and direction leaves t unchanged, so side is valid on the full
    // ray. A ray along y flattens to a zero direction and can only meet the end spheres.
    if (EntryRoot(NxVec3(origin.x, 0.0f, origin.z), NxVec3(direction.x, 0.0f, direction.z), radius, best, side))
    {
        const NxVec3 p = origin + direction * side;
        // Past the segment's ends the infinite cylinder is not part of the capsule; the spheres
        // decide there.
        if (p.y >= -halfHeight && p.y <= halfHeight)
        {
            found = true;
            best = side;
            normal = Normalized(NxVec3(p.x, 0.0f, p.z));
        }
    }
    // The two end spheres.
    for (NxReal end : {-halfHeight, halfHeight})
    {
        const NxVec3 local = origin - NxVec3(0.0f, end, 0.0f);
        NxReal t;
        // Passing best as the limit means a sphere replaces an earlier hit only when it is no
        // farther.
        if (EntryRoot(local, direction, radius, best, t))
        {
            found = true;
            best = t;
            normal = Normalized(local + direction * t);
        }
    }
    if (!found)
        return false;
    hit.distance = best;
    hit.normal = normal;
    hit.face = 0;
    hit.u = hit.v = 0.0f;
    return true;
}

// The box's clipping for any set of outward planes: the last plane crossed inwards gives the hit,
// provided the ray has not yet crossed one outwards.
bool KitRayHull(const NxVec3& origin, const NxVec3& direction, const std::vector<KitPlane>& planes,
                NxReal maxDistance, KitLocalHit& hit)
{
    NxReal enter = -NX_MAX_REAL, leave = NX_MAX_REAL;
    int face = -1;
    bool inside = true;
    for (size_t i = 0; i < planes.size(); ++i)
    {
        const KitPlane& plane = planes[i];
        const NxReal distance = plane.normal.dot(origin) - plane.distance;
        const NxReal rate = plane.normal.dot(direction);
        if (distance > 0.0f)
            inside = false;
        // Parallel to the plane: outside it the hull can't be reached, otherwise it sets no limit.
        if (rate == 0.0f)
        {
            if (distance > 0.0f)
                return false;
            continue;
        }
        // For normal (0, 1, 0) at distance 1, an origin at y = 5 and direction (0, -1, 0),
        // distance is 4, rate -1 and t 4.
        const NxReal t = -distance / rate;
        if (rate < 0.0f)
        {
            if (t > enter)
            {
                enter = t;
                face = static_cast<int>(i);
            }
        }
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    // An empty plane list ends here as well, since inside is still true and face is -1.
    if (inside || face < 0 || enter < 0.0f || enter > maxDistance)
        return false;
    hit.distance = enter;
    hit.normal = planes[face].normal;
    hit.face = static_cast<NxU32>(face);
    hit.u = hit.v = 0.0f;
    return true;
}

// Hits front faces only. hit.face is not written here, so the caller must set it.
bool KitRayTriangle(const NxVec3& origin, const NxVec3& direction, const NxVec3& p0, const NxVec3& p1,
                    const NxVec3& p2, NxReal maxDistance, KitLocalHit& hit)
{
    const NxVec3 e1 = p1 - p0;
    const NxVec3 e2 = p2 - p0;
    const NxVec3 p = direction.cross(e2);
    const NxReal det = e1.dot(p);
    // det = -d.(e1 x e2): positive for a front face (counter-clockwise seen
    // from the ray's side).
    if (det <= 0.0f)
        return false;
    // det is positive by now, so back faces, edge-on rays and triangles without area never reach
    // this division.
    const NxReal inverse = 1.0f / det;
    const NxVec3 s = origin - p0;
    // u is the weight of p1 and v that of p2; p0 has the remaining 1 - u - v.
    const NxReal u = s.dot(p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const NxVec3 q = s.cross(e1);
    const NxReal v = direction.dot(q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const NxReal t = e2.dot(q) * inverse;
    if (t < 0.0f || t > maxDistance)
        return false;
    hit.distance = t;
    hit.u = u;
    hit.v = v;
    hit.normal = Normalized(e1.cross(e2));
    return true;
}

namespace
{
/// Möller and Trumbore's test on the triangles the tree hands over.
class MeshRayCallback : public btTriangleCallback
{
public:
    MeshRayCallback(const NxVec3& origin, const NxVec3& direction, bool flipped, NxReal maxDistance)
        : m_Origin(origin), m_Direction(direction), m_Flipped(flipped), m_Best(maxDistance)
    {
    }

    // Called for candidates in the tree's order, not by distance, so m_Best is the limit of each
    // test and farther triangles drop out.
    void processTriangle(btVector3* triangle, int, int triangleIndex) override
    {
        KitLocalHit candidate;
        // A flipped mesh's front faces are wound the other way.
        const bool front = m_Flipped ? KitRayTriangle(m_Origin, m_Direction, ToNx(triangle[0]), ToNx(triangle[2]),
                                                      ToNx(triangle[1]), m_Best, candidate)
                                     : KitRayTriangle(m_Origin, m_Direction, ToNx(triangle[0]), ToNx(triangle[1]),
                                                      ToNx(triangle[2]), m_Best, candidate);
        if (!front)
            return;
        // On equal distances, as on a shared edge, the lowest index wins whatever the visiting
        // order: of triangles 7 and 3 both hit at 2.5, 3 is kept.
        if (found && candidate.distance == m_Best && static_cast<NxU32>(triangleIndex) > hit.face)
            return;
        if (m_Flipped)
        {
            // Barycentric coordinates of the triangle as stored: (u, v) of (0, 2, 1) is (v, u).
            std::swap(candidate.u, candidate.v);
        }
        m_Best = candidate.distance;
        found = true;
        hit = candidate;
        // Must follow the copy, which would otherwise overwrite it with the candidate's unset
        // face.
        hit.face = static_cast<NxU32>(triangleIndex);
    }

    bool found = false;
    KitLocalHit hit;

private:
    NxVec3 m_Origin;
    NxVec3 m_Direction;
    bool m_Flipped;
    // The caller's maximum at first, then the distance of the nearest hit so far.
    NxReal m_Best;
};
} // namespace

bool KitRayMesh(const NxVec3& origin, const NxVec3& direction, const KitTriangleMesh& mesh, NxReal maxDistance,
                KitLocalHit& hit)
{
    MeshRayCallback callback(origin, direction, mesh.flipped, maxDistance);
    // The tree needs a finite end.
    const NxReal reach = std::min(maxDistance, 1.0e7f);
    // The segment only selects candidates. The callback tests with the unscaled direction, so
    // hit.distance is in the same units as maxDistance.
    mesh.shape->performRaycast(&callback, ToBt(origin), ToBt(origin + direction * reach));
    if (!callback.found)
        return false;
    hit = callback.hit;
    return true;
}
