#pragma once
// Destruction that waits for a render to end. While a camera culls and
// draws, the render loop holds plain pointers to the camera, its target, the
// renderers it found and their meshes and materials, and it calls scripts
// (OnPreCull to OnRenderImage, OnWillRenderObject, OnBecameVisible ...) that
// may ask for any of them to go at once. Inside a scope such requests are
// kept, and carried out in the order asked when the outermost scope closes;
// an object that is gone by then is skipped. Main thread only.

class Object;

class DestructionDeferralScope
{
public:
    DestructionDeferralScope();
    /// The outermost scope carries out what was asked for meanwhile.
    ~DestructionDeferralScope();
    DestructionDeferralScope(const DestructionDeferralScope&) = delete;
    DestructionDeferralScope& operator=(const DestructionDeferralScope&) = delete;
};

/// Whether a destruction asked for now has to wait.
bool IsDestructionDeferred();

/// How a kept request is carried out: with the object, if still alive, and
/// the flag given with the request.
using DeferredDestruction = void (*)(Object& object, bool flag);
/// Keeps the request until the outermost scope closes. An object asked for
/// twice in the same way goes once.
void DeferDestruction(Object& object, DeferredDestruction destroy, bool flag);
