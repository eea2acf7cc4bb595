/*
 * Implements the managed MonoBehaviour calls as thin steps: find the native behaviour behind the
 * managed object, convert the arguments, then call the behaviour or the coroutine functions. Two
 * resolvers do the first step, and both return null after raising an exception, so each call stops
 * there without touching anything. Delayed calls all pass through MonoBehaviour_InvokeRepeating,
 * while coroutines are started and stopped either by method name or by routine object.
 */
#include "Runtime/bindings/player/VeltoEngineMonoBehaviour.h"

#include "Runtime/Mono/behaviours/Coroutine.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"

#include <string>

namespace
{
// Used where the general exceptions of ScriptingObjectToObjectOrThrow are enough; the result must
// be tested for null.
MonoBehaviour* Resolve(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<MonoBehaviour>(self, raise);
}

// The coroutine calls resolve `this` to any engine object first, so that a
// behaviour of another kind gets its own message.
MonoBehaviour* ResolveForCoroutines(MonoObject* self, ScriptingRaise& raise, const char* notABehaviour)
{
    // Asks for the widest class, so null here means that there is no engine object at all, not one
    // of the wrong kind.
    Object* object = ScriptingObjectToObjectOfClass(self, ClassID(Object));
    if (object == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return nullptr;
    }
    // This check is what makes the static_cast below valid; without it another kind of object
    // would be used as a behaviour.
    if (!object->IsDerivedFromClassID(ClassID(MonoBehaviour)))
    {
        // The message is passed as an argument and not as the format, so a percent sign in it
        // would be printed as it is.
        RaiseArgumentException(raise, "%s", notABehaviour);
        return nullptr;
    }
    return static_cast<MonoBehaviour*>(object);
}

// Passed to ResolveForCoroutines by the calls that start a coroutine; the stopping call by routine
// passes the next one.
const char kStartOnlyOnBehaviour[] = "Coroutines can only be started from a MonoBehaviour";
const char kStopOnlyOnBehaviour[] = "Coroutines can only be stopped on a MonoBehaviour";
const char kBadRepeatRate[] = "Invoke repeat rate has to be larger than 0.00001F)";
} // namespace

// Does nothing to the object; it is there so that the managed constructor has a native function to
// call.
void MonoBehaviour_ctor(ScriptingRaise&, MonoObject*)
{
}

void MonoBehaviour_Internal_CancelInvokeAll(ScriptingRaise& raise, MonoObject* self)
{
    if (MonoBehaviour* behaviour = Resolve(self, raise))
        behaviour->CancelInvoke();
}

MonoBoolean MonoBehaviour_Internal_IsInvokingAll(ScriptingRaise& raise, MonoObject* self)
{
    MonoBehaviour* behaviour = Resolve(self, raise);
    // The && binds tighter than the ?:, so a missing behaviour gives 0 and IsInvoking is not
    // called.
    return behaviour != nullptr && behaviour->IsInvoking() ? 1 : 0;
}

void MonoBehaviour_Invoke(ScriptingRaise& raise, MonoObject* self, MonoString* methodName, float time)
{
    // A single delayed call is a repeating one with rate 0, which the rate check accepts. Invoke
    // with a time of 2 becomes InvokeRepeating with time 2 and rate 0, and shares its resolving
    // and its errors.
    MonoBehaviour_InvokeRepeating(raise, self, methodName, time, 0.0F);
}

void MonoBehaviour_InvokeRepeating(ScriptingRaise& raise, MonoObject* self, MonoString* methodName, float time,
                                   float repeatRate)
{
    MonoBehaviour* behaviour = Resolve(self, raise);
    if (behaviour == nullptr)
        return;
    const std::string name = ScriptingStringToStdString(methodName);
    // The behaviour judges the rate and reports a refusal as false; this is where that becomes a
    // script exception.
    if (!behaviour->InvokeRepeating(name.c_str(), time, repeatRate))
        RaiseVeltoException(raise, "%s", kBadRepeatRate);
}

void MonoBehaviour_CancelInvoke(ScriptingRaise& raise, MonoObject* self, MonoString* methodName)
{
    // The temporary string lives until the end of the full statement, so the pointer from c_str()
    // stays valid during the call.
    if (MonoBehaviour* behaviour = Resolve(self, raise))
        behaviour->CancelInvoke(ScriptingStringToStdString(methodName).c_str());
}

MonoBoolean MonoBehaviour_IsInvoking(ScriptingRaise& raise, MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Resolve(self, raise);
    // The name is converted only when a behaviour was found, because && stops at the null test.
    return behaviour != nullptr && behaviour->IsInvoking(ScriptingStringToStdString(methodName).c_str()) ? 1 : 0;
}

MonoObject* MonoBehaviour_StartCoroutine_Auto(ScriptingRaise& raise, MonoObject* self, MonoObject* routine)
{
    // The argument is checked before `this`, so a null routine is reported as such even when the
    // behaviour is missing too.
    if (!CheckNonNullScriptingArgument(routine, raise))
        return nullptr;
    MonoBehaviour* behaviour = ResolveForCoroutines(self, raise, kStartOnlyOnBehaviour);
    return behaviour != nullptr ? StartCoroutineManaged(*behaviour, routine) : nullptr;
}

MonoObject* MonoBehaviour_StartCoroutine(ScriptingRaise& raise, MonoObject* self, MonoString* methodName,
                                         MonoObject* value)
{
    // A null name is refused here, before any conversion; the calls that cancel or stop by name
    // make no such check.
    if (!CheckNonNullScriptingArgument(methodName, raise))
        return nullptr;
    MonoBehaviour* behaviour = ResolveForCoroutines(self, raise, kStartOnlyOnBehaviour);
    if (behaviour == nullptr)
        return nullptr;
    // Must stay a local of this function: the C string may point into the buffer, so the buffer
    // has to outlive the start call.
    ScriptingCStringBuffer name;
    return StartCoroutineManaged(*behaviour, ScriptingStringToCString(methodName, name), value);
}

// Uses the plain resolver, so an object of another kind does not get the coroutine message that
// StopCoroutine_Auto gives.
void MonoBehaviour_StopCoroutine(ScriptingRaise& raise, MonoObject* self, MonoString* methodName)
{
    if (MonoBehaviour* behaviour = Resolve(self, raise))
        StopCoroutine(*behaviour, ScriptingStringToStdString(methodName).c_str());
}

void MonoBehaviour_StopCoroutine_Auto(ScriptingRaise& raise, MonoObject* self, MonoObject* routine)
{
    if (!CheckNonNullScriptingArgument(routine, raise))
        return;
    if (MonoBehaviour* behaviour = ResolveForCoroutines(self, raise, kStopOnlyOnBehaviour))
        StopCoroutine(*behaviour, routine);
}

// Stops by behaviour alone; there is no argument to check beyond `this`.
void MonoBehaviour_StopAllCoroutines(ScriptingRaise& raise, MonoObject* self)
{
    if (MonoBehaviour* behaviour = Resolve(self, raise))
        StopAllCoroutines(*behaviour);
}

MonoBoolean MonoBehaviour_get_useGUILayout(ScriptingRaise& raise, MonoObject* self)
{
    MonoBehaviour* behaviour = Resolve(self, raise);
    // False also when there is no behaviour, but then an exception has been raised.
    return behaviour != nullptr && behaviour->GetUseGUILayout() ? 1 : 0;
}

void MonoBehaviour_set_useGUILayout(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (MonoBehaviour* behaviour = Resolve(self, raise))
        behaviour->SetUseGUILayout(value != 0);
}

void RegisterMonoBehaviourInternalCalls(InternalCallRegistrar registrar)
{
    // The managed names must match exactly. The _Auto entries take a routine object and those
    // without the suffix a method name, so swapping two would hand a function the wrong kind of
    // argument.
    registrar("VeltoEngine.MonoBehaviour::.ctor", InternalCall<&MonoBehaviour_ctor>());
    registrar("VeltoEngine.MonoBehaviour::Internal_CancelInvokeAll",
              InternalCall<&MonoBehaviour_Internal_CancelInvokeAll>());
    registrar("VeltoEngine.MonoBehaviour::Internal_IsInvokingAll", InternalCall<&MonoBehaviour_Internal_IsInvokingAll>());
    registrar("VeltoEngine.MonoBehaviour::Invoke", InternalCall<&MonoBehaviour_Invoke>());
    registrar("VeltoEngine.MonoBehaviour::InvokeRepeating", InternalCall<&MonoBehaviour_InvokeRepeating>());
    registrar("VeltoEngine.MonoBehaviour::CancelInvoke", InternalCall<&MonoBehaviour_CancelInvoke>());
    registrar("VeltoEngine.MonoBehaviour::IsInvoking", InternalCall<&MonoBehaviour_IsInvoking>());
    registrar("VeltoEngine.MonoBehaviour::StartCoroutine_Auto", InternalCall<&MonoBehaviour_StartCoroutine_Auto>());
    registrar("VeltoEngine.MonoBehaviour::StartCoroutine", InternalCall<&MonoBehaviour_StartCoroutine>());
    registrar("VeltoEngine.MonoBehaviour::StopCoroutine", InternalCall<&MonoBehaviour_StopCoroutine>());
    registrar("VeltoEngine.MonoBehaviour::StopCoroutine_Auto", InternalCall<&MonoBehaviour_StopCoroutine_Auto>());
    registrar("VeltoEngine.MonoBehaviour::StopAllCoroutines", InternalCall<&MonoBehaviour_StopAllCoroutines>());
    registrar("VeltoEngine.MonoBehaviour::get_useGUILayout", InternalCall<&MonoBehaviour_get_useGUILayout>());
    registrar("VeltoEngine.MonoBehaviour::set_useGUILayout", InternalCall<&MonoBehaviour_set_useGUILayout>());
}
