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
// Settings, lights, levels of detail and procedural materials.
void RegisterOcclusionInternalCalls(InternalCallRegistrar registrar);
void RegisterRenderSettingsInternalCalls(InternalCallRegistrar registrar);
void RegisterQualitySettingsInternalCalls(InternalCallRegistrar registrar);
void RegisterLightmapSettingsInternalCalls(InternalCallRegistrar registrar);
void RegisterLightProbesInternalCalls(InternalCallRegistrar registrar);
void RegisterLightInternalCalls(InternalCallRegistrar registrar);
void RegisterLODGroupInternalCalls(InternalCallRegistrar registrar);
void RegisterProceduralMaterialInternalCalls(InternalCallRegistrar registrar);
void RegisterProceduralTextureInternalCalls(InternalCallRegistrar registrar);
