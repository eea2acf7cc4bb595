// CPU skinning of the base device: one job per skinned mesh in one job
// group, each writing into the first vertex stream of its VBO, mapped before
// the job is queued and unmapped only after the whole group has finished.

#include "Runtime/gfxdevice/GfxDevice.h"

#include "Runtime/core/threads/JobScheduler.h"

#include <deque>

namespace
{
struct SkinJob
{
    SkinMeshInfo info;
    VBO* vbo;
};

JobGroupID g_SkinGroup = -1;
// A deque: queued jobs hold pointers to their entries, which must not move.
std::deque<SkinJob> g_SkinJobs;

uint32_t RunSkinJob(void* userData)
{
    SkinJob& job = *static_cast<SkinJob*>(userData);
    if (job.info.deform != nullptr)
        job.info.deform(job.info);
    return 0;
}

void Release(SkinMeshInfo& info)
{
    if (info.release != nullptr)
        info.release(info);
}
} // namespace

void GfxDevice::BeginSkinning(int count)
{
    g_SkinJobs.clear();
    g_SkinGroup = HasJobScheduler() ? GetJobScheduler().OpenGroup(count) : -1;
}

bool GfxDevice::SkinMesh(const SkinMeshInfo& info, VBO* vbo)
{
    SkinJob job{info, vbo};
    if (vbo != nullptr)
    {
        VertexStreamData stream;
        if (!vbo->MapVertexStream(stream, 0))
        {
            Release(job.info);
            return false;
        }
        job.info.outVertices = stream.buffer;
    }
    g_SkinJobs.push_back(job);
    SkinJob& queued = g_SkinJobs.back();
    // Without a group (no scheduler, or none free) the job runs here and now.
    if (g_SkinGroup < 0 || !GetJobScheduler().QueueJob(g_SkinGroup, &RunSkinJob, &queued, nullptr))
        RunSkinJob(&queued);
    return true;
}

void GfxDevice::EndSkinning()
{
    if (g_SkinGroup >= 0)
        GetJobScheduler().FinishGroup(g_SkinGroup);
    g_SkinGroup = -1;
    for (SkinJob& job : g_SkinJobs)
    {
        if (job.vbo != nullptr)
            job.vbo->UnmapVertexStream(0);
        Release(job.info);
    }
    g_SkinJobs.clear();
}
