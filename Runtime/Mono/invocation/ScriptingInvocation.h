#pragma once
// How the engine calls a managed method: an invocation record names the
// method, the target and the arguments; the call runs through the runtime,
// and an exception the script throws is caught here, kept in the record and
// logged against the record's context object. The call then answers null and
// the engine goes on. Records usually live on the caller's stack for one call.
//
// The target and the last exception are kept in GC handles (the collector
// moves objects). A target its owner keeps pinned (the wrapper of an engine
// object, a behaviour's script instance) is named directly instead, so a
// per-frame call makes no handle of its own.

#include "Runtime/Mono/invocation/ScriptingArguments.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/invocation/ScriptingMethod.h"

#include <cstdint>

/// The raw call: the record's direct-call code when it has one, else the
/// runtime's invoke. arguments may be null for a method without parameters.
MonoObject* ScriptingMethodInvoke(const ScriptingMethod& method, MonoObject* object, void** arguments,
                                  MonoObject** exceptionOut);

class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod* method_) : method(method_) {}
    virtual ~ScriptingInvocationNoArgs() = default;
    ScriptingInvocationNoArgs(const ScriptingInvocationNoArgs&) = delete;
    ScriptingInvocationNoArgs& operator=(const ScriptingInvocationNoArgs&) = delete;

    /// The method's result (boxed for value results), or null. *exceptionOut
    /// is cleared first and receives the script's exception, if any; it is
    /// valid until the next call that may allocate.
    virtual MonoObject* Invoke(MonoObject** exceptionOut);
    /// True when the call may proceed; otherwise the reason is reported.
    virtual bool Check();

    MonoObject* Invoke();
    /// Invoke only when Check passes; null otherwise.
    MonoObject* InvokeChecked();

    /// The target of an instance method, kept in a handle of the record's own.
    void SetObject(MonoObject* target);
    /// A target that stays where it is: pinned by its owner (an engine
    /// object's wrapper) for as long as the record is used.
    void SetPinnedObject(MonoObject* pinnedTarget)
    {
        if (!m_Object.IsEmpty())
            m_Object.Reset();
        m_PinnedObject = pinnedTarget;
    }
    MonoObject* GetObject() const { return m_PinnedObject != nullptr ? m_PinnedObject : m_Object.Get(); }

    /// The last exception this record's calls threw; null when none did.
    MonoObject* GetException() const { return m_Exception.Get(); }

    /// Null: nothing to call.
    ScriptingMethod* method = nullptr;
    /// The engine object the exception log names; 0 for none.
    int contextInstanceID = 0;
    /// The class on whose behalf the call runs; set by callers, not read here.
    MonoClass* classContext = nullptr;
    /// Log an exception when one is thrown.
    bool logException = true;

protected:
    /// The call with these arguments (argumentCount of them), with the
    /// exception handling of every invocation.
    MonoObject* InvokeWithArguments(void** arguments, int argumentCount, MonoObject** exceptionOut);
    bool CheckMethodAndTarget();

private:
    ScriptingObjectHandle m_Object;
    MonoObject* m_PinnedObject = nullptr;
    ScriptingObjectHandle m_Exception;
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation() = default;
    explicit ScriptingInvocation(ScriptingMethod* method_) : ScriptingInvocationNoArgs(method_) {}
    /// The method of that name in the class (the scripting manager's method
    /// registry, any signature); null when there is none.
    ScriptingInvocation(MonoClass* klass, const char* methodName);

    MonoObject* Invoke(MonoObject** exceptionOut) override;
    /// The base check, then the argument types; a type mismatch answers false
    /// without a message.
    bool Check() override;
    using ScriptingInvocationNoArgs::Invoke;

    /// The argument count becomes the method's parameter count when smaller.
    void AdjustArgumentCount();

    ScriptingArguments arguments;
};
