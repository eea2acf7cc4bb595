#pragma once
// A concrete renderer with settable local bounds and a component that keeps
// the visibility messages it hears, for the renderer base's tests.

#include "Runtime/objects/model/Component.h"
#include "Runtime/renderers/base/Renderer.h"

#include <string>
#include <vector>

constexpr int ClassID_BoxTestRenderer = 225;
constexpr int ClassID_VisibilityRecorder = 226;

class BoxTestRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(BoxTestRenderer, Renderer)

    BoxTestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

    void Render(int, const ChannelAssigns&) override {}
    void UpdateLocalAABB() override
    {
        ++localBoundsUpdates;
        GetWritableTransformInfo().localAABB = localBounds;
    }
    void UpdateTransformInfo() override
    {
        ++transformUpdates;
        Renderer::UpdateTransformInfo();
    }

    AABB localBounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    int localBoundsUpdates = 0;
    int transformUpdates = 0;
};

/// Keeps "OnBecameVisible" / "OnBecameInvisible" and the renderer's object
/// events in one ordered list.
class VisibilityRecorder : public Component
{
    REGISTER_DERIVED_CLASS(VisibilityRecorder, Component)

    VisibilityRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    std::vector<std::string> heard;
};

void RegisterClass_BoxTestRenderer();
void RegisterClass_VisibilityRecorder();

namespace renderertest
{
/// Takes the game object apart as destruction does: components last to
/// first (the Transform out of its parent), then the object.
void DestroyGameObjectWithComponents(GameObject* gameObject);

/// A fresh active game object with a Transform, a BoxTestRenderer and a recorder.
struct RendererObject
{
    RendererObject();
    ~RendererObject();
    GameObject* gameObject = nullptr;
    BoxTestRenderer* renderer = nullptr;
    VisibilityRecorder* recorder = nullptr;
};
} // namespace renderertest
