#pragma once
// A scene's baked navigation data: the tile-set bytes and the terrains
// whose heights complete them. Loaded, it builds the run-time mesh, a
// query object over it and, where heights need one, the height query.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/navigation/asset/HeightMeshQuery.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/serialize/TransferBase.h"

class nmNavMesh;
class nmNavMeshQuery;
struct nmQueryFilter;
struct NavMeshHit;
struct NavMeshPath;
struct NavMeshTriangulation;

class NavMesh : public NamedObject
{
    REGISTER_DERIVED_CLASS(NavMesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    /// The query object's search nodes.
    static constexpr int kQueryNodeCount = 2048;
    /// The height query samples this many agent climbs above the point.
    static constexpr float kHeightOffsetPerClimb = 1.05f;

    NavMesh(MemoryLabel label, ObjectCreationMode mode);
    ~NavMesh() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Releases the run-time objects, then builds them from the bytes.
    /// An empty set or one without tiles builds nothing, silently; a set
    /// that does not load is reported and builds nothing.
    void Create();
    /// Tells the manager the mesh goes, then frees the three objects.
    void Cleanup();

    const dynamic_array<UInt8>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(const UInt8* bytes, size_t size) { m_MeshData.assign(bytes, bytes + size); }
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

    /// Half size of the box that finds the polygon under a point: the
    /// slot-0 tile's (radius, height, radius), (1, 1, 1) without one, zero
    /// before the first build; kept when a build makes nothing.
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    nmNavMesh* GetTiledMesh() const { return m_Mesh; }
    nmNavMeshQuery* GetQuery() const { return m_Query; }
    const HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }

    // The scene's questions. None reports: failure is a zero count, an
    // invalid path or a reset hit. Without a built mesh each answers no
    // and leaves a path as it was.

    /// The corridor between the polygons nearest the two points, costed by
    /// the layers' manager (the filter's include mask kept); its count.
    int CalculatePolygonPath(NavMeshPath& path, const Vector3f& start, const Vector3f& end,
                             const nmQueryFilter& filter) const;
    /// The path's corners from its start to its end; 0 unless every corner fit.
    int CalculatePathCorners(Vector3f* corners, int maxCorners, const NavMeshPath& path) const;
    /// True when a wall stops the ray before the target.
    bool Raycast(NavMeshHit& hit, const Vector3f& source, const Vector3f& target, const nmQueryFilter& filter) const;
    /// The nearest point on the mesh within maxDistance of the source.
    bool SamplePosition(NavMeshHit& hit, const Vector3f& source, const nmQueryFilter& filter,
                        float maxDistance) const;
    /// The nearest wall to the source.
    bool FindClosestEdge(NavMeshHit& hit, const Vector3f& source, const nmQueryFilter& filter) const;
    /// Every ground polygon as a fan, its corners at the surface height.
    void Triangulate(NavMeshTriangulation& triangulation) const;

private:
    void ReportCreateFailed();

    Vector3f m_QueryExtents = Vector3f(0.0f, 0.0f, 0.0f);
    dynamic_array<UInt8> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    nmNavMesh* m_Mesh = nullptr;
    nmNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

void RegisterClass_NavMesh();
