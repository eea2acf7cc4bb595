/*
 * Delivers one animation event to the scripts on a game object. FireAnimationEvent walks the
 * components and hands each MonoBehaviour that has an instance to CallEventOnBehaviour, which
 * looks up a method by the event's function name, picks the event field that fits its parameter
 * and invokes it. EventArgument ties a managed object to the native event for the length of one
 * call. The event is shared by all these calls, so its sender is set before the walk and cleared
 * after it.
 */
#include "Runtime/animation/clips/AnimationEventCall.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/animation/clips/AnimationClipCurves.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

namespace
{
bool IsSubclassOf(MonoClass* klass, MonoClass* base)
{
    // Null on either side answers false, so a parameter without a class matches nothing.
    return klass != nullptr && base != nullptr && (klass == base || mono_class_is_subclass_of(klass, base, false));
}

/// The engine-made face of the event for one call: read-only, pinned while
/// the call runs, and cut off from the event when it returns.
class EventArgument
{
public:
    ~EventArgument()
    {
        // The handle stays 0 when Make was not called or got no object.
        if (m_Handle == 0)
            return;
        // A script may have kept a reference to the object, so its slot is emptied before the
        // handle is freed; the native event can then no longer be reached through it.
        if (MonoObject* object = mono_gchandle_get_target(m_Handle))
            WrappedNativeSlot<AnimationEvent>(object) = nullptr;
        mono_gchandle_free(m_Handle);
    }
    MonoObject* Make(MonoClass* klass, AnimationEvent& event)
    {
        MonoObject* object = NewScriptingObject(klass);
        if (object == nullptr)
            return nullptr;
        // A new object is zeroed: its source marker says engine-made.
        WrappedNativeSlot<AnimationEvent>(object) = &event;
        m_Handle = mono_gchandle_new(object, true);
        return object;
    }

private:
    uint32_t m_Handle = 0;
};

void CallEventOnBehaviour(AnimationEvent& event, MonoBehaviour& behaviour, const CommonScriptingClasses& classes)
{
    // A script without a method of this name is skipped silently.
    ScriptingMethod* method = behaviour.FindMethod(event.functionName.c_str());
    MonoObject* instance = behaviour.GetInstance();
    if (method == nullptr || instance == nullptr)
        return;

    // Declared at function scope so that its destructor runs after the invocation; inside the
    // branch below it would cut the link before the script sees the event.
    EventArgument eventArgument;
    void* arguments[1] = {nullptr};
    MonoObject* objectArgument = nullptr;
    // Two or more parameters leave this false and end in the error below.
    bool supported = method->parameterCount == 0;
    if (method->parameterCount == 1)
    {
        MonoMethodSignature* signature = mono_method_signature(method->method);
        void* iterator = nullptr;
        MonoType* type = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr;
        MonoClass* klass = type != nullptr ? mono_class_from_mono_type(type) : nullptr;
        // -1 matches no Mono type code, so a missing signature falls through to unsupported.
        const int kind = type != nullptr ? mono_type_get_type(type) : -1;
        supported = true;
        // Mono takes a pointer to the value for value types and the object itself for reference
        // types, hence the mixed arguments. An enum's type code is not I4, so it is recognised by
        // its class further down and then reads the int field.
        if (kind == MONO_TYPE_R4)
            arguments[0] = &event.floatParameter;
        else if (kind == MONO_TYPE_I4)
            arguments[0] = &event.intParameter;
        else if (kind == MONO_TYPE_STRING)
            arguments[0] = CreateScriptingStringFromStdString(event.stringParameter);
        else if (klass != nullptr && klass == classes.animationEvent)
            arguments[0] = eventArgument.Make(klass, event);
        else if (IsSubclassOf(klass, classes.engineObject))
        {
            objectArgument = ObjectToScriptingObject(event.objectReferenceParameter.Resolve());
            arguments[0] = objectArgument;
        }
        else if (klass != nullptr && mono_class_is_enum(klass))
            arguments[0] = &event.intParameter;
        else
            supported = false;
    }
    if (!supported)
    {
        ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 "
                                       "or 1 parameters and the parameter can only be: string, float, int, enum, "
                                       "Object and AnimationEvent.",
                                       event.functionName.c_str(), behaviour.GetScriptClassName().c_str()),
                     behaviour.GetInstanceID());
        return;
    }

    // The earlier state is saved and put back rather than cleared, so an event fired while the ban
    // is already in force does not lift it for the outer call.
    const bool wasForbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    MonoObject* exception = nullptr;
    // A static method is invoked without an instance.
    MonoObject* returned = ScriptingMethodInvoke(*method, method->isInstance ? instance : nullptr,
                                                 method->parameterCount == 0 ? nullptr : arguments, &exception);
    SetDestroyImmediateForbidden(wasForbidden);
    // The instance is tested again because the script just ran and may have changed it; a returned
    // object is then offered as a coroutine.
    if (exception != nullptr)
        LogScriptingException(exception, behaviour.GetInstanceID(), "");
    else if (returned != nullptr && behaviour.HasInstance())
        behaviour.StartCoroutineFromReturnValue(method, returned);
}
} // namespace

void FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return;
    const CommonScriptingClasses& classes = manager->GetCommonClasses();
    event.stateSender = state;
    // Calls may add or remove components: the count is read at every step.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* candidate = gameObject->GetComponentPtrAtIndex(i);
        // The exact class ID is what makes the static_cast below valid.
        if (candidate == nullptr || candidate->GetClassID() != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*candidate);
        if (!behaviour.HasInstance())
            continue;
        CallEventOnBehaviour(event, behaviour, classes);
    }
    // The event outlives this call, so it must not keep a pointer to the state.
    event.stateSender = nullptr;
}
