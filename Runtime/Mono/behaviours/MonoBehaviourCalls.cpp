// Calls of script methods by the behaviour: by method record, by name with
// one argument, and the delayed calls by name (Invoke and InvokeRepeating).

#include "Runtime/Mono/behaviours/Coroutine.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DelayedCallManager.h"

#include <cstring>

namespace
{
// Invokes run in the fixed-step pass and in the passes after Update and LateUpdate.
constexpr int kInvokeModes = kDelayedCallFixedStep | kDelayedCallUpdate;
constexpr float kMinimumRepeatRate = 0.00001F;

// Runs when a scheduled call falls due. The name is looked up only now, so a name without a
// parameterless method does nothing, and a behaviour that has lost its instance is passed over.
void InvokeCallback(Object* target, void* userData)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(target);
    if (behaviour.HasInstance())
        behaviour.CallMethodByName(static_cast<const char*>(userData));
}

void FreeInvokeName(void* userData)
{
    // The cast back to char* is needed: the name was made with new char[] in InvokeRepeating, and
    // delete[] on a void* is undefined.
    delete[] static_cast<char*>(userData);
}

bool InvokeNameEquals(void* callUserData, void* name)
{
    // Compares the text, not the pointers, because each scheduled call holds its own copy of the
    // name.
    return std::strcmp(static_cast<const char*>(callUserData), static_cast<const char*>(name)) == 0;
}

bool IsNumberType(int type)
{
    return type == MONO_TYPE_R4 || type == MONO_TYPE_R8 || type == MONO_TYPE_I4;
}

// A number of one of the three kinds, boxed again as another; null when the
// pair is not one the engine converts.
MonoObject* ConvertNumber(MonoObject* argument, int fromType, int toType)
{
    // Equal types give null as well, because the caller has already passed those without
    // conversion.
    if (fromType == toType || !IsNumberType(fromType) || !IsNumberType(toType))
        return nullptr;
    // This points into the boxed argument, so the number is copied out before any new box is
    // allocated.
    void* value = mono_object_unbox(argument);
    // A double holds each 32-bit integer and each float exactly, so one intermediate serves all
    // the pairs.
    double number = 0.0;
    if (fromType == MONO_TYPE_R4)
        number = *static_cast<float*>(value);
    else if (fromType == MONO_TYPE_R8)
        number = *static_cast<double*>(value);
    else
        number = *static_cast<int*>(value);
    MonoDomain* domain = mono_domain_get();
    if (toType == MONO_TYPE_R8)
        return mono_value_box(domain, mono_get_double_class(), &number);
    if (toType == MONO_TYPE_R4)
    {
        float single = static_cast<float>(number);
        return mono_value_box(domain, mono_get_single_class(), &single);
    }
    // The cast cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    int integer = static_cast<int>(number);
    return mono_value_box(domain, mono_get_int32_class(), &integer);
}

bool IsPrimitiveType(int type)
{
    return (type >= MONO_TYPE_BOOLEAN && type <= MONO_TYPE_R8) || type == MONO_TYPE_I || type == MONO_TYPE_U;
}

// The record's first parameter as the factory read it; a record made by hand
// carries none, and its signature is read instead.
ScriptingArgumentClass FirstParameterOf(const ScriptingMethod& method)
{
    if (method.firstParameterClass != nullptr)
        return {method.firstParameterClass, method.firstParameterType, method.firstParameterIsValueType};
    MonoMethodSignature* signature = mono_method_signature(method.method);
    void* iterator = nullptr;
    // With the iterator starting at null, the first call yields the first parameter, or null when
    // the method has none.
    MonoType* parameterType = signature != nullptr ? mono_signature_get_params(signature, &iterator) : nullptr;
    if (parameterType == nullptr)
        return {};
    MonoClass* klass = mono_class_from_mono_type(parameterType);
    return {klass, mono_type_get_type(parameterType), klass != nullptr && mono_class_is_valuetype(klass) != 0};
}

void LogArgumentCountMismatch(const MonoBehaviour& behaviour, ScriptingMethod* method, bool withArgument,
                              int required)
{
    const char* name = GetScriptingMethodName(method->method);
    std::string text = FormatString("Failed to call function %s of class %s\n", name,
                                    behaviour.GetScriptClassName().c_str());
    // A null argument counts as no argument: a one-parameter method called with null reports "with
    // no parameters but the function requires 1", a two-parameter method called with a value "with
    // 1 parameter but the function requires 2".
    text += withArgument ? FormatString("Calling function %s with 1 parameter but the function requires %d.", name,
                                        required)
                         : FormatString("Calling function %s with no parameters but the function requires %d.", name,
                                        required);
    ErrorStringObject(text, behaviour.GetInstanceID());
}
} // namespace

ScriptingArgumentClass DescribeScriptingArgument(MonoObject* argument)
{
    if (argument == nullptr)
        return {};
    MonoClass* klass = mono_object_get_class(argument);
    return {klass, mono_type_get_type(mono_class_get_type(klass)), mono_class_is_valuetype(klass) != 0};
}

ScriptingMethod* MonoBehaviour::GetMethod(int index) const
{
    // Callers must test the result even when an instance exists, since the table's entry for a
    // method can itself be null.
    if (m_Methods == nullptr || index < 0 || static_cast<size_t>(index) >= m_Methods->size())
        return nullptr;
    return (*m_Methods)[static_cast<size_t>(index)];
}

ScriptingMethod* MonoBehaviour::FindMethod(const char* name) const
{
    // HasInstance comes first because it guards the use of m_ScriptCache below.
    if (!HasInstance() || name == nullptr)
        return nullptr;
    return m_ScriptCache->FindMethodByName(name);
}

bool MonoBehaviour::CallMethodInactive(ScriptingMethod* method)
{
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return false;
    ScriptingInvocation call(method);
    // A static method gets no target object, though the behaviour must still have an instance to
    // come this far.
    if (method->isInstance)
        call.SetPinnedObject(instance);
    call.contextInstanceID = GetInstanceIDFromScriptingWrapper(instance);
    call.classContext = GetScriptClass();
    call.logException = true;
    call.AdjustArgumentCount();
    // A call that fails the check is not made, yet the answer is true: the result tells only that
    // no exception was raised, not that the method ran.
    if (!call.Check())
        return true;
    MonoObject* exception = nullptr;
    call.Invoke(&exception);
    return exception == nullptr;
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    MonoClass* klass = GetScriptClass();
    if (klass == nullptr || !HasInstance() || name == nullptr)
        return false;
    ScriptingMethod* method = GetScriptingMethodRegistry().FindMethod(klass, name, kScriptingMethodNoParameters);
    if (method == nullptr)
        return false;
    // The result is dropped on purpose of the contract: true means the method was found, even if
    // it then raised an exception, which is logged.
    CallMethodInactive(method);
    return true;
}

MonoObject* MonoBehaviour::CallMethodWithArgument(ScriptingMethod* method, MonoObject* argument,
                                                  MonoObject** exceptionOut)
{
    return CallMethodWithArgument(method, argument, DescribeScriptingArgument(argument), exceptionOut);
}

MonoObject* MonoBehaviour::CallMethodWithArgument(ScriptingMethod* method, MonoObject* argument,
                                                  const ScriptingArgumentClass& argumentClass,
                                                  MonoObject** exceptionOut)
{
    *exceptionOut = nullptr;
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    MonoObject* target = method->isInstance ? instance : nullptr;
    const int parameterCount = method->parameterCount;
    // Only missing arguments are refused. A surplus one is accepted: a method without parameters
    // is called and the argument ignored.
    if (parameterCount > 1 || (parameterCount == 1 && argument == nullptr))
    {
        LogArgumentCountMismatch(*this, method, argument != nullptr, parameterCount);
        return nullptr;
    }
    if (!IsCurrentThreadAttachedToScripting())
    {
        ErrorString("Thread is not attached to scripting runtime");
        return nullptr;
    }
    if (parameterCount == 0)
        return ScriptingMethodInvoke(*method, target, nullptr, exceptionOut);

    const ScriptingArgumentClass parameterOf = FirstParameterOf(*method);
    // With no readable parameter the call is given up; the caller sees null and no exception, just
    // as after a void method.
    if (parameterOf.klass == nullptr)
        return nullptr;
    const int parameter = parameterOf.type;
    MonoClass* parameterClass = parameterOf.klass;
    MonoClass* argumentKlass = argumentClass.klass;
    const int argumentType = argumentClass.type;
    const bool argumentIsValue = argumentClass.isValueType;

    // The slot doubles as the marker for "no direct match". That works because argument cannot be
    // null here: a one-parameter method with null was turned away above.
    void* arguments[1] = {nullptr};
    // Mono's invoke takes value types as a pointer to the raw data and references as the object
    // itself, hence unboxing in some branches only. A boxed int goes unboxed to an int parameter,
    // but as its box to an object parameter. For a float parameter, a boxed int 3 is first boxed
    // anew as 3.0. A pair such as a long for an int parameter matches no branch and is left to
    // reflection.
    if (IsPrimitiveType(parameter) && argumentIsValue && parameter == argumentType)
        arguments[0] = mono_object_unbox(argument);
    else if (parameter == MONO_TYPE_STRING && argumentType == MONO_TYPE_STRING)
        arguments[0] = argument;
    else if (parameter == MONO_TYPE_OBJECT)
        arguments[0] = argument;
    else if (parameterOf.isValueType && parameterClass == argumentKlass)
        arguments[0] = mono_object_unbox(argument);
    else if (!parameterOf.isValueType && ScriptingClassIsSubclassOf(argumentKlass, parameterClass))
        arguments[0] = argument;
    else if (argumentIsValue && IsNumberType(parameter) && IsNumberType(argumentType) && parameter != argumentType)
    {
        // A new boxed number; the instance is pinned, the original argument no longer needed.
        if (MonoObject* converted = ConvertNumber(argument, argumentType, parameter))
            arguments[0] = mono_object_unbox(converted);
    }
    if (arguments[0] != nullptr)
        return ScriptingMethodInvoke(*method, target, arguments, exceptionOut);

    // Reflection does what the direct call cannot: it converts or reports.
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    if (common == nullptr || common->invokeMember == nullptr)
        return nullptr;
    // Holds the argument while the invocation is built, and Get reads its address back from the
    // handle when it is added.
    ScriptingObjectHandle keptArgument(argument);
    ScriptingInvocation reflection(common->invokeMember);
    // The exception goes out through exceptionOut, and InvokeMethodOrCoroutine logs it from there;
    // logging here too would report it twice.
    reflection.logException = false;
    reflection.arguments.AddObject(instance);
    reflection.arguments.AddString(GetScriptingMethodName(method->method));
    reflection.arguments.AddObject(keptArgument.Get());
    return reflection.Invoke(exceptionOut);
}

Coroutine* MonoBehaviour::InvokeMethodOrCoroutine(ScriptingMethod* method, MonoObject* argument)
{
    return InvokeMethodOrCoroutine(method, argument, DescribeScriptingArgument(argument));
}

Coroutine* MonoBehaviour::InvokeMethodOrCoroutine(ScriptingMethod* method, MonoObject* argument,
                                                  const ScriptingArgumentClass& argumentClass)
{
    // Both are read before the call because the script may destroy this behaviour. Until
    // IsScriptInstanceAlive has answered, only these locals may be used, which is why the
    // exception is logged with the saved ID.
    MonoObject* instance = GetInstance();
    const int instanceID = GetInstanceID();
    MonoObject* exception = nullptr;
    MonoObject* result = CallMethodWithArgument(method, argument, argumentClass, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID, "");
        return nullptr;
    }
    if (result == nullptr || !IsScriptInstanceAlive(instance))
        return nullptr;
    return StartCoroutineFromReturnValue(method, result);
}

Coroutine* MonoBehaviour::StartCoroutineFromReturnValue(ScriptingMethod* method, MonoObject* returned)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    if (method == nullptr || returned == nullptr || common == nullptr || common->iEnumerator == nullptr)
        return nullptr;
    // The declared class must be exactly IEnumerator. A method declared to return object or a
    // generic enumerator starts nothing, even if the returned object could be enumerated.
    if (GetScriptingMethodReturnClass(method->method) != common->iEnumerator)
        return nullptr;
    return Coroutine::Create(*this, returned, method);
}

// ---------------------------------------------------------------------------
// Delayed calls by name.

bool MonoBehaviour::InvokeRepeating(const char* name, float time, float repeatRate)
{
    // Written as a negated comparison so that NaN is refused too: it is not above the minimum and
    // differs from 0. So 0.5 repeats, 0 runs once, and 0.00001 itself or -1 is refused.
    if (!(repeatRate > kMinimumRepeatRate) && repeatRate != 0.0F)
        return false;
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    // Still true although nothing is scheduled, since false is kept for a bad repeat rate and
    // makes the caller raise an exception.
    if (calls == nullptr || name == nullptr)
        return true;
    const size_t length = std::strlen(name);
    // The caller's string may be gone when the call falls due, so the call gets its own copy,
    // terminator included. It is handed over together with FreeInvokeName, and this function must
    // not free it.
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    calls->ScheduleCall(&InvokeCallback, this, time, copy, repeatRate, &FreeInvokeName, kInvokeModes);
    return true;
}

void MonoBehaviour::CancelInvoke(const char* name)
{
    // The callback is passed along with the object to pick out calls made by Invoke, whose user
    // data is a name; InvokeNameEquals would misread any other user data. The const_cast is
    // harmless because the comparison only reads the name.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelScheduledCalls(this, &InvokeCallback, &InvokeNameEquals, const_cast<char*>(name));
}

void MonoBehaviour::CancelInvoke()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelScheduledCalls(this, &InvokeCallback);
}

bool MonoBehaviour::IsInvoking(const char* name) const
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    // The casts only satisfy the manager's parameter types; the callback and the comparison are
    // the ones InvokeRepeating and CancelInvoke use, so all three agree on what a match is.
    return calls != nullptr && name != nullptr &&
           calls->HasScheduledCall(const_cast<MonoBehaviour*>(this), &InvokeCallback, &InvokeNameEquals,
                                   const_cast<char*>(name));
}

bool MonoBehaviour::IsInvoking() const
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && calls->HasScheduledCall(const_cast<MonoBehaviour*>(this), &InvokeCallback);
}

// ---------------------------------------------------------------------------
// The GUI pass.

bool MonoBehaviour::RunOnGUI(int layoutType, int skinMode)
{
    ScriptingMethod* onGUI = GetMethod(kScriptMethodGUI);
    if (!HasInstance() || onGUI == nullptr)
        return false;
    // Read before Start runs, since Start may destroy the behaviour and the check below needs the
    // old instance.
    MonoObject* instance = GetInstance();
    CallStartIfNeeded();
    if (!IsScriptInstanceAlive(instance))
        return false;
    // Without the immediate-mode GUI and its managed side there is no pass to run.
    const MonoBehaviourGUIHooks& hooks = GetMonoBehaviourGUIHooks();
    const CommonScriptingClasses* common = GetCommonScriptingClassesPtr();
    ObjectGUIState* objectState = GetGUIObjectState();
    // Everything the pass needs is tested before beginOnGUI. From there on no path returns without
    // endOnGUI, and a new early exit must keep that pairing.
    if (common == nullptr || common->beginGUI == nullptr || common->endGUI == nullptr || objectState == nullptr ||
        hooks.beginOnGUI == nullptr || hooks.endOnGUI == nullptr)
        return false;
    const int instanceID = GetInstanceID();
    hooks.beginOnGUI(*objectState);
    {
        // The managed begin nests inside the native one, so the managed end runs before endOnGUI.
        // The arguments go in by position: skin mode, instance ID, layout type.
        ScriptingInvocation begin(common->beginGUI);
        begin.arguments.AddInt(skinMode);
        begin.arguments.AddInt(instanceID);
        begin.arguments.AddInt(layoutType);
        begin.contextInstanceID = instanceID;
        begin.Invoke();
    }
    ScriptingInvocationNoArgs call(onGUI);
    call.SetPinnedObject(instance);
    call.contextInstanceID = instanceID;
    // Not logged at once, because the managed side decides below whether the exception is an
    // error. After this call the behaviour may be gone, so the rest uses locals and the hooks, not
    // members.
    call.logException = false;
    MonoObject* exception = nullptr;
    call.Invoke(&exception);
    if (exception == nullptr)
    {
        ScriptingInvocation end(common->endGUI);
        end.arguments.AddInt(layoutType);
        end.contextInstanceID = instanceID;
        end.Invoke();
        hooks.endOnGUI(true);
        return hooks.eventUsed != nullptr && hooks.eventUsed();
    }
    // Keeps the exception reachable across the managed call, as it may still have to be logged
    // afterwards.
    ScriptingObjectHandle kept(exception);
    // Found by name on the class that holds endGUI. If that class has no such method, handled
    // stays false and the exception is logged as an ordinary script error.
    ScriptingInvocation endFromException(mono_method_get_class(common->endGUI->method), "EndGUIFromException");
    bool handled = false;
    if (endFromException.method != nullptr)
    {
        endFromException.arguments.AddObject(kept.Get());
        endFromException.contextInstanceID = instanceID;
        handled = ScriptingObjectIsTrueBoolean(endFromException.Invoke());
    }
    hooks.endOnGUI(false);
    // An unhandled exception answers false even if the event was used; a handled one counts as a
    // normal end of the pass.
    if (!handled)
    {
        LogScriptingException(kept.Get(), instanceID, "");
        return false;
    }
    return hooks.eventUsed != nullptr && hooks.eventUsed();
}
