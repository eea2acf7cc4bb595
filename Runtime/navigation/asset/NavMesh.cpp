/*
 * Builds the run-time navigation objects from the serialized bytes and frees them again. Loading
 * ends in Create, which makes the tiled mesh, then the query over it, then the optional height
 * query, each needing the one before. Cleanup starts every build and ends every failed one, so a
 * half-built set never remains.
 */
#include "Runtime/navigation/asset/NavMesh.h"

#include <new>

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/navigation/asset/NavMeshManagerHooks.h"
#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(NavMesh)
IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_MeshData(kMemDynamicArray), m_Heightmaps(kMemDynamicArray)
{
}

NavMesh::~NavMesh()
{
    Cleanup();
}

void NavMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    Create();
}

void NavMesh::ReportCreateFailed()
{
    ErrorStringObject("Creating NavMesh failed", GetInstanceID());
    Cleanup();
}

void NavMesh::Create()
{
    Cleanup();
    if (m_MeshData.empty())
        return;
    m_Mesh = CreateTiledNavMesh();
    if (m_Mesh == nullptr || NavStatusFailed(m_Mesh->InitFromTileSet(m_MeshData.data(), m_MeshData.size())))
    {
        ReportCreateFailed();
        return;
    }
    if (m_Mesh->TileCount() == 0)
    {
        Cleanup();
        return;
    }
    m_Query = nmNavMeshQuery::create(m_Mesh, kQueryNodeCount);
    if (m_Query == nullptr)
    {
        ReportCreateFailed();
        return;
    }
    const TileHeader* first = m_Mesh->GetTile(0)->header;
    // Without a header in slot 0 there is no agent size or climb to read, so the build stops here
    // with a mesh and query but no height query.
    if (first == nullptr)
    {
        m_QueryExtents = Vector3f(1.0f, 1.0f, 1.0f);
        return;
    }
    m_QueryExtents = Vector3f(first->agentRadius, first->agentHeight, first->agentRadius);
    if ((first->flags & kNavTileFlagHeightMesh) == 0 && m_Heightmaps.empty())
        return;
    // Placement new on NavAlloc memory: Cleanup must pair it with an explicit destructor call and
    // NavFree, not delete.
    void* block = NavAlloc(sizeof(HeightMeshQuery));
    if (block == nullptr)
    {
        ReportCreateFailed();
        return;
    }
    m_HeightQuery = new (block) HeightMeshQuery();
    m_HeightQuery->Init(&m_Heightmaps, first->agentClimb * kHeightOffsetPerClimb);
    m_Query->setHeightQuery(m_HeightQuery);
}

void NavMesh::Cleanup()
{
    // Sent while the mesh still exists, so the receiver can let go of it first.
    if (m_Mesh != nullptr)
        NotifyNavMeshDestroyed(m_Mesh);
    DestroyTiledNavMesh(m_Mesh);
    m_Mesh = nullptr;
    nmNavMeshQuery::destroy(m_Query);
    m_Query = nullptr;
    if (m_HeightQuery != nullptr)
    {
        m_HeightQuery->~HeightMeshQuery();
        NavFree(m_HeightQuery);
    }
    // All three pointers end null, so a second Cleanup finds nothing to free.
    m_HeightQuery = nullptr;
}
