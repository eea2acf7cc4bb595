/*
 * Holds the cameras in two lists sorted by depth, one for those that draw into a texture and one
 * for the rest, and renders each list in turn. Lists store instance IDs, looked up at each use, so
 * a destroyed camera turns into null instead of a dangling pointer. While a list is being walked,
 * additions and removals are queued and applied after the walk. Each camera is culled and then
 * handed to an exchangeable renderer. The manager also keeps render object scripts and renderables
 * ordered by queue.
 */
#include "Runtime/camera/manager/RenderManager.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/objects/model/DestructionDeferral.h"

#include <algorithm>

namespace
{
RenderManager* g_RenderManager = nullptr;
CameraRenderInterface g_DefaultCameraRenderer;
PrepareRenderersFunction g_PrepareRenderers = nullptr;

// The class check guards the cast: an ID that belongs to some other kind of object gives null as
// well.
Camera* ResolveCamera(int instanceID)
{
    Object* object = Object::FindObjectByInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Camera)))
        return nullptr;
    return static_cast<Camera*>(object);
}

bool DrawsIntoTexture(const Camera& camera)
{
    return camera.GetTargetTexture().Resolve() != nullptr;
}
} // namespace

// Draws nothing, but still clears the camera's intermediate renderers so that they do not pile up
// from one render to the next.
void CameraRenderInterface::RenderCamera(Camera& camera, CullingOutput&, int)
{
    camera.GetIntermediateRenderers().Clear(0);
}

void CameraRenderInterface::RenderCameraStereo(Camera& camera, int)
{
    camera.GetIntermediateRenderers().Clear(0);
}

namespace
{
class RenderThroughCamera : public CameraRenderInterface
{
public:
    void RenderCamera(Camera& camera, CullingOutput& culling, int renderFlags) override
    {
        camera.Render(culling, renderFlags);
    }
    void RenderCameraStereo(Camera& camera, int renderFlags) override { camera.RenderStereo(renderFlags); }
};
RenderThroughCamera g_RenderThroughCamera;
} // namespace

void InstallCameraRenderer()
{
    GetRenderManager().SetCameraRenderer(&g_RenderThroughCamera);
}

// Removing first keeps a script in the list once; adding it again moves it to the end.
void RenderManager::AddOnRenderObject(RenderObjectScript* script)
{
    RemoveOnRenderObject(script);
    m_RenderObjectScripts.push_back(script);
}

// During InvokeOnRenderObject a script may be in either list, so both are searched. A script can
// therefore remove itself or one still waiting from within its callback.
void RenderManager::RemoveOnRenderObject(RenderObjectScript* script)
{
    m_RenderObjectScripts.remove(script);
    m_RenderObjectPending.remove(script);
}

void RenderManager::InvokeOnRenderObject()
{
    // Walk a detached list: each script goes back at the end before it runs.
    m_RenderObjectPending.splice(m_RenderObjectPending.end(), m_RenderObjectScripts);
    while (!m_RenderObjectPending.empty())
    {
        // With A and B registered, A is back in the main list and only B is pending when A runs. A
        // script added by A joins the main list and waits for the next call.
        RenderObjectScript* script = m_RenderObjectPending.front();
        m_RenderObjectScripts.splice(m_RenderObjectScripts.end(), m_RenderObjectPending,
                                     m_RenderObjectPending.begin());
        // An inactive script is skipped but stays registered.
        if (script->IsRenderObjectScriptActive())
            script->InvokeOnRenderObject();
    }
}

RenderManager& GetRenderManager()
{
    if (g_RenderManager == nullptr)
        CreateRenderManager();
    return *g_RenderManager;
}

// Unlike GetRenderManager this creates nothing: the result is null before creation and after
// destruction.
RenderManager* GetRenderManagerPtr()
{
    return g_RenderManager;
}

void CreateRenderManager()
{
    if (g_RenderManager == nullptr)
        g_RenderManager = new RenderManager();
}

void DestroyRenderManager()
{
    delete g_RenderManager;
    g_RenderManager = nullptr;
}

void SetPrepareRenderersFunction(PrepareRenderersFunction function)
{
    g_PrepareRenderers = function;
}

void PrepareRenderersForRendering()
{
    if (g_PrepareRenderers != nullptr)
        g_PrepareRenderers();
}

Camera* RenderManager::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

// Also serves to re-sort a camera whose depth or target texture has changed, since it leaves both
// lists before it is inserted again. Null inserts nothing.
void RenderManager::AddCamera(Camera* camera)
{
    const int id = camera != nullptr ? camera->GetInstanceID() : 0;
    if (m_InsideRender)
    {
        // The latest call wins: adding cancels a queued removal, as removing cancels a queued
        // addition. An ID queued twice does no harm, because the later insertion replaces the
        // earlier one.
        m_PendingRemovals.remove(id);
        m_PendingAdditions.push_back(id);
        return;
    }
    m_PendingAdditions.remove(id);
    m_PendingRemovals.remove(id);
    m_OnscreenCameras.remove(id);
    m_OffscreenCameras.remove(id);
    if (camera == nullptr)
        return;
    std::list<int>& list = DrawsIntoTexture(*camera) ? m_OffscreenCameras : m_OnscreenCameras;
    // Equal depths keep the order in which they came.
    auto position = list.begin();
    for (; position != list.end(); ++position)
    {
        const Camera* other = ResolveCamera(*position);
        // Stops at the first greater depth: a new camera of depth 1 goes behind 0, 1, 1 and before
        // 2. IDs that no longer resolve are passed over.
        if (other != nullptr && other->GetDepth() > camera->GetDepth())
            break;
    }
    list.insert(position, id);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const int id = camera != nullptr ? camera->GetInstanceID() : 0;
    m_PendingAdditions.remove(id);
    m_PendingRemovals.remove(id);
    if (m_InsideRender)
    {
        // The render loops are iterating over the lists, and erasing the current element would
        // invalidate their iterator, so the removal waits.
        m_PendingRemovals.push_back(id);
    }
    else
    {
        m_OnscreenCameras.remove(id);
        m_OffscreenCameras.remove(id);
    }
    if (id != 0 && m_CurrentCamera == id)
        m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front();
}

// Must run with m_InsideRender false, or AddCamera would only queue the cameras again; both render
// loops clear it first.
void RenderManager::ProcessPendingCameraChanges()
{
    std::list<int> removals;
    std::list<int> additions;
    // The queues are emptied into locals because AddCamera itself removes IDs from the pending
    // lists, which must not be the ones walked here.
    removals.swap(m_PendingRemovals);
    additions.swap(m_PendingAdditions);
    for (int id : removals)
    {
        // A destroyed camera still leaves the lists by its ID.
        m_OnscreenCameras.remove(id);
        m_OffscreenCameras.remove(id);
        if (m_CurrentCamera == id)
            m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front();
    }
    for (int id : additions)
    {
        if (Camera* camera = ResolveCamera(id))
            AddCamera(camera);
    }
}

CameraRenderInterface& RenderManager::GetCameraRenderer()
{
    return m_CameraRenderer != nullptr ? *m_CameraRenderer : g_DefaultCameraRenderer;
}

RenderManager::RenderManager() : m_Culling(std::make_unique<CullingOutput>()) {}

RenderManager::~RenderManager() = default;

void RenderManager::CullAndRender(Camera& camera)
{
    // A camera rendered from within another's render culls into its own output.
    std::unique_ptr<CullingOutput> nested;
    CullingOutput* culling = m_Culling.get();
    if (m_CullingInUse)
    {
        nested = std::make_unique<CullingOutput>();
        culling = nested.get();
    }
    else
        ResetCullingOutput(*culling);
    // Only the outermost call clears the flag. If camera A's script renders B, B returns with the
    // flag still set, so a further nested camera cannot overwrite the output A is using.
    const bool outer = !m_CullingInUse;
    m_CullingInUse = true;
    if (camera.GetEnabled())
        CullCamera(camera, *culling);
    // A script may have disabled it during its own cull.
    if (camera.GetEnabled())
        GetCameraRenderer().RenderCamera(camera, *culling, kRenderFlagsOfManager);
    if (outer)
        m_CullingInUse = false;
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRender = true;
    int savedViewport[4];
    // Cameras drawing into textures may change the current viewport, so it is put back for
    // whatever follows.
    std::copy(m_CurrentViewport, m_CurrentViewport + 4, savedViewport);
    for (int id : m_OffscreenCameras)
    {
        Camera* camera = ResolveCamera(id);
        m_CurrentCamera = camera != nullptr ? id : 0;
        if (camera != nullptr)
        {
            // What the camera's scripts destroy goes once it has drawn.
            DestructionDeferralScope deferral;
            CullAndRender(*camera);
        }
    }
    std::copy(savedViewport, savedViewport + 4, m_CurrentViewport);
    m_InsideRender = false;
    ProcessPendingCameraChanges();
}

void RenderManager::RenderOnscreenCameras()
{
    m_InsideRender = true;
    RendererScene& scene = GetRendererScene();
    for (int id : m_OnscreenCameras)
    {
        Camera* camera = ResolveCamera(id);
        // Opened for each ID, even one that no longer resolves, so that it stays paired with
        // ApplyPendingRemovals below.
        scene.BeginCameraRender();
        m_CurrentCamera = camera != nullptr ? id : 0;
        {
            DestructionDeferralScope deferral;
            // A stereo camera skips CullAndRender and so gets no culling output from here.
            if (camera != nullptr && camera->GetEnabled() && camera->GetStereoEnabled())
                GetCameraRenderer().RenderCameraStereo(*camera, kRenderFlagsOfManager);
            else if (camera != nullptr)
                CullAndRender(*camera);
        }
        // Comes after the deferral scope has closed, so renderers that leave the scene through the
        // deferred destruction are covered too.
        scene.ApplyPendingRemovals();
    }
    m_InsideRender = false;
    ProcessPendingCameraChanges();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    // Only cameras that derive their aspect themselves are reset; one set explicitly stays.
    // Cameras drawing into textures do not depend on the window.
    for (int id : m_OnscreenCameras)
    {
        Camera* camera = ResolveCamera(id);
        if (camera != nullptr && camera->IsImplicitAspect())
            camera->ResetAspect();
    }
}

void RenderManager::SetCurrentViewport(const int viewport[4])
{
    std::copy(viewport, viewport + 4, m_CurrentViewport);
}

void RenderManager::AddRenderable(int queue, Renderable* renderable)
{
    // The hint points just past the entries with the same queue number, asking for a place behind
    // them.
    m_Renderables.insert(m_Renderables.upper_bound(queue), std::make_pair(queue, renderable));
}

void RenderManager::RemoveRenderable(Renderable* renderable)
{
    // The container is keyed by queue, not by renderable, so all entries are visited and each
    // match is erased; erase returns the next valid iterator.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}
