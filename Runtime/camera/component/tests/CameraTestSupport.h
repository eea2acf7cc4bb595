#pragma once
// Cameras on game objects of their own, and a renderer double the culling
// tests place in the renderer scene.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"

#include <string>
#include <vector>

namespace cameratest
{
/// A camera on a new active game object at the position, looking down +z.
inline Camera& MakeCamera(const Vector3f& position = Vector3f(0, 0, 0), float depth = 0.0f)
{
    GameObject* gameObject = CreateGameObjectWithTransform("camera");
    gameObject->GetTransformPtr()->SetPosition(position);
    Camera* camera =
        static_cast<Camera*>(GetComponentServices().AddComponent(*gameObject, ClassID(Camera), nullptr, nullptr));
    camera->SetDepth(depth);
    return *camera;
}

inline void DestroyCamera(Camera& camera)
{
    GameObject& gameObject = camera.GetGameObject();
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        const int last = gameObject.GetComponentCount() - 1;
        Component* component = gameObject.GetComponentPtrAtIndex(last);
        if (component != nullptr && component->GetClassID() == ClassID(Camera))
            static_cast<Camera*>(component)->SetEnabled(false);
        gameObject.RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

/// Takes the components off one by one and destroys them, then the game
/// object: each component's destructor gives back what it registered.
inline void DestroyWithComponents(GameObject& gameObject)
{
    gameObject.MarkBeingDestroyed();
    while (gameObject.GetComponentCount() > 0)
    {
        const int last = gameObject.GetComponentCount() - 1;
        Component* component = gameObject.GetComponentPtrAtIndex(last);
        gameObject.RemoveComponentAtIndex(last);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

/// A unit box at a point, on a layer, counting its visibility calls.
class BoxSceneRenderer : public RendererSceneClient
{
public:
    BoxSceneRenderer(const Vector3f& center, int layer) : m_Layer(layer)
    {
        m_Info.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return m_Layer; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    void RendererBecameVisible() override { ++becameVisible; }
    void RendererBecameInvisible() override { ++becameInvisible; }
    RendererLODGroupLink* GetLODGroupLink() const override { return m_LODGroup; }
    void SetLODGroupLink(RendererLODGroupLink* group) override { m_LODGroup = group; }

    int becameVisible = 0;
    int becameInvisible = 0;
    int m_Handle = -1;
    RendererLODGroupLink* m_LODGroup = nullptr;

private:
    int m_Layer;
    RendererTransformInfo m_Info;
};
} // namespace cameratest
