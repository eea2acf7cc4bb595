#pragma once
// The internal calls of the managed VeltoEngine.WWW: a script's web request
// over the engine's download (WWW, WWWCached). The managed object owns one
// reference to the download from InitWWW (or the cached constructor) until
// DestroyWWW.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/player/managers/InternalCallTable.h"

class ScriptingRaise;
class WWW;

/// The download a managed WWW holds; null for none or a disposed one.
WWW* GetScriptingWWW(MonoObject* managed);
/// The download whose data a script reads; null after raising the disposed
/// exception, or after reporting that a cached download gives its asset
/// bundle only.
WWW* GetScriptingWWWData(MonoObject* managed, ScriptingRaise& raise);

void RegisterWWWInternalCalls(InternalCallRegistrar registrar);
