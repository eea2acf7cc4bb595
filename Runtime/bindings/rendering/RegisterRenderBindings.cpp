#include "Runtime/bindings/rendering/RegisterRenderBindings.h"

#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/rendering/RenderBindings.h"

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
    RegisterTexture2DReadPixelsInternalCalls(registrar);
    RegisterGraphicsInternalCalls(registrar);
    RegisterComputeShaderInternalCalls(registrar);
    RegisterComputeBufferInternalCalls(registrar);
    RegisterSpriteInternalCalls(registrar);
    RegisterSpriteRendererInternalCalls(registrar);
    RegisterSpriteDataUtilityInternalCalls(registrar);
    RegisterStaticBatchingUtilityInternalCalls(registrar);

    RegisterSkinnedMeshRendererInternalCalls(registrar);
    RegisterTrailRendererInternalCalls(registrar);
    RegisterLineRendererInternalCalls(registrar);
    RegisterProjectorInternalCalls(registrar);
    RegisterSkyboxInternalCalls(registrar);
    RegisterLensFlareInternalCalls(registrar);
    RegisterTextMeshInternalCalls(registrar);
}

void InitializeRenderBindings()
{
    AddModuleInternalCallRegistration(&RegisterRenderBindingsInternalCalls);
}

void CleanupRenderBindings()
{
}
