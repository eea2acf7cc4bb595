#pragma once
// The internal calls behind the managed immediate-mode GUI classes, one
// registration per managed class or group of small classes.

#include "Runtime/Mono/runtime/MonoInternalCalls.h"

void RegisterEventInternalCalls(InternalCallRegistrar registrar);
void RegisterGUIStyleInternalCalls(InternalCallRegistrar registrar);
void RegisterRectOffsetInternalCalls(InternalCallRegistrar registrar);
/// GUI, GUIUtility, GUIClip, GUILayoutUtility and GUISettings.
void RegisterGUIInternalCalls(InternalCallRegistrar registrar);

/// Reports the textures and fonts that managed styles hold to the asset
/// collection, so unloading unused assets keeps them.
void InstallGUIStyleAssetReferences();
void RemoveGUIStyleAssetReferences();
