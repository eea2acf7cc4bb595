/*
 * Keeps the root canvases in drawing order and takes them through the layout, camera and overlay
 * steps of a frame. CreateCanvasManager makes the single manager and hangs the steps in the player
 * loop's hooks; DestroyCanvasManager undoes both, and a step called while there is no manager
 * returns at once. The manager holds plain pointers, so a canvas must be removed before it dies.
 */
#include "Runtime/gui/canvas/CanvasManager.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"

#include <algorithm>

namespace UI
{
namespace
{
CanvasManager* g_CanvasManager = nullptr;

/// The shaders' depth test for canvas geometry: 8 (always) over the frame,
/// 4 (less or equal) inside the cameras' scenes.
void SetCanvasDepthTest(float mode)
{
    // The value is global and stays until it is written again, so the camera and overlay steps
    // each set their own before going through the canvases.
    const ShaderPropertyID zTestMode = Tintora::GetPropertyID("velto_GUIZTestMode");
    if (Tintora::PropertySheet* globals = Tintora::GetGlobalProperties())
        globals->SetFloat(zTestMode, mode);
}

/// A copy: a step may enable or disable canvases.
dynamic_array<Canvas*> RootsCopy()
{
    // Reads the manager unchecked, so callers test it for null first.
    dynamic_array<Canvas*> roots(kMemTempAlloc);
    roots.assign(g_CanvasManager->GetRoots().begin(), g_CanvasManager->GetRoots().end());
    return roots;
}

void ScreenSize(float& width, float& height)
{
    // Without the hook both stay 0, and the steps pass a 0 x 0 screen on to the canvases.
    int w = 0, h = 0;
    if (GetPlayerSubsystemHooks().getScreenSize != nullptr)
        GetPlayerSubsystemHooks().getScreenSize(w, h);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}
} // namespace

void CanvasManager::Add(Canvas& canvas)
{
    if (std::find(m_Roots.begin(), m_Roots.end(), &canvas) != m_Roots.end())
        return;
    // Relies on the list being sorted already. With keys 5, 3, 1 a new 3 goes in before the 1,
    // after its equal.
    auto place = std::find_if(m_Roots.begin(), m_Roots.end(),
                              [&](const Canvas* root) { return root->GetSortKey() < canvas.GetSortKey(); });
    m_Roots.insert(place, &canvas);
}

void CanvasManager::Remove(Canvas& canvas)
{
    auto found = std::find(m_Roots.begin(), m_Roots.end(), &canvas);
    if (found != m_Roots.end())
        m_Roots.erase(found);
}

void CanvasManager::Sort()
{
    // The keys are asked of the canvases and not stored here, so a root whose key has changed
    // keeps its old place until this runs.
    std::stable_sort(m_Roots.begin(), m_Roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->GetSortKey() > b->GetSortKey(); });
}

CanvasManager* GetCanvasManagerPtr()
{
    return g_CanvasManager;
}

void CreateCanvasManager()
{
    // A repeated call keeps the manager and its roots and only sets the hooks again.
    if (g_CanvasManager == nullptr)
        g_CanvasManager = VELTO_NEW(CanvasManager, kMemRenderer)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasUpdate = &UpdateCanvasLayouts;
    hooks.CanvasPrepareCameraCanvases = &SubmitCameraCanvases;
    hooks.CanvasRenderOverlays = &DrawOverlayCanvases;
}

void DestroyCanvasManager()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.CanvasUpdate = nullptr;
    hooks.CanvasPrepareCameraCanvases = nullptr;
    hooks.CanvasRenderOverlays = nullptr;
    if (g_CanvasManager != nullptr)
        VELTO_DELETE(g_CanvasManager, kMemRenderer);
    g_CanvasManager = nullptr;
}

void UpdateCanvasLayouts()
{
    if (g_CanvasManager == nullptr)
        return;
    float width = 0.0F, height = 0.0F;
    ScreenSize(width, height);
    const dynamic_array<Canvas*> roots = RootsCopy();
    for (Canvas* canvas : roots)
        canvas->UpdateLayout(width, height);
}

void SubmitCameraCanvases()
{
    if (g_CanvasManager == nullptr)
        return;
    SetCanvasDepthTest(4.0F);
    const dynamic_array<Canvas*> roots = RootsCopy();
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() == kCanvasRenderCamera)
            canvas->SubmitToCameras(1.0F);
    }
}

void DrawOverlayCanvases()
{
    // The frame is rendered without a device when the player has none.
    if (g_CanvasManager == nullptr || !IsGfxDeviceCreated())
        return;
    float width = 0.0F, height = 0.0F;
    ScreenSize(width, height);
    SetCanvasDepthTest(8.0F);
    // The GUI repaint that follows finds the matrices as the cameras left them.
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f world = device.GetWorldMatrix(), view = device.GetViewMatrix();
    const Matrix4x4f projection = device.GetProjectionMatrix();
    const dynamic_array<Canvas*> roots = RootsCopy();
    // With the depth test at always, list order decides what covers what: the root with the
    // smallest sort key is drawn last.
    for (Canvas* canvas : roots)
    {
        if (canvas->GetRenderMode() == kCanvasRenderOverlay)
            canvas->DrawOverlay(width, height, 1.0F);
    }
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
} // namespace UI
