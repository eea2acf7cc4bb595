#pragma once
// The shapes most component internal calls take (the 2D and 3D physics use
// them): an instance property read or written through the component's own
// getter and setter, with the receiver converted (a null-reference exception
// for a null or destroyed one) and managed bools read from their low 8 bits.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"

#include <type_traits>

namespace componentbindings
{
/// A managed bool: one byte, any non-zero value true.
inline bool ToBool(MonoBoolean value)
{
    return ScriptingBoolToBool(value);
}

template <class T, auto Getter>
auto Get(ScriptingRaise& raise, MonoObject* self)
{
    using Value = std::decay_t<decltype((std::declval<const T&>().*Getter)())>;
    const T* object = ScriptingObjectToObjectOrThrow<T>(self, raise);
    if constexpr (std::is_same_v<Value, bool>)
        return static_cast<MonoBoolean>(object != nullptr && (object->*Getter)() ? 1 : 0);
    else
        return object != nullptr ? static_cast<Value>((object->*Getter)()) : Value{};
}

template <class T, class Value, void (T::*Setter)(Value)>
void Set(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (T* object = ScriptingObjectToObjectOrThrow<T>(self, raise))
        (object->*Setter)(value);
}

template <class T, void (T::*Setter)(bool)>
void SetBool(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (T* object = ScriptingObjectToObjectOrThrow<T>(self, raise))
        (object->*Setter)(ToBool(value));
}

/// A value-type property: the getter fills the managed destination.
template <class T, class Value, auto Getter>
void GetByRef(ScriptingRaise& raise, MonoObject* self, Value* out)
{
    if (const T* object = ScriptingObjectToObjectOrThrow<T>(self, raise))
        *out = (object->*Getter)();
}

template <class T, class Value, void (T::*Setter)(const Value&)>
void SetByRef(ScriptingRaise& raise, MonoObject* self, const Value* value)
{
    if (T* object = ScriptingObjectToObjectOrThrow<T>(self, raise))
        (object->*Setter)(*value);
}

/// A method without arguments or result.
template <class T, void (T::*Method)()>
void Call(ScriptingRaise& raise, MonoObject* self)
{
    if (T* object = ScriptingObjectToObjectOrThrow<T>(self, raise))
        (object->*Method)();
}

/// A query of a time step with a float result (reaction torque, motor torque and force).
template <class T, float (T::*Query)(float) const>
float TimeStepQuery(ScriptingRaise& raise, MonoObject* self, float timeStep)
{
    const T* object = ScriptingObjectToObjectOrThrow<T>(self, raise);
    return object != nullptr ? (object->*Query)(timeStep) : 0.0f;
}
} // namespace componentbindings
