// The per-frame skinning of the skinned mesh renderers: a job per renderer
// in the active list, prepared on the main thread against the renderer's
// own vertex buffer, then either skinned by transform feedback on the
// device or queued as a CPU job into the device's job group, whose vertex
// streams are mapped before the jobs are queued and unmapped after the whole
// group has finished. Drawing, draw-time skinning and baking share the
// preparation.

#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GPUSkinningSetup.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/renderers/mesh/MeshDrawing.h"
#include "Runtime/renderers/skinned/SkinningSettings.h"
#include "Runtime/renderers/skinning/SkinJob.h"

#include <cstdio>
#include <cstring>

namespace
{
// A weight has to exceed this to count as active; a weight of exactly 0.0001 is treated as zero.
constexpr float kActiveWeight = 0.0001f;
constexpr UInt32 kSkinnedStreamChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) | (1u << kVertexChannelTangent);

/// The device's skin request owns a copy of the job until it is released.
void DeformRequest(SkinMeshInfo& info)
{
    // The output address is known only when the device runs the request, so it is filled in here
    // and not in SubmitSkinJob. With no output the skinning is skipped. The job's buffers are left
    // alone either way, since ReleaseRequest frees them.
    SkinJob& job = *static_cast<SkinJob*>(info.request);
    job.destination = info.outVertices;
    if (job.destination != nullptr)
        RunSkinJob(job);
}

// Counterpart of the new SkinJob in SubmitSkinJob. The buffers go first, because the pointers to
// them are in the job that is deleted next.
void ReleaseRequest(SkinMeshInfo& info)
{
    SkinJob* job = static_cast<SkinJob*>(info.request);
    FreeSkinJobBuffers(*job);
    delete job;
    info.request = nullptr;
}

// Returns the index of the last active weight plus one, not the number of active weights, so a job
// can take the weights as one run from index 0. Weights {0, 50, 0} with three channels give 2, and
// the zero at index 0 is still part of the run. Weights beyond the mesh's channel count are
// ignored, and the result is 0 when none is active.
int ActiveBlendShapeCount(const dynamic_array<float>& weights, int channelCount)
{
    const int limit = std::min(static_cast<int>(weights.size()), channelCount);
    for (int i = limit - 1; i >= 0; --i)
    {
        if (weights[static_cast<size_t>(i)] > kActiveWeight)
            return i + 1;
    }
    return 0;
}
} // namespace

// Makes m_SkinnedVBO fit the way the vertices will be written and fills it with the mesh's own
// vertices when its contents are missing or stale. True means the caller may go on, which with
// kSkinPrepareNoBuffers includes having no buffer at all. PrepareSkinJob must have set
// m_PreparedChannelMask first, since each copy from the mesh uses it.
bool SkinnedMeshRenderer::PrepareSkinnedBuffer(bool skinning, bool blendShapesActive, bool gpu, int flags)
{
    if (!skinning && !blendShapesActive)
        return false;
    const bool buffersAllowed = (flags & kSkinPrepareNoBuffers) == 0;
    GfxDevice* device = IsGfxDeviceCreated() ? &GetGfxDevice() : nullptr;
    if (buffersAllowed && device == nullptr)
        return false;
    // A new buffer has no contents yet, so it is filled even when m_SourceDirty is false.
    bool created = false;
    if (blendShapesActive)
    {
        if (m_SkinnedVBO == nullptr && buffersAllowed)
        {
            m_SkinnedVBO = device->CreateVBO();
            m_SkinnedVBO->SetStreamMode(0, 2);
            m_SkinnedVBO->SetIndicesDynamic(false);
            created = true;
        }
    }
    else
    {
        // A CPU-written buffer cannot take transform feedback, nor the other way round.
        if (m_SkinnedVBO != nullptr && (m_SkinnedVBO->GetStreamMode(0) == 2) == gpu)
        {
            device->DeleteVBO(m_SkinnedVBO);
            m_SkinnedVBO = nullptr;
            // The GPU skin still refers to the deleted buffer. Forgetting it makes
            // PrepareSkinJobAndGpu find no destination and describe the new buffer.
            if (m_GPUSkin != nullptr)
                ForgetGPUSkinDestination(*m_GPUSkin);
        }
        if (m_SkinnedVBO == nullptr && buffersAllowed)
        {
            m_SkinnedVBO = device->CreateVBO();
            created = true;
            if (gpu)
            {
                // m_SourceDirty stays as it is on the GPU paths: PrepareSkinJobAndGpu still needs
                // it to decide whether to send the source data, and clears it afterwards.
                m_CachedMesh->CopyToVBO(m_PreparedChannelMask, *m_SkinnedVBO);
                return true;
            }
            m_SkinnedVBO->SetStreamMode(0, 2);
            m_SkinnedVBO->SetIndicesDynamic(false);
        }
    }
    // Having no buffer is a success only when the caller asked for none.
    if (m_SkinnedVBO == nullptr)
        return !buffersAllowed;
    if (gpu)
    {
        if (created || (buffersAllowed && m_SourceDirty))
            m_CachedMesh->CopyToVBO(m_PreparedChannelMask, *m_SkinnedVBO);
        return true;
    }
    if (created || (buffersAllowed && m_SourceDirty) || m_SkinnedVBO->HasLostVertexBuffer())
    {
        m_CachedMesh->CopyToVBO(m_PreparedChannelMask, *m_SkinnedVBO);
        m_SourceDirty = false;
    }
    return true;
}

// Checks the mesh, chooses between bones, blend shapes and GPU, readies the vertex buffer, then
// fills the job. After true the caller owns the job's buffers and must free them or pass them to
// SubmitSkinJob; after false there is nothing to free. The job points into the mesh for its source
// vertices, influences and blend shapes, so that data must stay unchanged until the job has run.
bool SkinnedMeshRenderer::PrepareSkinJob(UInt32 channelMask, int flags, SkinJob& job)
{
    // The zeros matter: fields not reached below, such as skinNormals, skinTangents and the buffer
    // pointers, have to read as off or null.
    std::memset(&job, 0, sizeof(job));
    m_SkinBeforeDraw = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetVertexData().GetDataPtr() == nullptr)
        return false;
    int boneCount = static_cast<int>(mesh->GetBindPoses().size());
    const int active = ActiveBlendShapeCount(m_BlendShapeWeights, m_BlendShapeCount);
    const bool hasSkin = !mesh->GetSkin().empty();
    bool skinning = false;
    // Without a skin it is enough that the mesh has blend shape channels, even if all weights are
    // zero, so the buffer is still made and the vertices are written. With a skin, shapes count
    // only when a weight is active, which leaves the GPU path open.
    bool shapesActive = m_BlendShapeCount != 0;
    if (boneCount >= 1)
    {
        // Valid influences run from 0 to boneCount - 1. With three bind poses an influence on bone
        // 3 is refused, as it would read past the matrices.
        if (mesh->GetMaxBoneIndex() >= boneCount)
        {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
        if (hasSkin)
        {
            skinning = true;
            shapesActive = active > 0;
        }
        else
        {
            // Bind poses without weights give no matrices to skin with: the
            // bones are left out so the vertices are still written.
            if (m_ReportedUnweightedMesh != mesh)
            {
                WarningStringObject("Skinned mesh has bind poses but no bone weights; it is drawn without skinning.",
                                    GetInstanceID());
                m_ReportedUnweightedMesh = mesh;
            }
            boneCount = 0;
        }
    }
    // Active blend shapes rule out the GPU, so one weight rising above the threshold moves the
    // renderer to CPU skinning until it drops again.
    const bool gpu = m_GPUSkin != nullptr && IsGPUSkinningEnabled() && (flags & kSkinPrepareAllowGPU) != 0 &&
                     skinning && !shapesActive;

    if ((channelMask & (1u << kVertexChannelColor)) != 0 && !mesh->GetVertexData().HasChannel(kVertexChannelColor))
    {
        VertexBufferData withColor;
        mesh->GetVertexBufferData(withColor, channelMask);
    }
    m_PreparedChannelMask = mesh->GetAvailableChannels();
    if (!PrepareSkinnedBuffer(skinning, shapesActive, gpu, flags))
        return false;

    const VertexData& vertices = mesh->GetVertexData();
    // The counts have to be in the job before AllocateSkinJobBuffers, which gets nothing else to
    // size the buffers from.
    job.boneCount = skinning ? boneCount : 0;
    job.blendShapeCount = shapesActive ? active : 0;
    job.vertexCount = static_cast<int>(mesh->GetVertexCount());
    job.gpu = gpu ? 1 : 0;
    if (!AllocateSkinJobBuffers(job))
        return false;

    if (skinning)
    {
        job.bonesPerVertex = GetBonesPerVertex();
        job.influences = mesh->GetSkinInfo(job.bonesPerVertex);
        Transform& root = GetRootTransform();
        Matrix4x4f rootInverse;
        if ((flags & kSkinPrepareRootTranslationOnly) != 0)
            rootInverse.SetTranslate(-root.GetPosition());
        else
            root.GetWorldToLocalMatrixNoScale(rootInverse);
        // The matrices are written straight into the job's own buffer. From here on a failure has
        // to free the buffers, because callers do not free a job that was refused.
        if (job.influences == nullptr || !ComputeSkinMatrices(rootInverse, job.boneMatrices, boneCount))
        {
            FreeSkinJobBuffers(job);
            return false;
        }
    }
    if (job.blendShapeCount > 0)
    {
        // The weights are copied, so a later change to the renderer's weights does not reach a job
        // that is waiting to run.
        std::memcpy(job.weights, m_BlendShapeWeights.data(), sizeof(float) * static_cast<size_t>(job.blendShapeCount));
        job.blendShapes = &mesh->GetBlendShapeData();
    }

    // Only stream 0 is skinned. Input and output share one stride, so the result can be written
    // over a stream of the same layout without conversion.
    const StreamInfo& stream = vertices.GetStream(0);
    job.source = vertices.GetDataPtr() + stream.offset;
    job.inStride = stream.stride;
    job.outStride = stream.stride;
    if ((stream.channelMask & ~kSkinnedStreamChannels) != 0)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x",
                      stream.channelMask);
        ErrorStringObject(message, GetInstanceID());
    }
    // The GPU path needs the source, stride and influences set above, but not the offsets below.
    if (gpu)
        return true;
    // A normal in another stream cannot be reached from job.source, so it is left as the mesh has
    // it; the same holds for the tangent.
    if (vertices.HasChannel(kVertexChannelNormal) && vertices.GetChannel(kVertexChannelNormal).stream == 0)
    {
        job.skinNormals = 1;
        job.normalOffset = vertices.GetChannel(kVertexChannelNormal).offset;
    }
    if (vertices.HasChannel(kVertexChannelTangent) && vertices.GetChannel(kVertexChannelTangent).stream == 0)
    {
        job.skinTangents = 1;
        job.tangentOffset = vertices.GetChannel(kVertexChannelTangent).offset;
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinJobAndGpu(UInt32 channelMask, int flags, SkinJob& job)
{
    if (!PrepareSkinJob(channelMask, flags, job))
        return false;
    if (!job.gpu)
        return true;
    // The description and source upload are repeated only when the GPU skin has no destination, as
    // after a buffer change, or when the mesh data changed. On other frames just the bone matrices
    // are sent, in SubmitSkinJob.
    if (GetGPUSkinDestination(*m_GPUSkin) == nullptr || m_SourceDirty)
    {
        GPUSkinDescription description;
        description.vertexCount = job.vertexCount;
        description.channelMask = m_CachedMesh->GetVertexData().GetStream(0).channelMask;
        description.stride = job.outStride;
        description.destination = m_SkinnedVBO;
        description.bonesPerVertex = job.bonesPerVertex;
        DescribeGPUSkin(*m_GPUSkin, description);
        GetGfxDevice().UpdateSkinSourceData(m_GPUSkin, job.source, job.influences, m_SourceDirty);
    }
    job.gpuSkin = m_GPUSkin;
    m_SourceDirty = false;
    return true;
}

// Uses the job up: its buffers are freed here on the GPU path and by ReleaseRequest on the CPU
// path, so the caller must not free them. Call it between BeginSkinning and EndSkinning.
void SkinnedMeshRenderer::SubmitSkinJob(SkinJob& job, bool lastGPUJob, int flags)
{
    GfxDevice& device = GetGfxDevice();
    if (job.gpu)
    {
        // The matrices lie in the job's buffers, so they have to be handed over before the buffers
        // are freed.
        device.UpdateSkinBonePoses(job.gpuSkin, job.boneCount, job.boneMatrices);
        FreeSkinJobBuffers(job);
        device.SkinOnGPU(job.gpuSkin, lastGPUJob);
        device.GetFrameStats().AddDrawCall(0, job.vertexCount);
        return;
    }
    SkinMeshInfo info;
    info.vertexCount = job.vertexCount;
    // This copies the pointers, not the buffers. Until the caller's pointers are cleared below,
    // both jobs refer to the same block.
    info.request = new SkinJob(job);
    info.deform = &DeformRequest;
    info.release = &ReleaseRequest;
    // The request owns the block now.
    job.block = nullptr;
    job.boneMatrices = nullptr;
    job.weights = nullptr;
    device.SkinMesh(info, (flags & kSkinPrepareCPUBuffer) != 0 ? nullptr : m_SkinnedVBO);
}

// Opens a skinning group of one. EndSkinning is reached even when the preparation fails, so the
// group is never left open, and after it the vertices are ready to draw.
bool SkinnedMeshRenderer::SkinNow(UInt32 channelMask)
{
    GfxDevice& device = GetGfxDevice();
    device.BeginSkinning(1);
    SkinJob job;
    // Draw-time skinning stays on the processor.
    const bool prepared = PrepareSkinJob(channelMask, 0, job);
    if (prepared)
        SubmitSkinJob(job, false, 0);
    device.EndSkinning();
    return prepared;
}

// Runs the job directly on the calling thread, without the device. The returned pointer is into
// m_ClothSkinBuffer and holds only until that buffer is resized, for example by the next call.
bool SkinnedMeshRenderer::SkinForCloth(UInt8*& vertices, int& stride, int& normalOffset, int& tangentOffset)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return false;
    SkinJob job;
    if (!PrepareSkinJob(mesh->GetAvailableChannels(), kSkinPrepareNoBuffers, job))
        return false;
    // One stride per vertex: 1000 vertices at a stride of 40 take 40000 bytes.
    m_ClothSkinBuffer.resize_uninitialized(static_cast<size_t>(job.outStride) * static_cast<size_t>(job.vertexCount));
    job.destination = m_ClothSkinBuffer.data();
    RunSkinJob(job);
    FreeSkinJobBuffers(job);
    vertices = m_ClothSkinBuffer.data();
    stride = job.outStride;
    normalOffset = job.skinNormals ? job.normalOffset : -1;
    tangentOffset = job.skinTangents ? job.tangentOffset : -1;
    return true;
}

void SkinnedMeshRenderer::UploadClothVertices()
{
    if (m_ClothSkinBuffer.empty() || !IsGfxDeviceCreated() || m_CachedMesh == nullptr)
        return;
    SkinJob job;
    // Makes (or keeps) the processor-written vertex buffer; the job itself is not run.
    if (!PrepareSkinJob(m_CachedMesh->GetAvailableChannels(), kSkinPrepareCPUBuffer, job))
        return;
    FreeSkinJobBuffers(job);
    if (m_SkinnedVBO == nullptr)
        return;
    VertexStreamData stream;
    if (!m_SkinnedVBO->MapVertexStream(stream, 0))
        return;
    // The mesh may have changed since SkinForCloth filled the buffer, so the smaller size is
    // copied. With 4000 bytes held and 80 vertices at a stride of 40 now, 3200 bytes are written.
    std::memcpy(stream.buffer, m_ClothSkinBuffer.data(),
                std::min<size_t>(m_ClothSkinBuffer.size(), static_cast<size_t>(job.outStride) * job.vertexCount));
    m_SkinnedVBO->UnmapVertexStream(0);
    // Render tests this flag and then draws the uploaded vertices instead of calling SkinNow,
    // which would overwrite them.
    m_ClothUploaded = true;
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool forced, std::vector<SkinnedMeshRenderer*>* out)
{
    if (!IsGfxDeviceCreated())
        return;
    const int flags = forced ? kSkinPrepareAllowGPU
                             : (IsSkinningGameRunning() ? kSkinPrepareCPUBuffer | kSkinPrepareRootTranslationOnly
                                                        : kSkinPrepareCPUBuffer);
    // Preparing may change the list (a renderer whose mesh is gone); work on a copy.
    const std::vector<SkinnedMeshRenderer*> renderers = GetActiveList();
    // Entries at the same index in kept and jobs belong together; a renderer that could not be
    // prepared is in neither. The vector entry carries the job's buffers on to SubmitSkinJob.
    std::vector<SkinnedMeshRenderer*> kept;
    std::vector<SkinJob> jobs;
    kept.reserve(renderers.size());
    jobs.reserve(renderers.size());
    int lastGPU = -1;
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        // The unforced pass is the cloth's, whose renderers the cloth step skins itself.
        if (!forced || renderer->m_Cloth != nullptr)
            continue;
        SkinJob job;
        if (!renderer->PrepareSkinJobAndGpu(renderer->m_PreparedChannelMask, flags, job))
            continue;
        // All jobs are prepared before the first is submitted, because the last GPU job has to be
        // known by then. For GPU, CPU, GPU, CPU this ends at 2, and only the third job is
        // submitted as the last.
        if (job.gpu)
            lastGPU = static_cast<int>(jobs.size());
        kept.push_back(renderer);
        jobs.push_back(job);
    }
    if (!kept.empty())
    {
        GfxDevice& device = GetGfxDevice();
        device.BeginSkinning(static_cast<int>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i]->SubmitSkinJob(jobs[i], static_cast<int>(i) == lastGPU, flags);
        device.EndSkinning();
    }
    // Receives only the renderers that were skinned, so it is emptied when there were none.
    // Without a device it is left untouched.
    if (out != nullptr)
        *out = kept;
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty() && mesh->GetBlendShapeChannelCount() == 0)
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                          GetInstanceID());
        return;
    }
    const UInt32 mask = channels.GetSourceMap();
    // A cloth's renderer draws what its cloth wrote back, once uploaded.
    const bool clothDrawn = m_Cloth != nullptr && m_ClothUploaded && m_SkinnedVBO != nullptr &&
                            !m_SkinnedVBO->HasLostVertexBuffer();
    // Normally the frame's update has filled the buffer already. This catches a renderer whose
    // buffer is missing, lost or out of date at the moment it is drawn.
    if (!clothDrawn &&
        (m_SkinBeforeDraw || m_SourceDirty || m_SkinnedVBO == nullptr || m_SkinnedVBO->HasLostVertexBuffer()))
    {
        if (!SkinNow(mask) || m_SkinnedVBO == nullptr)
            return;
    }
    if (const RendererPropertyBlock* properties = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(properties->GetDeviceData());
    DrawSubMesh(*m_SkinnedVBO, *mesh, channels, subsetIndex);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    // The renderer's own transform is the root while baking.
    const PPtr<Transform> savedRoot = m_RootBone;
    // With no root bone, GetRootTransform falls back to the transform drawn with. The saved root
    // is put back on the last line, so nothing in between may return early.
    m_RootBone = PPtr<Transform>();
    SkinJob job;
    if (PrepareSkinJob(mesh->GetAvailableChannels(), kSkinPrepareNoBuffers, job))
    {
        const UInt32 channels = m_PreparedChannelMask;
        const UInt32 count = mesh->GetVertexCount();
        target.SetBoneWeights(nullptr, 0);
        target.ResizeVertices(count, channels);
        // Copies every prepared channel first, so those that skinning does not touch are complete.
        // The skinned ones are overwritten below; if the temporary allocation fails, they keep the
        // unskinned values.
        VertexData::CopyChannels(count, channels, mesh->GetVertexData(), target.GetVertexData());
        // Skinned in the source's own stream layout, then written channel by channel.
        const size_t bytes = static_cast<size_t>(job.outStride) * count;
        void* skinned = AllocateLabelled(bytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        if (skinned != nullptr)
        {
            job.destination = skinned;
            RunSkinJob(job);
            const UInt8* from = static_cast<const UInt8*>(skinned);
            VertexData& out = target.GetVertexData();
            const VertexData& in = mesh->GetVertexData();
            for (int channel : {kVertexChannelPosition, kVertexChannelNormal, kVertexChannelTangent})
            {
                if (!in.HasChannel(channel) || in.GetChannel(channel).stream != 0 || !out.HasChannel(channel))
                    continue;
                // Bytes of one vertex's value: a position of three 4-byte floats gives 12.
                const size_t size = static_cast<size_t>(in.GetChannel(channel).dimension) *
                                    static_cast<size_t>(GetVertexFormatSize(in.GetChannel(channel).format));
                const StreamInfo& stream = out.GetStream(out.GetChannel(channel).stream);
                UInt8* to = out.GetDataPtr() + stream.offset + out.GetChannel(channel).offset;
                // Source and target may interleave their channels differently, so each side steps
                // by its own stride. For vertex 2, strides of 40 and 56 give byte offsets 80 and
                // 112, plus the channel's offset.
                for (UInt32 v = 0; v < count; ++v)
                    std::memcpy(to + static_cast<size_t>(v) * stream.stride,
                                from + static_cast<size_t>(v) * job.outStride + in.GetChannel(channel).offset, size);
            }
            FreeLabelled(skinned, kMemTempAlloc);
        }
        FreeSkinJobBuffers(job);
        const int subMeshes = mesh->GetSubMeshCount();
        target.SetSubMeshCount(static_cast<UInt32>(subMeshes));
        std::vector<int> indices;
        for (int s = 0; s < subMeshes; ++s)
        {
            mesh->GetIndices(indices, s);
            std::vector<UInt32> wide(indices.begin(), indices.end());
            target.SetIndices(wide.data(), static_cast<UInt32>(wide.size()), static_cast<UInt32>(s),
                              mesh->GetSubMesh(s).topology, 0);
        }
        target.SetChannelsDirty(channels, true);

        const int bones = static_cast<int>(mesh->GetBindPoses().size());
        if (bones > 0 && !mesh->GetSkin().empty())
        {
            Matrix4x4f rootInverse;
            GetTransformForRendering().GetWorldToLocalMatrixNoScale(rootInverse);
            std::vector<Matrix4x4f> matrices(static_cast<size_t>(bones));
            MinMaxAABB box;
            // The box is built in the same space as the baked vertices. If the matrices cannot be
            // had or the box is not valid, SetBounds is not called.
            if (ComputeBoneMatricesRelative(rootInverse, matrices.data(), bones) &&
                UnionBoneBounds(matrices.data(), bones, box) && box.IsValid())
                target.SetBounds(box.ToAABB());
        }
        else
            target.SetBounds(mesh->GetBounds());
    }
    m_RootBone = savedRoot;
}
