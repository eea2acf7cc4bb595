#pragma once
// Property names as the script API hands them to the rendering bindings
// (material texture scale and offset, global shader properties, compute
// parameters, Shader.PropertyToID).

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// The property ID of a managed name, entering it when new; -1 for null.
int ScriptingStringToShaderPropertyName(MonoString* const& name);
