/*
 * Template bodies for internal calls that read or write one field of a legacy component. The field
 * is a template argument, so an instance is a plain function that can be registered without code
 * of its own. The managed object is resolved first: if that fails, the exception is raised,
 * getters give zero or false, and setters change nothing.
 */
#pragma once
// Internal calls over a legacy particle component's serialized fields: the
// scripts read and write them directly (a few setters clamp at 0), and the
// component's next frame step uses the new values.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/math/Vector3f.h"

#include <algorithm>

namespace legacy_fields
{
template <class C, class T, T C::*Field>
T GetValue(ScriptingRaise& raise, MonoObject* self)
{
    const C* component = ScriptingObjectToObjectOrThrow<C>(self, raise);
    return component != nullptr ? component->*Field : T();
}

template <class C, class T, T C::*Field>
void SetValue(ScriptingRaise& raise, MonoObject* self, T value)
{
    // Stored as given: negative and NaN values reach the component.
    if (C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        component->*Field = value;
}

/// max(0, value); NaN stores 0.
template <class C, float C::*Field>
void SetNonNegative(ScriptingRaise& raise, MonoObject* self, float value)
{
    // A comparison with NaN is false, so NaN takes the 0 branch; testing value < 0 instead would
    // let it through.
    if (C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        component->*Field = value > 0.0f ? value : 0.0f;
}

template <class C, bool C::*Field>
MonoBoolean GetFlag(ScriptingRaise& raise, MonoObject* self)
{
    const C* component = ScriptingObjectToObjectOrThrow<C>(self, raise);
    return component != nullptr && component->*Field;
}

template <class C, bool C::*Field>
void SetFlag(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        component->*Field = ScriptingBoolToBool(value);
}

// The result is zeroed before the receiver is resolved, so the caller's vector is defined even
// when the call raises.
template <class C, Vector3f C::*Field>
void GetVector(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    *value = Vector3f(0.0f, 0.0f, 0.0f);
    if (const C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        *value = component->*Field;
}

template <class C, Vector3f C::*Field>
void SetVector(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    if (C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        component->*Field = *value;
}
} // namespace legacy_fields
