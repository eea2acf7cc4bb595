#pragma once
// The colliders built from a Polygon2D: the paths are mapped into the
// body's frame and cut by the tessellator (odd winding rule) into convex
// pieces of at most 8 vertices, one fixture each. A piece Box2D could not
// take is left out and reported through the error state; a path whose edges
// cross so often that cutting it would take the tessellator minutes is left
// out before it, with one warning naming the collider.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/colliders/Polygon2D.h"

#include <vector>

class b2PolygonShape;

class PolygonColliderBase2D : public Collider2D
{
    REGISTER_DERIVED_ABSTRACT_CLASS(PolygonColliderBase2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

    PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode);

    void Create(const Rigidbody2D* ignore) override;
    virtual const Polygon2D& GetPolygon() const = 0;

    /// The convex pieces of the polygon in the matrix's frame; someLeftOut
    /// when a piece or a path is left out, pathsTooComplex the indices of
    /// the paths left out because their edges cross too often (each checked
    /// against the paths kept before it).
    static void DecomposePolygon(const Polygon2D& polygon, const Matrix4x4f& matrix,
                                 std::vector<std::vector<Vector2f>>& pieces, bool& someLeftOut,
                                 std::vector<size_t>& pathsTooComplex);
    /// One path through the full matrix, neighbours within the weld distance
    /// dropped; empty when a point is not finite or too far from the origin.
    static void TransformPath(const Polygon2D::Path& path, const Matrix4x4f& matrix, std::vector<Vector2f>& out);

private:
    /// Warns when the paths left out for their crossings differ from the
    /// last build's, so a collider rebuilt every frame says it once.
    void ReportPathsTooComplex(const std::vector<size_t>& paths);

    /// The last decomposition and what it was cut from. The pieces depend on
    /// the paths and the matrix alone, and a collider is often rebuilt from
    /// both unchanged (its default shape once as it joins its object and
    /// again once reset, each enable, a body's arrival): the cut is taken
    /// again only when either changed, bit for bit.
    struct Decomposition
    {
        bool made = false;
        std::vector<Polygon2D::Path> paths;
        Matrix4x4f matrix;
        std::vector<std::vector<Vector2f>> pieces;
        bool someLeftOut = false;
        std::vector<size_t> pathsTooComplex;
    };
    bool MadeFrom(const Polygon2D& polygon, const Matrix4x4f& matrix) const;

    std::vector<size_t> m_ReportedPathsTooComplex;
    Decomposition m_Decomposition;
};

template <class TransferFunction>
void PolygonColliderBase2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_PolygonColliderBase2D();
