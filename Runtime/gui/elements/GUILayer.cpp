/*
 * Draws and hit-tests the screen-space elements for the camera on the layer's own game object.
 * RenderCameraGUILayer leads to RenderGUILayer, which applies the queued changes, resolves the
 * IDs, sorts by local z and draws what the culling mask lets through. HitTest reads the same set
 * without applying the queue, so an element enabled since the last render cannot be hit yet. The
 * class callbacks create and destroy the element manager, without which both do nothing.
 */
#include "Runtime/gui/elements/GUILayer.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gui/elements/GUIElement.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
void CreateManager()
{
    CreateGUIElementManager();
}

void DestroyManager()
{
    DestroyGUIElementManager();
}

float LocalZ(GUIElement& element)
{
    GameObject* gameObject = element.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool LayerSeen(GUIElement& element, UInt32 mask)
{
    GameObject* gameObject = element.GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    const UInt32 layer = gameObject->GetLayer();
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined.
    return layer < 32 && (mask & (1u << layer)) != 0;
}

GUIElement* ResolveElement(int instanceID)
{
    return PPtr<GUIElement>::FromInstanceID(instanceID).Resolve();
}

Camera* LayerCamera(GUILayer& layer)
{
    GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentExact<Camera>() : nullptr;
}
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(GUILayer, &CreateManager, nullptr, &DestroyManager)
IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

Rectf GUILayer::GetCameraPixelRect(const Camera& camera)
{
    const Rectf r = camera.GetScreenViewportRect(false);
    // The edges are rounded, not the size, so adjoining viewports still meet: one from 0 with
    // width 100.5 ends at 101, and its neighbour from 100.5 starts at 101.
    const float x0 = std::floor(r.x + 0.5f), y0 = std::floor(r.y + 0.5f);
    const float x1 = std::floor(r.x + r.width + 0.5f), y1 = std::floor(r.y + r.height + 0.5f);
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}

void GUILayer::RenderGUILayer()
{
    GUIElementManager* manager = GetGUIElementManagerPtr();
    if (manager == nullptr)
        return;
    // Done before the camera is looked up, so the queue is emptied even when this layer has no
    // camera.
    manager->ApplyPendingChanges();
    if (manager->GetElements().empty())
        return;
    struct Entry
    {
        GUIElement* element;
        float z;
    };
    std::vector<Entry> elements;
    elements.reserve(manager->GetElements().size());
    for (int id : manager->GetElements())
    {
        if (GUIElement* element = ResolveElement(id))
            elements.push_back({element, LocalZ(*element)});
    }
    std::sort(elements.begin(), elements.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    Camera* camera = LayerCamera(*this);
    if (camera == nullptr)
        return;
    const UInt32 mask = camera->GetCullingMask();
    const Rectf cameraRect = GetCameraPixelRect(*camera);
    for (const Entry& entry : elements)
    {
        if (LayerSeen(*entry.element, mask))
            entry.element->RenderGUIElement(cameraRect);
    }
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPosition)
{
    GUIElementManager* manager = GetGUIElementManagerPtr();
    Camera* camera = LayerCamera(*this);
    if (manager == nullptr || camera == nullptr)
        return nullptr;
    const Rectf cameraRect = GetCameraPixelRect(*camera);
    if (cameraRect.width <= 0 || cameraRect.height <= 0)
        return nullptr;
    // The position becomes a fraction of the viewport and then a point in the whole window, the
    // space in which GUIText measures its rect. With a viewport from 400, 400 wide, in an 800 wide
    // window, x 600 gives 0.5 and then 400.
    const float vx = (screenPosition.x - cameraRect.x) / cameraRect.width;
    const float vy = (screenPosition.y - cameraRect.y) / cameraRect.height;
    // Written as a negation so that NaN is turned away too.
    if (!(vx >= 0.0f && vx < 1.0f && vy >= 0.0f && vy < 1.0f))
        return nullptr;
    const Rectf& window = GetRenderManager().GetWindowRect();
    const Vector2f point(vx * window.width, vy * window.height);
    const UInt32 mask = camera->GetCullingMask() & ~(1u << 2);
    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (int id : manager->GetElements())
    {
        GUIElement* element = ResolveElement(id);
        if (element == nullptr || !LayerSeen(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = LocalZ(*element);
        // The set runs in ascending ID, so the strict comparison keeps the lower ID on a tie.
        if (z > bestZ)
        {
            bestZ = z;
            best = element;
        }
    }
    return best;
}

void RenderCameraGUILayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    GUILayer* layer = gameObject != nullptr ? gameObject->QueryComponentExact<GUILayer>() : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}
