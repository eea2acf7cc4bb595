#pragma once
// Internal calls that read or write one plain field of a component and do
// nothing else. The receiver goes through the class test first: a null,
// destroyed or foreign receiver raises and leaves the field alone.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"

template <class C, float C::*Field>
float GetFloatField(ScriptingRaise& raise, MonoObject* self)
{
    const C* component = ScriptingObjectToObjectOrThrow<C>(self, raise);
    return component != nullptr ? component->*Field : 0.0f;
}

template <class C, float C::*Field>
void SetFloatField(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        component->*Field = value;
}

template <class C, bool C::*Field>
MonoBoolean GetBoolField(ScriptingRaise& raise, MonoObject* self)
{
    const C* component = ScriptingObjectToObjectOrThrow<C>(self, raise);
    return component != nullptr && component->*Field;
}

template <class C, bool C::*Field>
void SetBoolField(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (C* component = ScriptingObjectToObjectOrThrow<C>(self, raise))
        component->*Field = ScriptingBoolToBool(value);
}
