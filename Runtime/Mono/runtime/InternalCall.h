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

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

#include <exception>
#include <type_traits>

/// Records the C++ exception being handled as a managed System.Exception.
void RecordCppExceptionForScripting(ScriptingRaise& raise);

template <auto Body>
struct InternalCallThunk;

template <class Result, class... Args, Result (*Body)(ScriptingRaise&, Args...)>
struct InternalCallThunk<Body>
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
    return ToInternalCallFunction(&InternalCallThunk<Body>::Call);
}
