#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/bindings/platform/ScriptKeyboardCalls.h"
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"

#include <cstdint>

namespace
{
constexpr const char* kTouchKeyboardClass = "TouchScreenKeyboard";

/// TouchScreenKeyboard_InternalConstructorHelperArguments, passed by reference.
struct TouchKeyboardConstructorArguments
{
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(
    MonoObject* self, const TouchKeyboardConstructorArguments* arguments, MonoString* text, MonoString* placeholder)
{
    if (arguments == nullptr)
        return;
    ScriptKeyboardSettings settings;
    settings.keyboardType = static_cast<int>(arguments->keyboardType);
    settings.autocorrection = arguments->autocorrection != 0;
    settings.multiline = arguments->multiline != 0;
    settings.secure = arguments->secure != 0;
    settings.alert = arguments->alert != 0;
    CreateScriptKeyboard(self, settings, text, placeholder);
}

void TouchScreenKeyboard_Destroy(MonoObject* self)
{
    DestroyScriptKeyboard(self);
}

MonoString* TouchScreenKeyboard_get_text(MonoObject* self)
{
    return ScriptKeyboardText(self, kTouchKeyboardClass);
}

void TouchScreenKeyboard_set_text(MonoObject* self, MonoString* text)
{
    SetScriptKeyboardText(self, text, kTouchKeyboardClass);
}

MonoBoolean TouchScreenKeyboard_get_active(MonoObject* self)
{
    return ScriptKeyboardActive(self, kTouchKeyboardClass);
}

void TouchScreenKeyboard_set_active(MonoObject* self, MonoBoolean active)
{
    SetScriptKeyboardActive(self, active != 0, kTouchKeyboardClass);
}

MonoBoolean TouchScreenKeyboard_get_done(MonoObject* self)
{
    return ScriptKeyboardDone(self, kTouchKeyboardClass);
}

MonoBoolean TouchScreenKeyboard_get_wasCanceled(MonoObject* self)
{
    return ScriptKeyboardCanceled(self, kTouchKeyboardClass);
}

MonoBoolean TouchScreenKeyboard_get_hideInput()
{
    return ScriptKeyboardInputHidden();
}

void TouchScreenKeyboard_set_hideInput(MonoBoolean hidden)
{
    SetScriptKeyboardInputHidden(hidden != 0);
}

MonoBoolean TouchScreenKeyboard_get_visible()
{
    return ScriptKeyboardVisible();
}

void TouchScreenKeyboard_get_area(Rectf* area)
{
    *area = ScriptKeyboardArea();
}
} // namespace

void RegisterTouchScreenKeyboardInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_KEYBOARD_CALL(member) \
    registrar("VeltoEngine.TouchScreenKeyboard::" #member, ToInternalCallFunction(&TouchScreenKeyboard_##member))
    VELTO_KEYBOARD_CALL(TouchScreenKeyboard_InternalConstructorHelper);
    VELTO_KEYBOARD_CALL(Destroy);
    VELTO_KEYBOARD_CALL(get_text);
    VELTO_KEYBOARD_CALL(set_text);
    VELTO_KEYBOARD_CALL(get_active);
    VELTO_KEYBOARD_CALL(set_active);
    VELTO_KEYBOARD_CALL(get_done);
    VELTO_KEYBOARD_CALL(get_wasCanceled);
    VELTO_KEYBOARD_CALL(get_hideInput);
    VELTO_KEYBOARD_CALL(set_hideInput);
    VELTO_KEYBOARD_CALL(get_visible);
    VELTO_KEYBOARD_CALL(get_area);
#undef VELTO_KEYBOARD_CALL
}
