#pragma once
// The direct way into a script method: the runtime's unmanaged thunk for the
// method, a plain native function, costs about half of mono_runtime_invoke,
// which looks the signature up and unpacks the argument block on every call.
// Only the shapes the engine calls every frame get one: instance methods of a
// class, with no parameter or one of a primitive or reference type, returning
// nothing or a reference. Every other method keeps the invoke.
//
// A thunk catches what the script throws into its exception slot, as the
// invoke does, so the caller logs it the same way.

#include "Runtime/Mono/invocation/ScriptingMethod.h"

/// What a thunk takes or gives back, as the native calling convention passes it.
enum ScriptingThunkValue : unsigned char
{
    kThunkValueNone = 0,
    kThunkValueInt,
    kThunkValueFloat,
    kThunkValueBoolean,
    kThunkValueReference,
};

/// Fills the record's thunk fields from its method's signature; leaves the
/// thunk null for a shape without one.
void ResolveScriptingMethodThunk(ScriptingMethod& record, MonoMethodSignature* signature);

/// Calls the record's thunk (the caller checked directThunk): arguments[0] is
/// the argument as the invoke takes it (a pointer to the value, or the
/// reference). The result, or null when the script threw, with the
/// exception in *exceptionOut.
MonoObject* CallScriptingMethodThunk(const ScriptingMethod& record, MonoObject* object, void** arguments,
                                     MonoObject** exceptionOut);
