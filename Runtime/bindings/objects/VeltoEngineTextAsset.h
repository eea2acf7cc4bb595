#pragma once
// The internal calls of the managed VeltoEngine.TextAsset: the content as a
// string and as bytes.

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

/// The text up to its first zero byte; the empty string when that part is
/// not valid UTF-8.
MonoString* TextAsset_get_text(ScriptingRaise& raise, MonoObject* self);
/// Every byte, as System.Byte[].
MonoArray* TextAsset_get_bytes(ScriptingRaise& raise, MonoObject* self);

void RegisterTextAssetInternalCalls(InternalCallRegistrar registrar);
