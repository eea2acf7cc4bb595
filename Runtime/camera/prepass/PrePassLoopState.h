#pragma once
// What the pre-pass loop's three passes hand on to each other during one
// camera render: the camera and its target, the textures made so far, the
// light classes in stencil and the box the shadows must reach. Lives on the
// loop's stack; main thread.

#include "Runtime/camera/prepass/PrePassStencil.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

class Camera;
class RenderLoop;
class RenderTexture;
struct CullingOutput;

struct PrePassLoopState
{
    PrePassLoopState(RenderLoop& renderLoop, Camera& renderCamera, const CullingOutput& cull)
        : loop(renderLoop), camera(renderCamera), culling(cull)
    {
    }

    RenderLoop& loop;
    Camera& camera;
    const CullingOutput& culling;
    /// The camera's current target (null: the screen) and its surfaces.
    RenderTexture* target = nullptr;
    RenderSurfaceHandle targetColor = nullptr;
    RenderSurfaceHandle targetDepth = nullptr;
    RenderTexture* normals = nullptr;
    RenderTexture* depthTexture = nullptr;
    RenderTexture* lightBuffer = nullptr;
    Vector4f shadowFade = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    PrePassLightLayers layers;
    /// The shadow receivers' box; empty when nothing receives.
    MinMaxAABB receiverBounds;
    bool hdr = false;
    bool linear = false;
};
