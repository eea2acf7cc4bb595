/*
 * Reads and writes the enabled flag of an engine behaviour for scripts. Both calls first resolve
 * the managed wrapper to its Behaviour and leave a failed lookup to the raise object they pass
 * along.
 */
#include "Runtime/bindings/player/VeltoEngineBehaviour.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/objects/model/Behaviour.h"

MonoBoolean Behaviour_get_enabled(ScriptingRaise& raise, MonoObject* self)
{
    Behaviour* behaviour = ScriptingObjectToObjectOrThrow<Behaviour>(self, raise);
    // The null test must come first: a failed lookup gives 0 here rather than a call through a
    // null pointer.
    return behaviour != nullptr && behaviour->GetEnabled() ? 1 : 0;
}

void Behaviour_set_enabled(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (Behaviour* behaviour = ScriptingObjectToObjectOrThrow<Behaviour>(self, raise))
        behaviour->SetEnabled(value != 0);
}

void RegisterBehaviourInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Behaviour::get_enabled", InternalCall<&Behaviour_get_enabled>());
    registrar("VeltoEngine.Behaviour::set_enabled", InternalCall<&Behaviour_set_enabled>());
}
