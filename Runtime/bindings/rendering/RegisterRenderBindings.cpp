/*
 * Connects the rendering bindings to the engine at two points: the list of internal-call
 * registrations and the player loop's mouse-event hook. InitializeRenderBindings sets up both, and
 * CleanupRenderBindings clears the hook. The registration function forwards one registrar to the
 * binding files in turn. While the hook is set, the player loop can reach DispatchMouseEvents,
 * which calls a managed method to do the actual work.
 */
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

namespace
{
/// One frame of mouse messages to the objects under the mouse, which the
/// managed side finds through the cameras of these bindings. A frame in which
/// the immediate-mode GUI used the mouse sends none; cameras that render into
/// a texture take no mouse events.
void DispatchMouseEvents()
{
    // The manager or the managed method can be absent, for example when no scripting runtime is
    // up; the frame then passes without mouse messages.
    MonoManager* manager = GetMonoManagerPtr();
    ScriptingMethod* method = manager != nullptr ? manager->GetCommonClasses().doSendMouseEvents : nullptr;
    if (method == nullptr)
        return;
    const MonoBehaviourGUIHooks& gui = GetMonoBehaviourGUIHooks();
    // The hook is optional. When no GUI has installed it, the mouse counts as not used.
    const bool guiUsedMouse = gui.mouseUsed != nullptr && gui.mouseUsed();
    ScriptingInvocation invocation(method);
    // Arguments are positional, so the GUI flag has to be added before the constant. The managed
    // method is invoked even when the GUI used the mouse; it gets the flag and decides what to do
    // with it.
    invocation.arguments.AddInt(guiUsedMouse ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.Invoke();
}
} // namespace

// No entry depends on a condition. Dropping a line still compiles, but the managed class behind it
// loses its native calls and fails when a script first uses one.
void RegisterRenderBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterMeshFilterInternalCalls(registrar);
    RegisterCombineInstanceInternalCalls(registrar);
    RegisterMeshInternalCalls(registrar);
    RegisterRendererInternalCalls(registrar);
    RegisterShaderInternalCalls(registrar);
    RegisterMaterialInternalCalls(registrar);
    RegisterMaterialPropertyBlockInternalCalls(registrar);
    RegisterCameraInternalCalls(registrar);
    RegisterScreenInternalCalls(registrar);
    RegisterGizmosInternalCalls(registrar);
    RegisterGeometryUtilityInternalCalls(registrar);

    RegisterTextureInternalCalls(registrar);
    RegisterTexture2DInternalCalls(registrar);
    RegisterCubemapInternalCalls(registrar);
    RegisterTexture3DInternalCalls(registrar);
    RegisterSparseTextureInternalCalls(registrar);
    RegisterRenderTextureInternalCalls(registrar);
    RegisterWebCamTextureInternalCalls(registrar);
    RegisterWWWTextureInternalCalls(registrar);

    RegisterOcclusionInternalCalls(registrar);
    RegisterRenderSettingsInternalCalls(registrar);
    RegisterQualitySettingsInternalCalls(registrar);
    RegisterLightmapSettingsInternalCalls(registrar);
    RegisterLightProbesInternalCalls(registrar);
    RegisterLightInternalCalls(registrar);
    RegisterLODGroupInternalCalls(registrar);
    RegisterProceduralMaterialInternalCalls(registrar);
    RegisterProceduralTextureInternalCalls(registrar);
    RegisterGLInternalCalls(registrar);
    // Pixel reading has its own registration, separate from the other Texture2D calls above.
    RegisterTexture2DReadPixelsInternalCalls(registrar);
    RegisterGraphicsInternalCalls(registrar);
    RegisterComputeShaderInternalCalls(registrar);
    RegisterComputeBufferInternalCalls(registrar);
    RegisterSpriteInternalCalls(registrar);
    RegisterSpriteRendererInternalCalls(registrar);
    RegisterSpriteDataUtilityInternalCalls(registrar);
    // Covers the two calls that build a static batch, first its vertices and then its indices.
    RegisterStaticBatchingUtilityInternalCalls(registrar);

    RegisterSkinnedMeshRendererInternalCalls(registrar);
    RegisterSkinnedClothInternalCalls(registrar);
    RegisterTrailRendererInternalCalls(registrar);
    RegisterLineRendererInternalCalls(registrar);
    RegisterProjectorInternalCalls(registrar);
    RegisterSkyboxInternalCalls(registrar);
    RegisterLensFlareInternalCalls(registrar);
    RegisterTextMeshInternalCalls(registrar);
}

void InitializeRenderBindings()
{
    // Hands over the function's address and does not run it here, since no registrar is at hand
    // yet.
    AddModuleInternalCallRegistration(&RegisterRenderBindingsInternalCalls);
    GetPlayerSubsystemHooks().dispatchMouseEvents = &DispatchMouseEvents;
}

void CleanupRenderBindings()
{
    // Takes back only the hook, so the player loop no longer holds a pointer into these bindings.
    // The registration handed over at initialisation is left as it is.
    GetPlayerSubsystemHooks().dispatchMouseEvents = nullptr;
}
