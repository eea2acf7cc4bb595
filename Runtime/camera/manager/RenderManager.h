#pragma once
// Every enabled camera, in two lists of ascending depth: those that draw into
// a render texture and those that draw to the screen. Once per frame the
// off-screen cameras are culled and rendered, then the on-screen ones.
// Cameras are kept by instance ID, so a destroyed one is only skipped; ones
// added or removed while a list is walked wait for the end of the walk.

#include "Runtime/core/math/Rectf.h"

#include <list>
#include <map>
#include <memory>

class Camera;
struct CullingOutput;

/// An object the forward loop draws when it reaches its render-queue index.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(const CullingOutput& culling) = 0;
};

/// A script with an "OnRenderObject" method; the scripting side links it in.
class RenderObjectScript
{
public:
    virtual ~RenderObjectScript() = default;
    virtual bool IsRenderObjectScriptActive() const = 0;
    virtual void InvokeOnRenderObject() = 0;
};

/// Draws one culled camera; the render loops fill it. The default draws
/// nothing and empties the camera's queued meshes, as a render would.
class CameraRenderInterface
{
public:
    virtual ~CameraRenderInterface() = default;
    virtual void RenderCamera(Camera& camera, CullingOutput& culling, int renderFlags);
    /// Both eyes of a stereo pair; each eye is culled on its own.
    virtual void RenderCameraStereo(Camera& camera, int renderFlags);
};

class RenderManager
{
public:
    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    /// Render flags of the manager's own camera renders.
    static constexpr int kRenderFlagsOfManager = 2;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderOnscreenCameras();
    void ProcessPendingCameraChanges();

    int GetCurrentCameraID() const { return m_CurrentCamera; }
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    /// Cameras on screen whose aspect follows their viewport take the new one.
    void SetWindowRect(const Rectf& rect);
    const int* GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const int viewport[4]);

    /// After any of the same queue index.
    void AddRenderable(int queue, Renderable* renderable);
    void RemoveRenderable(Renderable* renderable);
    const std::multimap<int, Renderable*>& GetRenderables() const { return m_Renderables; }

    void AddOnRenderObject(RenderObjectScript* script);
    void RemoveOnRenderObject(RenderObjectScript* script);
    /// Once per camera render: every linked script whose game object is
    /// active. Scripts that link or unlink themselves meanwhile do not
    /// disturb the walk.
    void InvokeOnRenderObject();

    const std::list<int>& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const std::list<int>& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsInsideRender() const { return m_InsideRender; }

    /// Null puts back the default. Not owned.
    void SetCameraRenderer(CameraRenderInterface* renderer) { m_CameraRenderer = renderer; }

private:
    CameraRenderInterface& GetCameraRenderer();
    void CullAndRender(Camera& camera);

    int m_CurrentCamera = 0;
    std::list<int> m_OnscreenCameras;
    std::list<int> m_OffscreenCameras;
    std::list<int> m_PendingAdditions;
    std::list<int> m_PendingRemovals;
    bool m_InsideRender = false;
    Rectf m_WindowRect = Rectf(0, 0, 128, 128);
    int m_CurrentViewport[4] = {0, 0, 128, 128};
    std::multimap<int, Renderable*> m_Renderables;
    std::list<RenderObjectScript*> m_RenderObjectScripts;
    /// The part of the walk not yet reached.
    std::list<RenderObjectScript*> m_RenderObjectPending;
    CameraRenderInterface* m_CameraRenderer = nullptr;
    /// The cull of the camera being rendered, whose lists keep their capacity
    /// from frame to frame; in use while a camera renders.
    std::unique_ptr<CullingOutput> m_Culling;
    bool m_CullingInUse = false;
};

/// Renders each culled camera through the camera's render; the camera
/// module installs it at start.
void InstallCameraRenderer();

/// The one manager; the graphics settings class makes and ends it.
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
void CreateRenderManager();
void DestroyRenderManager();

/// Lets every renderer queued for an update settle its place in the renderer
/// scene; before the cameras render. The renderers module installs it.
using PrepareRenderersFunction = void (*)();
void SetPrepareRenderersFunction(PrepareRenderersFunction function);
void PrepareRenderersForRendering();
