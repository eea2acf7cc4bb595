#pragma once
// The internal calls of the managed VeltoEngine.Behaviour: the enabled flag
// of any engine behaviour.

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

MonoBoolean Behaviour_get_enabled(ScriptingRaise& raise, MonoObject* self);
/// SetEnabled: joins or leaves the managers; nothing when unchanged.
void Behaviour_set_enabled(ScriptingRaise& raise, MonoObject* self, MonoBoolean value);

void RegisterBehaviourInternalCalls(InternalCallRegistrar registrar);
