/*
 * Turns a polygon's paths into Box2D fixtures. Create finds the body and the matrix into its
 * frame, has DecomposePolygon map the paths and cut them into convex pieces, and hands one
 * b2PolygonShape per piece to CreateFixtures. The cut is kept in m_Decomposition with the paths
 * and matrix it came from, and MadeFrom decides whether it still holds. Paths too costly to cut
 * are named by ReportPathsTooComplex, and missing pieces show in the error state.
 */
#include "Runtime/physics2d/colliders/PolygonColliderBase2D.h"

#include "Runtime/core/geometry/ContourSweepBudget.h"
#include "Runtime/core/geometry/PolygonTessellator.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/colliders/PolygonShapeValidity.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

IMPLEMENT_CLASS(PolygonColliderBase2D)
IMPLEMENT_OBJECT_SERIALIZE(PolygonColliderBase2D)

namespace
{
// Both limits are squares, to be compared with SqrMagnitude: neighbours within 0.005 of each other
// are welded, and a point more than 1,000,000 from the origin rejects its path.
constexpr float kPointWeldDistanceSquared = 2.5e-5f;
constexpr float kPointLimitSquared = 1e12f;
// The tessellator's budget: a comb of 16,000 points (under a second) fits,
// a terrain line of 20,000 points spends a tenth of the pairs; counting takes
// a few tenths of a second at most. Crossings cost the tessellator about
// 30 ns per edge each: an outline of 2,000 points crossing itself 4,000
// times (0.14 s) fits, one of 4,000 points round three times (8,000
// crossings, most of a second) does not.
constexpr size_t kMaxOutlineEdgePairs = size_t(1) << 27;
// By the costs above, 4,000 crossings over 2,000 edges make 8,000,000, just under the 8,388,608
// here, while 8,000 over 4,000 make 32,000,000.
constexpr size_t kMaxOutlineCrossingWork = size_t(1) << 23;
} // namespace

PolygonColliderBase2D::PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode)
{
}

void PolygonColliderBase2D::TransformPath(const Polygon2D::Path& path, const Matrix4x4f& matrix,
                                          std::vector<Vector2f>& out)
{
    out.clear();
    out.reserve(path.size());
    for (const Vector2f& point : path)
    {
        const Vector3f mapped = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        // One bad point empties the whole path: dropping it alone would join its neighbours by an
        // edge the outline never had.
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y) || !std::isfinite(mapped.z) ||
            SqrMagnitude(mapped) > kPointLimitSquared)
        {
            out.clear();
            return;
        }
        const Vector2f flat(mapped.x, mapped.y);
        // Measured from the last point kept, not the last one read, so a run of tiny steps still
        // advances: x at 0, 0.003 and 0.006 keeps 0 and 0.006.
        if (!out.empty() && SqrMagnitude(flat - out.back()) <= kPointWeldDistanceSquared)
            continue;
        out.push_back(flat);
    }
}

void PolygonColliderBase2D::DecomposePolygon(const Polygon2D& polygon, const Matrix4x4f& matrix,
                                             std::vector<std::vector<Vector2f>>& pieces, bool& someLeftOut,
                                             std::vector<size_t>& pathsTooComplex)
{
    pieces.clear();
    someLeftOut = false;
    pathsTooComplex.clear();
    TessTesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return;
    bool added = false;
    std::vector<Vector2f> mapped;
    ContourSweepBudget budget(kMaxOutlineEdgePairs, kMaxOutlineCrossingWork);
    for (size_t i = 0; i < polygon.GetPathCount(); ++i)
    {
        const Polygon2D::Path& path = polygon.GetPath(i);
        if (path.size() <= 2)
            continue;
        TransformPath(path, matrix, mapped);
        if (!budget.Take(mapped.data(), mapped.size()))
        {
            pathsTooComplex.push_back(i);
            someLeftOut = true;
            continue;
        }
        // libtess2 copies the coordinates into its own mesh, so mapped can be reused for the next
        // path.
        tessAddContour(tess, 2, mapped.data(), sizeof(Vector2f), static_cast<int>(mapped.size()));
        added = true;
    }
    if (!added ||
        !tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, kMaxPolygonShapeVertices, 2, nullptr))
    {
        tessDeleteTess(tess);
        return;
    }
    const float* vertices = tessGetVertices(tess);
    const int* elements = tessGetElements(tess);
    const int elementCount = tessGetElementCount(tess);
    pieces.reserve(static_cast<size_t>(elementCount));
    for (int e = 0; e < elementCount; ++e)
    {
        std::vector<Vector2f> piece;
        for (int k = 0; k < kMaxPolygonShapeVertices; ++k)
        {
            // Each element has kMaxPolygonShapeVertices index slots, and a piece with fewer
            // corners ends at the first TESS_UNDEF: a triangle fills 3 of its 8.
            const int index = elements[e * kMaxPolygonShapeVertices + k];
            if (index == TESS_UNDEF)
                break;
            const Vector2f point(vertices[index * 2], vertices[index * 2 + 1]);
            if (!piece.empty() && SqrMagnitude(point - piece.back()) <= kPointWeldDistanceSquared)
                continue;
            piece.push_back(point);
        }
        // The weld above can leave fewer than three points. Such slivers, and pieces that fail the
        // validity test, are dropped here because b2PolygonShape::Set asserts on degenerate input.
        if (piece.size() > 2 && IsValidPolygonShape(piece.data(), static_cast<int>(piece.size())))
            pieces.push_back(std::move(piece));
        else
            someLeftOut = true;
    }
    tessDeleteTess(tess);
}

void PolygonColliderBase2D::Create(const Rigidbody2D* ignore)
{
    if (!IsBuildable())
        return;
    const Polygon2D& polygon = GetPolygon();
    if (polygon.GetPathCount() == 0 || polygon.GetPath(0).size() < 3)
        return;
    Matrix4x4f matrix;
    b2Body* body = FindAttachedBody(ignore, matrix);
    if (body == nullptr)
        return;
    Decomposition& cut = m_Decomposition;
    if (!MadeFrom(polygon, matrix))
    {
        // Cleared until the new cut is complete, so an exception halfway cannot leave a mixture
        // that MadeFrom would accept.
        cut.made = false;
        DecomposePolygon(polygon, matrix, cut.pieces, cut.someLeftOut, cut.pathsTooComplex);
        cut.paths.resize(polygon.GetPathCount());
        for (size_t i = 0; i < cut.paths.size(); ++i)
            cut.paths[i] = polygon.GetPath(i);
        cut.matrix = matrix;
        cut.made = true;
    }
    const std::vector<std::vector<Vector2f>>& pieces = cut.pieces;
    const bool someLeftOut = cut.someLeftOut;
    ReportPathsTooComplex(cut.pathsTooComplex);
    if (pieces.empty())
    {
        SetErrorState(kCollider2DNoShapes);
        return;
    }
    std::vector<b2PolygonShape> shapes(pieces.size());
    // list holds addresses into shapes, which already has its full size and must not grow from
    // here on.
    std::vector<b2Shape*> list(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        b2Vec2 points[kMaxPolygonShapeVertices];
        for (size_t k = 0; k < pieces[i].size(); ++k)
            points[k].Set(pieces[i][k].x, pieces[i][k].y);
        shapes[i].Set(points, static_cast<int32>(pieces[i].size()));
        shapes[i].m_radius = kColliderSkinRadius2D;
        list[i] = &shapes[i];
    }
    b2FixtureDef definition;
    // Box2D clones each shape into its fixture, so shapes may go when the method returns.
    CreateFixtures(definition, *body, list.data(), static_cast<int>(list.size()));
    if (someLeftOut)
        SetErrorState(kCollider2DSomeShapesIgnored);
}

// Compares bits, not values: 0 and -0 count as a change and merely cost another cut, while a NaN
// with the same bits matches itself, so an outline holding one is not cut again at each build.
bool PolygonColliderBase2D::MadeFrom(const Polygon2D& polygon, const Matrix4x4f& matrix) const
{
    const Decomposition& cut = m_Decomposition;
    if (!cut.made || cut.paths.size() != polygon.GetPathCount() ||
        std::memcmp(cut.matrix.GetPtr(), matrix.GetPtr(), sizeof(float) * 16) != 0)
        return false;
    for (size_t i = 0; i < cut.paths.size(); ++i)
    {
        const Polygon2D::Path& path = polygon.GetPath(i);
        if (path.size() != cut.paths[i].size() ||
            (!path.empty() && std::memcmp(path.data(), cut.paths[i].data(), sizeof(Vector2f) * path.size()) != 0))
            return false;
    }
    return true;
}

void PolygonColliderBase2D::ReportPathsTooComplex(const std::vector<size_t>& paths)
{
    if (paths == m_ReportedPathsTooComplex)
        return;
    // An empty list is stored as well, so a path that was accepted in one build and is too complex
    // in a later one is reported again. Only indices are compared: new points in the same path
    // raise no new warning.
    m_ReportedPathsTooComplex = paths;
    if (paths.empty())
        return;
    const Polygon2D& polygon = GetPolygon();
    std::string list;
    for (size_t path : paths)
    {
        if (!list.empty())
            list += ", ";
        list += FormatString("%zu (%zu points)", path, polygon.GetPath(path).size());
    }
    const GameObject* gameObject = GetGameObjectPtr();
    WarningStringObject(FormatString("%s on '%s': path %s left out: its edges cross each other or the paths before "
                                     "it too often to be cut into convex pieces in reasonable time; the "
                                     "collider keeps its other shapes",
                                     GetOwnClassName().c_str(), gameObject != nullptr ? gameObject->GetName() : "",
                                     list.c_str()),
                        GetInstanceID());
}
