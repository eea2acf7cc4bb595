#pragma once
// Grab passes: applying one copies what the current camera has rendered so
// far into a temporary render texture and publishes it as a global texture
// property for the passes after it. The default property ("_GrabTexture")
// grabs anew every time; a named one grabs once per camera render and is
// shared. Cameras and render textures live above this module: the camera
// module installs the hooks. Main thread, inside camera rendering.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"

namespace Tintora
{
class RuntimePass;
struct ParserGrabPass;

/// A temporary render texture, as the hooks hand it out.
using GrabTextureHandle = void*;

struct GrabPassHooks
{
    /// A camera is rendering now.
    bool (*hasCurrentCamera)() = nullptr;
    /// The active render texture's size, else the camera's screen viewport's.
    void (*grabSize)(int* width, int* height) = nullptr;
    bool (*cameraRendersHDR)() = nullptr;
    /// A temporary texture of the render-texture format (null when none can be made).
    GrabTextureHandle (*getTemporary)(int width, int height, int format) = nullptr;
    void (*releaseTemporary)(GrabTextureHandle texture) = nullptr;
    /// Copies the camera's render rectangle of the current target into it.
    void (*grab)(GrabTextureHandle texture) = nullptr;
    /// Bilinear filtering, then bound to the global sheet under property.
    void (*publish)(GrabTextureHandle texture, ShaderPropertyID property) = nullptr;
    Matrix4x4f (*projectionMatrix)() = nullptr;
};

/// Not owned; null removes them (grab passes then do nothing).
void SetGrabPassHooks(const GrabPassHooks* hooks);

/// A grab pass with one reference.
RuntimePass* BuildGrabPass(const ParserGrabPass& parsed);
/// The grab and publication of one application.
void ApplyGrabPass(const RuntimePass& pass);
/// The camera is done: every grab texture goes back to the pool.
void ReleaseGrabTextures();
/// The pool was emptied: forgets the grab textures without releasing them.
void ResetGrabTextures();
/// The property the default grab pass publishes under.
ShaderPropertyID GetDefaultGrabTextureID();
} // namespace Tintora
