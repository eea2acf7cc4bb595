/*
 * Declares the entry points through which the rendering binding files offer their internal calls.
 * They share one signature, so the caller can pass the same registrar down the list. A new binding
 * needs a declaration here and a call in RegisterRenderBindingsInternalCalls; with the declaration
 * alone the program still links, but the managed class stays unbound.
 */
#pragma once
// One registration per binding file of the rendering bindings;
// RegisterRenderBindingsInternalCalls runs them in this order.

#include "Runtime/player/managers/InternalCallTable.h"

// The registrar is the only type these declarations need, so a binding file can include this
// header without pulling in meshes, cameras or textures.
void RegisterMeshFilterInternalCalls(InternalCallRegistrar registrar);
void RegisterCombineInstanceInternalCalls(InternalCallRegistrar registrar);
void RegisterMeshInternalCalls(InternalCallRegistrar registrar);
void RegisterRendererInternalCalls(InternalCallRegistrar registrar);
void RegisterShaderInternalCalls(InternalCallRegistrar registrar);
void RegisterMaterialInternalCalls(InternalCallRegistrar registrar);
void RegisterMaterialPropertyBlockInternalCalls(InternalCallRegistrar registrar);
// The camera handlers sit in an unnamed namespace, so other files can reach them only through this
// function.
void RegisterCameraInternalCalls(InternalCallRegistrar registrar);
void RegisterScreenInternalCalls(InternalCallRegistrar registrar);
void RegisterGizmosInternalCalls(InternalCallRegistrar registrar);
void RegisterGeometryUtilityInternalCalls(InternalCallRegistrar registrar);

// Textures and render textures.
void RegisterTextureInternalCalls(InternalCallRegistrar registrar);
void RegisterTexture2DInternalCalls(InternalCallRegistrar registrar);
void RegisterCubemapInternalCalls(InternalCallRegistrar registrar);
void RegisterTexture3DInternalCalls(InternalCallRegistrar registrar);
void RegisterSparseTextureInternalCalls(InternalCallRegistrar registrar);
void RegisterRenderTextureInternalCalls(InternalCallRegistrar registrar);
void RegisterWebCamTextureInternalCalls(InternalCallRegistrar registrar);

// Skinned meshes and the smaller rendering components.
void RegisterSkinnedMeshRendererInternalCalls(InternalCallRegistrar registrar);
void RegisterTrailRendererInternalCalls(InternalCallRegistrar registrar);
void RegisterLineRendererInternalCalls(InternalCallRegistrar registrar);
void RegisterProjectorInternalCalls(InternalCallRegistrar registrar);
void RegisterSkyboxInternalCalls(InternalCallRegistrar registrar);
void RegisterLensFlareInternalCalls(InternalCallRegistrar registrar);
void RegisterTextMeshInternalCalls(InternalCallRegistrar registrar);
