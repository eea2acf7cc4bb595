#pragma once
// What the colliders' context defaults read from the rendering side, which
// the 2D physics does not see: the local bounds of what the game object
// shows (an enabled renderer's, else its mesh's) and a sprite outline. The
// player layer fills these; without them the defaults fall back to their
// fixed shapes.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector2f.h"

#include <vector>

class GameObject;

class Collider2DShapeSources
{
public:
    virtual ~Collider2DShapeSources() = default;
    /// The local bounds of what the game object shows; false when it shows nothing.
    virtual bool GetLocalBounds(GameObject& gameObject, AABB& bounds) = 0;
    /// The outline paths of the game object's sprite; false without a readable sprite.
    virtual bool GetSpriteOutline(GameObject& gameObject, std::vector<std::vector<Vector2f>>& paths) = 0;
};

/// Null (the default) leaves the defaults to their fixed shapes. Not owned.
void SetCollider2DShapeSources(Collider2DShapeSources* sources);
Collider2DShapeSources* GetCollider2DShapeSources();
