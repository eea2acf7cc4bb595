#pragma once
// The rendering bindings' entry in the engine's module list: the internal
// calls of the managed mesh, renderer, shader, material, property-block,
// camera, screen, gizmo and geometry classes go to the bridge's one
// registration path. A module of its own, so programs that stand in their
// own component classes for the rendering modules can use the other
// bindings without the rendering engine.

#include "Runtime/player/managers/InternalCallTable.h"

void InitializeRenderBindings();
void CleanupRenderBindings();

/// Every rendering binding's calls, one managed class after the other.
void RegisterRenderBindingsInternalCalls(InternalCallRegistrar registrar);
