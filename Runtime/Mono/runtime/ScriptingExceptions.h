#pragma once
// Managed exceptions raised by internal calls. Raising unwinds straight from
// the raise into managed code, past every C++ frame in between: no
// destructor runs, no lock is released. So an internal call's body never
// raises itself. It is given a ScriptingRaise, records the exception there
// with one of the operations below and returns at once; the body's thin
// wrapper (InternalCall.h) raises it after the body has returned, when
// nothing with a destructor is alive any more.
//
// Messages are formatted with printf rules and cut to 5119 bytes.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// The exception a body hands to its wrapper. Lives in the wrapper's stack
/// frame, which the collector scans, so the object stays put until raised.
class ScriptingRaise
{
public:
    ScriptingRaise() = default;
    ScriptingRaise(const ScriptingRaise&) = delete;
    ScriptingRaise& operator=(const ScriptingRaise&) = delete;

    /// The first exception recorded wins; a body returns after recording one.
    void Set(MonoException* exception);
    bool IsSet() const { return m_Exception != nullptr; }
    MonoException* Get() const { return m_Exception; }
    /// Raises the recorded exception, if any; then it does not return. Only
    /// the wrapper calls it, as its last act. Inline: most calls raise
    /// nothing and skip the call.
    void RaiseIfSet()
    {
        if (m_Exception != nullptr)
            Raise();
    }

private:
    void Raise();

    MonoException* m_Exception = nullptr;
};

/// The message buffer of a raised exception, terminating zero included.
constexpr int kScriptingExceptionMessageSize = 5120;

/// The named exception class of the core library. A class the core library
/// does not have becomes System.Exception with the same message.
void RaiseManagedException(ScriptingRaise& raise, const char* nameSpace, const char* className, const char* format,
                           ...) __attribute__((format(printf, 4, 5)));
/// A class of namespace "System".
void RaiseSystemException(ScriptingRaise& raise, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// VeltoEngine.VeltoException of the engine module (System.Exception while
/// the engine module is not loaded).
void RaiseVeltoException(ScriptingRaise& raise, const char* format, ...) __attribute__((format(printf, 2, 3)));
void RaiseOutOfRangeException(ScriptingRaise& raise, const char* format, ...) __attribute__((format(printf, 2, 3)));
void RaiseNullException(ScriptingRaise& raise, const char* format, ...) __attribute__((format(printf, 2, 3)));
void RaiseArgumentException(ScriptingRaise& raise, const char* format, ...) __attribute__((format(printf, 2, 3)));
void RaiseSecurityException(ScriptingRaise& raise, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// NullReferenceException with an empty message: a destroyed or unbound object.
void RaiseNullReferenceExceptionNoMessage(ScriptingRaise& raise);

/// True when p is not null; otherwise records NullReferenceException "(null)".
/// For every reference argument of an internal call that must not be null.
bool CheckNonNullScriptingArgument(const void* p, ScriptingRaise& raise);

/// Makes the exception object without raising it (ScriptingRaise::Set takes it).
MonoException* CreateManagedException(MonoImage* image, const char* nameSpace, const char* className,
                                      const char* message);
