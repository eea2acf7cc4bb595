/*
 * Answers the 2D colliders' questions about a game object from the components it carries at that
 * moment. One stateless object serves all callers: installing hands its address to the collider
 * code, removing hands over null. Both queries look their components up afresh on each call and
 * report false when there is nothing to read.
 */
#include "Runtime/platform/ios/physics/PlatformCollider2DHooks.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/physics2d/colliders/Collider2DShapeDefaults.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/textures/sprite/Sprite.h"

namespace
{
// The polygon collider's outline: fine detail, only nearly opaque pixels,
// holes kept, and no extrude (the collider follows the pixels, not the mesh).
constexpr float kOutlineDetail = 0.25f;
constexpr int kOutlineAlphaTolerance = 200;
constexpr int kOutlineExtrude = 0;

class RendererShapeSources : public Collider2DShapeSources
{
public:
    bool GetLocalBounds(GameObject& gameObject, AABB& bounds) override
    {
        // An enabled renderer wins over the mesh; a disabled one is passed over, and the object
        // can still answer through a MeshFilter.
        Renderer* renderer = gameObject.QueryComponent<Renderer>();
        if (renderer != nullptr && renderer->GetEnabled())
        {
            // Refreshes the stored box first, since the next line merely copies it.
            renderer->UpdateLocalAABB();
            bounds = renderer->GetTransformInfo().localAABB;
            return true;
        }
        MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
        Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Resolve() : nullptr;
        if (mesh == nullptr)
            return false;
        bounds = mesh->GetBounds();
        return true;
    }

    bool GetSpriteOutline(GameObject& gameObject, std::vector<std::vector<Vector2f>>& paths) override
    {
        SpriteRenderer* renderer = gameObject.QueryComponent<SpriteRenderer>();
        Sprite* sprite = renderer != nullptr ? renderer->GetSprite().Resolve() : nullptr;
        if (sprite == nullptr)
            return false;
        sprite->GenerateOutline(kOutlineDetail, kOutlineAlphaTolerance, true, paths, kOutlineExtrude);
        // A wholly transparent sprite yields no path and counts as having no outline.
        return !paths.empty();
    }
};

RendererShapeSources g_ShapeSources;
} // namespace

void InstallCollider2DHooks()
{
    SetCollider2DShapeSources(&g_ShapeSources);
}

void RemoveCollider2DHooks()
{
    SetCollider2DShapeSources(nullptr);
}
