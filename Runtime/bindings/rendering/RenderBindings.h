#pragma once
// One registration per binding file of the rendering bindings;
// RegisterRenderBindingsInternalCalls runs them in this order.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterMeshFilterInternalCalls(InternalCallRegistrar registrar);
void RegisterCombineInstanceInternalCalls(InternalCallRegistrar registrar);
void RegisterMeshInternalCalls(InternalCallRegistrar registrar);
void RegisterRendererInternalCalls(InternalCallRegistrar registrar);
void RegisterShaderInternalCalls(InternalCallRegistrar registrar);
void RegisterMaterialInternalCalls(InternalCallRegistrar registrar);
void RegisterMaterialPropertyBlockInternalCalls(InternalCallRegistrar registrar);
void RegisterCameraInternalCalls(InternalCallRegistrar registrar);
void RegisterScreenInternalCalls(InternalCallRegistrar registrar);
void RegisterGizmosInternalCalls(InternalCallRegistrar registrar);
void RegisterGeometryUtilityInternalCalls(InternalCallRegistrar registrar);

// Immediate drawing and the screen read-back.
void RegisterGLInternalCalls(InternalCallRegistrar registrar);
void RegisterTexture2DReadPixelsInternalCalls(InternalCallRegistrar registrar);
void RegisterGraphicsInternalCalls(InternalCallRegistrar registrar);
void RegisterComputeShaderInternalCalls(InternalCallRegistrar registrar);
void RegisterComputeBufferInternalCalls(InternalCallRegistrar registrar);
void RegisterSpriteInternalCalls(InternalCallRegistrar registrar);
void RegisterSpriteRendererInternalCalls(InternalCallRegistrar registrar);
void RegisterSpriteDataUtilityInternalCalls(InternalCallRegistrar registrar);
void RegisterStaticBatchingUtilityInternalCalls(InternalCallRegistrar registrar);
