#include "Runtime/camera/RegisterCamera.h"

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/VertexLitRenderLoop.h"

void InitializeCamera()
{
    RegisterCameraClasses();
    CreateRenderManager();
    CreateLODGroupManager();
    // The path loops join whatever stages are installed already.
    RenderLoopStages stages = GetRenderLoopStages();
    stages.forward = RunForwardLoop;
    stages.vertexLit = RunVertexLitLoop;
    SetRenderLoopStages(stages);
}

void CleanupCamera()
{
    // Classes stay registered until the registry itself is freed.
    DestroyLODGroupManager();
    DestroyRenderManager();
}
