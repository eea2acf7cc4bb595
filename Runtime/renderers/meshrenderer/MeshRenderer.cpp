/*
 * Chooses the mesh a renderer draws and draws runs of renderers, batched where possible.
 * RefreshMeshLink ties m_CachedMesh to the m_Mesh reference and registers the renderer with that
 * mesh. Changes of mesh or scale set m_MeshChanged and m_ScaleDirty, and GetMeshForRendering acts
 * on them at the next request, keeping a private scaled copy under non-uniform scale. Render,
 * PrepareForDrawing and the batches take their mesh from that method; DrawMeshBatchRun reaches it
 * through a callback, so it can serve other sources of meshes too.
 */
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/TransformType.h"
#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/renderers/batching/DynamicBatching.h"
#include "Runtime/renderers/mesh/MeshDrawing.h"

#include <bit>
#include <cmath>
#include <limits>

IMPLEMENT_CLASS_WITH_CALLBACKS(MeshRenderer, &MeshRenderer::InitializeClass, nullptr, nullptr)

namespace
{
constexpr int kScaleChangedBit = 8;
constexpr int kPrivateObjectHideFlags = 13;
constexpr float kScaleMatrixEpsilon = 1e-5f;

// What one device batch may hold.
constexpr UInt32 kStaticBatchIndexLimit = 0xC000;
constexpr UInt32 kDynamicBatchIndexLimit = 32000;
// The total of a dynamic batch stays below this, at most 65535 vertices, so a 16-bit index can
// reach them all.
constexpr UInt32 kDynamicBatchVertexLimit = 0x10000;
constexpr UInt32 kDynamicBatchMaxVertices = 300;
constexpr UInt32 kDynamicBatchMaxChannelVertices = 900;

// Compares element by element with an absolute tolerance. The negated test makes a NaN count as
// different, so it leads to a new copy and not to reuse.
bool SameScaleMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
    {
        if (!(std::fabs(a.GetPtr()[i] - b.GetPtr()[i]) < kScaleMatrixEpsilon))
            return false;
    }
    return true;
}

// The cast is unchecked: this may be used just for runs whose renderers are MeshRenderers.
Mesh* MeshRendererMeshOf(const BatchEntry& entry)
{
    return static_cast<MeshRenderer&>(*entry.renderer).GetMeshForRendering();
}

/// Strips are joined by repeated indices, so each one after the first costs more.
UInt32 IndicesOfFirst(const SubMesh& subMesh)
{
    return subMesh.indexCount + (subMesh.topology == kPrimitiveTopologyTriangleStrip ? 1 : 0);
}

// A strip of 10 indices counts as 11 when it opens a batch and as 13 when it follows another; a
// triangle list of 10 counts as 10 in both places.
UInt32 IndicesOfNext(const SubMesh& subMesh)
{
    return subMesh.indexCount + (subMesh.topology == kPrimitiveTopologyTriangleStrip ? 3 : 0);
}

// The first entry's block stands for the whole run, so entries with differing blocks must not
// share a run. Without a block the device is left as it is.
void HandOverProperties(GfxDevice& device, const BatchEntry& first)
{
    if (const RendererPropertyBlock* properties = static_cast<BaseRenderer&>(*first.renderer).GetCustomProperties())
        device.SetMaterialProperties(properties->GetDeviceData());
}

// The fallback when a group cannot be batched. Entries without a mesh or a vertex buffer are
// skipped, the others are drawn in order with their own matrices.
void DrawOneByOne(const BatchEntry* entries, size_t count, const ChannelAssigns& channels, float savedScale,
                  const BatchEntry& first, BatchMeshOf meshOf)
{
    GfxDevice& device = GetGfxDevice();
    for (size_t i = 0; i < count; ++i)
    {
        const BatchEntry& entry = entries[i];
        Mesh* mesh = meshOf(entry);
        VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(channels.GetSourceMap()) : nullptr;
        if (vbo == nullptr)
            continue;
        HandOverProperties(device, first);
        // A dynamic batch earlier in the run leaves the inverse scale at 1, so the value saved at
        // the start of the run is set again before each draw.
        device.SetInverseScale(savedScale);
        device.SetWorldMatrixAndType(entry.matrix, entry.transformType);
        DrawSubMesh(*vbo, *mesh, channels, entry.subsetIndex);
    }
}
} // namespace

bool IsDynamicBatchable(const Mesh& mesh, UInt32 channelMask, UInt32 vertexCount)
{
    int indexCount = 0;
    UInt32 topologies = 0;
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBufferData(indexCount, topologies) == nullptr)
        return false;
    // The batch copies vertices from memory: a mesh that dropped them has nothing to copy.
    if (mesh.GetVertexData().GetDataPtr() == nullptr)
        return false;
    if (vertexCount > kDynamicBatchMaxVertices)
        return false;
    // The vertex limit shrinks as channels are added: with 3 channels 300 vertices still pass
    // (900), with 5 channels no more than 180.
    return vertexCount * static_cast<UInt32>(std::popcount(channelMask)) <= kDynamicBatchMaxChannelVertices;
}

const SubMesh* GetSubMeshClamped(const Mesh& mesh, int index)
{
    const int count = mesh.GetSubMeshCount();
    if (count == 0)
        return nullptr;
    // With 3 submeshes, index 5 becomes 2 and -1 becomes 0. Null is returned just for a mesh
    // without submeshes, which callers have to check.
    const int clamped = index < 0 ? 0 : (index >= count ? count - 1 : index);
    return &mesh.GetSubMesh(clamped);
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

// Frees the private copy and signs off from the shared mesh. If that mesh was deleted first, the
// delete message has already cleared the pointer and no call is made on it.
MeshRenderer::~MeshRenderer()
{
    DropScaledCopy();
    if (m_CachedMesh != nullptr)
        m_CachedMesh->RemoveMeshUser(*this);
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler<MeshRenderer, &MeshRenderer::OnTransformChangedMessage>(kOnTransformChanged,
                                                                                   kMessageParameterInt);
    RegisterMessageHandler<MeshRenderer, &MeshRenderer::OnDidModifyMeshBounds>(kOnDidModifyMeshBounds, 0);
    RegisterMessageHandler<MeshRenderer, &MeshRenderer::OnDidModifyMeshDelete>(kOnDidModifyMeshDelete, ClassID(Mesh));
    RegisterMessageHandler<MeshRenderer, &MeshRenderer::OnDidModifyMesh>(kOnDidModifyMesh, 0);
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    RefreshMeshLink();
}

void MeshRenderer::Deactivate(int operation)
{
    Renderer::Deactivate(operation);
    // The copy is kept for the next activation, checked against the scale then:
    // dropped here, each activation made a mesh and its buffers again.
    m_ScaleDirty = true;
}

void MeshRenderer::UpdateRenderer()
{
    Renderer::UpdateRenderer();
    if (IsInScene())
        PrepareForDrawing();
}

void MeshRenderer::PrepareForDrawing()
{
    // The mesh drawn (the scaled copy under a non-uniform scale) is made and
    // uploaded when the renderer joins the scene or its scale changes, not in
    // the frame it first comes into view. In the channels the shared mesh was
    // drawn with, else in all the mesh has.
    Mesh* drawn = GetMeshForRendering();
    if (drawn == nullptr)
        return;
    const UInt32 drawnChannels = m_CachedMesh->GetUploadedChannels();
    // The shared mesh already has buffers in the channels it was drawn with. A scaled copy has
    // buffers of its own and goes on to the upload.
    if (drawn == m_CachedMesh && drawnChannels != 0)
        return;
    drawn->GetSharedVBO(drawnChannels != 0 ? drawnChannels : drawn->GetVertexData().GetChannelMask());
}

void MeshRenderer::SetSubsetIndex(int index, int subset)
{
    Renderer::SetSubsetIndex(index, subset);
    // GetMeshForRendering returns an existing copy to a static batched renderer without further
    // checks, so a leftover one would be drawn in place of the combined mesh.
    DropScaledCopy();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    RefreshMeshLink();
}

// Called after loading and on each new reference. The early return for an unchanged mesh keeps the
// renderer from registering with it twice.
void MeshRenderer::RefreshMeshLink()
{
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == m_CachedMesh)
        return;
    // Kept because m_CachedMesh is overwritten below. It also tells a replaced mesh from a first
    // link: the first link after loading keeps the subset indices, so a renderer loaded as part of
    // a static batch stays in it.
    Mesh* previous = m_CachedMesh;
    // A renderer whose mesh is replaced leaves its static batch.
    if (previous != nullptr)
        ClearSubsetIndices();
    m_ScaleDirty = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    SetTransformDirty();
    SetDirtyInScene();
    if (previous != nullptr)
        previous->RemoveMeshUser(*this);
    if (mesh != nullptr)
        mesh->AddMeshUser(*this);
}

// The record and its mesh belong to this renderer alone and are freed together. The dirty flag is
// cleared too, so a caller that wants the scale examined again has to set it afterwards.
void MeshRenderer::DropScaledCopy()
{
    if (m_ScaledMesh != nullptr)
    {
        if (m_ScaledMesh->mesh != nullptr)
            DestroyObjectAndFree(m_ScaledMesh->mesh);
        delete m_ScaledMesh;
        m_ScaledMesh = nullptr;
    }
    m_ScaleDirty = false;
}

// Returns the shared mesh or the private scaled copy; the caller owns neither. The result may
// change after a scale or mesh change, so callers ask again for each use and do not store it.
Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // A static batched renderer skips the scale test and leaves the dirty flag set, so the test is
    // made once it has left the batch.
    if (!m_ScaleDirty || IsStaticBatched())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;

    m_ScaleDirty = false;
    Matrix4x4f rotationTranslation;
    Matrix4x4f scale;
    float uniformScale = 1.0f;
    const int type = GetTransformForRendering().GetWorldMatrixSplitScale(rotationTranslation, scale, uniformScale);
    // A uniform or missing scale needs no copy. Without vertex data in memory there is nothing to
    // transform, so the shared mesh is drawn even under a non-uniform scale.
    if ((type & NonUniformScale) == 0 || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        DropScaledCopy();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // The flag is also set by events that leave the scale as it was, such as a deactivation. If
    // the matrix matches and the source did not change, the old copy and its buffers are used
    // again.
    if (m_ScaledMesh != nullptr && !m_MeshChanged && SameScaleMatrix(m_ScaledMesh->scaleMatrix, scale))
        return m_ScaledMesh->mesh;
    if (m_ScaledMesh == nullptr)
    {
        Mesh* copy = ProduceObject<Mesh>();
        if (copy == nullptr)
            return m_CachedMesh;
        // The copy is made in code and has to be reset and awoken by hand before use; its hide
        // flags mark it as private to the renderer.
        copy->Reset();
        copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        copy->SetHideFlags(kPrivateObjectHideFlags);
        m_ScaledMesh = new ScaledMeshRecord();
        m_ScaledMesh->mesh = copy;
    }
    m_MeshChanged = false;
    m_ScaledMesh->scaleMatrix = scale;
    // Refills the existing copy and starts from the shared mesh, never from the last scaled
    // result, so successive scales do not multiply.
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

// The bounds come from the shared mesh, not from the scaled copy, because they are local and the
// transform is applied to them elsewhere. In a static batch the mesh holds other renderers' parts
// as well, so just the submeshes of this renderer's material slots count.
void MeshRenderer::UpdateLocalAABB()
{
    AABB& bounds = GetWritableTransformInfo().localAABB;
    if (m_CachedMesh == nullptr)
    {
        bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (!IsStaticBatched())
    {
        bounds = m_CachedMesh->GetBounds();
        return;
    }
    const int slots = GetMaterialCount();
    if (slots == 1)
    {
        const SubMesh* subMesh = GetSubMeshClamped(*m_CachedMesh, GetSubsetIndex(0));
        bounds = subMesh != nullptr ? subMesh->localAABB : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // Starting from inverted infinities lets the first submesh set both corners.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf);
    Vector3f high(-inf, -inf, -inf);
    for (int slot = 0; slot < slots; ++slot)
    {
        const SubMesh* subMesh = GetSubMeshClamped(*m_CachedMesh, GetSubsetIndex(slot));
        if (subMesh == nullptr)
            continue;
        low = Min(low, subMesh->localAABB.GetMin());
        high = Max(high, subMesh->localAABB.GetMax());
    }
    // AABB takes centre and half size: corners at 2 and 10 on an axis give centre 6 and extent 4.
    bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (mesh == nullptr)
        return;
    if (const RendererPropertyBlock* properties = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(properties->GetDeviceData());
    DrawMeshRaw(channels, *mesh, subsetIndex);
}

// 0 stands for not batched. Renderers with the same non-zero value draw from the same combined
// mesh, which is how DrawMeshBatchRun finds static groups.
int MeshRenderer::GetStaticBatchIndex() const
{
    return IsStaticBatched() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

int MeshRenderer::GetMeshID() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshIndex() : 0;
}

void MeshRenderer::OnTransformChangedMessage(MessageData& data)
{
    // A move or rotation alone does not change the scale matrix, so the copy is not examined again
    // for it.
    if ((data.GetInt() & kScaleChangedBit) != 0)
        m_ScaleDirty = true;
    TransformChanged();
}

void MeshRenderer::OnDidModifyMeshBounds(MessageData&)
{
    SetTransformDirty();
    SetDirtyInScene();
}

void MeshRenderer::OnDidModifyMeshDelete(MessageData&)
{
    // The mesh is going away, so the link is cut without signing off. Neither the destructor nor
    // RefreshMeshLink can then call into it.
    m_CachedMesh = nullptr;
}

void MeshRenderer::OnDidModifyMesh(MessageData&)
{
    // Both flags are needed: m_ScaleDirty gets GetMeshForRendering past its early return, and
    // m_MeshChanged stops it from reusing a copy made from the old vertices under the same scale.
    m_MeshChanged = true;
    m_ScaleDirty = true;
    SetTransformDirty();
    SetDirtyInScene();
}

// Batched drawing.

void MeshRenderer::DrawBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels)
{
    DrawMeshBatchRun(entries, count, channels, &MeshRendererMeshOf);
}

// Walks the run once, in order. From each first entry it takes in following entries until one does
// not fit, draws that group as a static batch, a dynamic batch or one by one, and goes on behind
// it. Entries are never reordered, so sorting compatible ones next to each other is up to the
// caller.
void DrawMeshBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels, BatchMeshOf meshOf)
{
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const float savedScale = device.GetBuiltinParamValues().GetInstanceVectorParam().w;
    const BatchEntry& firstOfRun = entries[0];
    HandOverProperties(device, firstOfRun);
    const UInt32 wanted = channels.GetSourceMap();
    const bool dynamicBatching = IsDynamicBatchingEnabled();

    size_t at = 0;
    while (at < count)
    {
        const BatchEntry& first = entries[at];
        Mesh* mesh = meshOf(first);
        VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(wanted) : nullptr;
        const SubMesh* subMesh = vbo != nullptr ? GetSubMeshClamped(*mesh, first.subsetIndex) : nullptr;
        if (subMesh == nullptr)
        {
            ++at;
            continue;
        }
        const int staticKey = first.renderer->GetStaticBatchIndex();
        // The wanted channels this mesh really has. Members of a group must agree on them, since
        // one vertex layout serves the whole batch.
        const UInt32 signature = mesh->GetAvailableChannels() & wanted;
        const int topology = subMesh->topology;
        UInt32 indexTotal = IndicesOfFirst(*subMesh);
        size_t end = at + 1;

        if (staticKey != 0)
        {
            for (; end < count; ++end)
            {
                const BatchEntry& entry = entries[end];
                if (entry.transformType != first.transformType || entry.renderer->GetStaticBatchIndex() != staticKey)
                    break;
                Mesh* otherMesh = meshOf(entry);
                const SubMesh* otherSub =
                    otherMesh != nullptr ? GetSubMeshClamped(*otherMesh, entry.subsetIndex) : nullptr;
                // The whole group is drawn from a single vertex buffer with a single topology, so
                // an entry that differs in either ends it.
                if (otherSub == nullptr || otherSub->topology != topology || otherMesh->GetSharedVBO(wanted) != vbo ||
                    (otherMesh->GetAvailableChannels() & wanted) != signature)
                    break;
                // The limit itself is allowed: 0xC000 is 49152, so 40000 indices plus 9152 still
                // fit and one more starts a new group.
                if (indexTotal + IndicesOfNext(*otherSub) > kStaticBatchIndexLimit)
                    break;
                indexTotal += IndicesOfNext(*otherSub);
            }
            int indexCount = 0;
            UInt32 topologies = 0;
            const UInt16* indexData = mesh->GetIndexBufferData(indexCount, topologies);
            // A lone entry gains nothing from batching. It takes the same way out as a mesh
            // without index data or a device that declines to begin.
            if (end - at < 2 || indexData == nullptr || !device.BeginStaticBatching(channels, topology))
            {
                DrawOneByOne(entries + at, end - at, channels, savedScale, firstOfRun, meshOf);
                at = end;
                continue;
            }
            for (size_t i = at; i < end; ++i)
            {
                const SubMesh& part = *GetSubMeshClamped(*mesh, entries[i].subsetIndex);
                device.StaticBatchMesh(part.firstVertex, part.vertexCount, indexData, part.firstByte, part.indexCount);
            }
            // One matrix is set for the whole group, the first entry's, so a static batch relies
            // on its parts sharing the same space.
            device.EndStaticBatching(*vbo, first.matrix, first.transformType);
            at = end;
            continue;
        }

        // Line strips are left out because repeated indices cannot hide the segment that would
        // join one strip to the next.
        const bool firstQualifies = dynamicBatching && IsDynamicBatchable(*mesh, wanted, subMesh->vertexCount) &&
                                    topology != kPrimitiveTopologyLineStrip && indexTotal < kDynamicBatchIndexLimit;
        if (!firstQualifies)
        {
            // Draws just this entry and moves on by one, so the next can still open a batch of its
            // own.
            DrawOneByOne(entries + at, 1, channels, savedScale, firstOfRun, meshOf);
            ++at;
            continue;
        }
        UInt32 vertexTotal = subMesh->vertexCount;
        for (; end < count; ++end)
        {
            const BatchEntry& entry = entries[end];
            if (entry.transformType != first.transformType || entry.renderer->GetStaticBatchIndex() != 0)
                break;
            Mesh* otherMesh = meshOf(entry);
            const SubMesh* otherSub = otherMesh != nullptr ? GetSubMeshClamped(*otherMesh, entry.subsetIndex) : nullptr;
            if (otherSub == nullptr || otherSub->topology != topology ||
                !IsDynamicBatchable(*otherMesh, wanted, otherSub->vertexCount))
                break;
            // Both totals are tested before the entry is counted in: 65000 vertices plus 300 pass,
            // but 65300 plus 300 would reach 65600 and end the group.
            if (vertexTotal + otherSub->vertexCount >= kDynamicBatchVertexLimit ||
                indexTotal + IndicesOfNext(*otherSub) > kDynamicBatchIndexLimit)
                break;
            if (otherMesh->GetSharedVBO(wanted) == nullptr || (otherMesh->GetAvailableChannels() & wanted) != signature)
                break;
            vertexTotal += otherSub->vertexCount;
            indexTotal += IndicesOfNext(*otherSub);
        }
        // A group of empty submeshes has nothing to draw and is passed over before the device is
        // asked for space.
        if (vertexTotal == 0 || indexTotal == 0)
        {
            at = end;
            continue;
        }
        // The device is told the totals up front, so they must cover what the loop below appends,
        // including the extra indices between strips.
        if (end - at < 2 || !device.BeginDynamicBatching(channels, signature, vertexTotal, indexTotal, topology))
        {
            DrawOneByOne(entries + at, end - at, channels, savedScale, firstOfRun, meshOf);
            at = end;
            continue;
        }
        int lastType = first.transformType;
        for (size_t i = at; i < end; ++i)
        {
            Mesh* part = meshOf(entries[i]);
            const SubMesh& partSub = *GetSubMeshClamped(*part, entries[i].subsetIndex);
            VertexBufferData vertices;
            // Fetches just the channels of the signature, so each part arrives in the layout
            // announced to BeginDynamicBatching.
            part->GetVertexBufferData(vertices, signature);
            int indexCount = 0;
            UInt32 topologies = 0;
            const UInt16* indexData = part->GetIndexBufferData(indexCount, topologies);
            device.DynamicBatchMesh(entries[i].matrix, vertices, partSub.firstVertex, partSub.vertexCount, indexData,
                                    partSub.firstByte, partSub.indexCount);
            lastType = entries[i].transformType;
        }
        // The vertices are in world space now: any uniform scale is baked in.
        if ((lastType & UniformScale) != 0)
            lastType = (lastType & ~(UniformScale | NonUniformScale)) | NonUniformScale;
        device.SetInverseScale(1.0f);
        device.EndDynamicBatching(lastType);
        at = end;
    }
}
