/*
 * Connects the managed GUIStyle to its native style object: Init creates the native part, Cleanup
 * releases it, and the accessors in between read or write one member each. Each accessor first
 * unwraps the managed object through StyleOrThrow, which raises a null reference exception when
 * there is no native style. The plain settings share four templates that take the member as a
 * template argument, so a new setting needs only two lines in the registration.
 */
#include "Runtime/bindings/player/VeltoEngineGUIStyle.h"

#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"

namespace
{
// Returns null after raising, so callers must test the result before they touch the style.
GUIStyle* StyleOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    GUIStyle* style = GetWrappedNative<GUIStyle>(self);
    if (style == nullptr)
        RaiseNullReferenceExceptionNoMessage(raise);
    return style;
}

// The member pointer is fixed at compile time, so each instantiation is a complete internal call
// of its own. Without a style it returns Value(), which is 0 for the int font size.
template <class Value, Value GUIStyle::*Member>
Value GetSetting(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    return style != nullptr ? style->*Member : Value();
}

// The value is stored as given, with no range check; without a style nothing is written.
template <class Value, Value GUIStyle::*Member>
void SetSetting(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->*Member = value;
}

/// Managed bools are one byte; the style keeps 0 or 1.
template <UInt8 GUIStyle::*Member>
MonoBoolean GetFlag(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    return style != nullptr && style->*Member != 0;
}

// Any non-zero byte from the managed side is stored as 1, so 2 becomes 1.
template <UInt8 GUIStyle::*Member>
void SetFlag(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->*Member = value != 0 ? 1 : 0;
}
} // namespace

void GUIStyle_Init(ScriptingRaise&, MonoObject* self)
{
    // Init and Cleanup name the same memory label; change it in both or in neither.
    InitWrappedNative<GUIStyle>(self, kMemMono);
}

void GUIStyle_Cleanup(ScriptingRaise&, MonoObject* self)
{
    CleanupWrappedNative<GUIStyle>(self, kMemMono);
}

MonoString* GUIStyle_get_name(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    // The null string only accompanies the exception that StyleOrThrow has raised.
    return style != nullptr ? CreateScriptingStringFromStdString(style->m_Name) : nullptr;
}

void GUIStyle_set_name(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->m_Name = ScriptingStringToStdString(name);
}

void RegisterGUIStyleInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.GUIStyle::Init", InternalCall<&GUIStyle_Init>());
    registrar("VeltoEngine.GUIStyle::Cleanup", InternalCall<&GUIStyle_Cleanup>());
    registrar("VeltoEngine.GUIStyle::get_name", InternalCall<&GUIStyle_get_name>());
    registrar("VeltoEngine.GUIStyle::set_name", InternalCall<&GUIStyle_set_name>());
    // Getter and setter must name the same member, or a script would not read back what it wrote.
    registrar("VeltoEngine.GUIStyle::get_fontSize", InternalCall<&GetSetting<int, &GUIStyle::m_FontSize>>());
    registrar("VeltoEngine.GUIStyle::set_fontSize", InternalCall<&SetSetting<int, &GUIStyle::m_FontSize>>());
    registrar("VeltoEngine.GUIStyle::get_wordWrap", InternalCall<&GetFlag<&GUIStyle::m_WordWrap>>());
    registrar("VeltoEngine.GUIStyle::set_wordWrap", InternalCall<&SetFlag<&GUIStyle::m_WordWrap>>());
    registrar("VeltoEngine.GUIStyle::get_richText", InternalCall<&GetFlag<&GUIStyle::m_RichText>>());
    registrar("VeltoEngine.GUIStyle::set_richText", InternalCall<&SetFlag<&GUIStyle::m_RichText>>());
    registrar("VeltoEngine.GUIStyle::get_stretchWidth", InternalCall<&GetFlag<&GUIStyle::m_StretchWidth>>());
    registrar("VeltoEngine.GUIStyle::set_stretchWidth", InternalCall<&SetFlag<&GUIStyle::m_StretchWidth>>());
}
