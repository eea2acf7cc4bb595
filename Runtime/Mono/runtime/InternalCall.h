#pragma once
// The thin wrapper around every internal call that can fail. The body is a
// plain C++ function taking a ScriptingRaise first; the wrapper registered
// with the runtime runs it, turns a C++ exception into a managed one (none
// may cross into the runtime), and raises the recorded exception as its
// last act, after every object of the body is gone and every lock of the
// body is released:
//
//     MonoString* TextAsset_get_text(ScriptingRaise& raise, MonoObject* self);
//     registrar("VeltoEngine.TextAsset::get_text", InternalCall<&TextAsset_get_text>());
//
// RawInternalCall<&Body>() is the same wrapper registered so that the JIT
// calls it without the switch to the collector's safe state an ordinary
// internal call pays on the way in and out (about 60 instructions, more than
// all GL.Vertex3 does). While a raw call runs, its thread counts as running
// managed code, and a collection waits for it to return: the body must be
// short as a rule, must never wait for a thread that may be waiting for the
// collector (a managed thread, a lock such a thread holds), and must not keep
// a managed object's address across anything that may allocate. Raising
// works as above.

#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

#include <exception>
#include <type_traits>

/// Records the C++ exception being handled as a managed System.Exception.
void RecordCppExceptionForScripting(ScriptingRaise& raise);

// Raw tells the two registrations of one body apart: each gets its own Call.
template <auto Body, bool Raw>
struct InternalCallThunk;

template <class Result, class... Args, Result (*Body)(ScriptingRaise&, Args...), bool Raw>
struct InternalCallThunk<Body, Raw>
{
    static_assert(std::is_void_v<Result> || std::is_trivially_destructible_v<Result>,
                  "the result outlives the body into the raise: it must need no destructor");

    static Result Call(Args... args)
    {
        ScriptingRaise raise;
        if constexpr (std::is_void_v<Result>)
        {
            try
            {
                Body(raise, args...);
            }
            catch (...)
            {
                RecordCppExceptionForScripting(raise);
            }
            raise.RaiseIfSet();
        }
        else
        {
            Result result{};
            try
            {
                result = Body(raise, args...);
            }
            catch (...)
            {
                RecordCppExceptionForScripting(raise);
            }
            raise.RaiseIfSet();
            return result;
        }
    }
};

/// The wrapper of a body, as the internal-call tables store it.
template <auto Body>
InternalCallFunction InternalCall()
{
    return ToInternalCallFunction(&InternalCallThunk<Body, false>::Call);
}

/// The wrapper of a body that may run without the collector's safe state
/// (see the top of this file), marked so that AddInternalCallToRuntime
/// registers it raw.
template <auto Body>
InternalCallFunction RawInternalCall()
{
    const InternalCallFunction function = ToInternalCallFunction(&InternalCallThunk<Body, true>::Call);
    MarkRawInternalCall(function);
    return function;
}
