/*
 * Carries the managed iPhoneKeyboard class over to the script keyboard functions. The registration
 * function binds each managed name to a thin function here, which turns managed booleans into C++
 * ones, forwards the call and keeps no state of its own. Construction unpacks a record from the
 * managed side into settings; the later instance calls find their keyboard through the same
 * managed object.
 */
#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/bindings/platform/ScriptKeyboardCalls.h"
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"

#include <cstdint>

namespace
{
// Goes along with the managed object in the calls that read or change a keyboard; creating and
// destroying do without it.
constexpr const char* kKeyboardClass = "iPhoneKeyboard";

/// iPhoneKeyboard_InternalConstructorHelperArguments: the texts come first
/// and travel inside the record, which the managed side passes by reference.
struct KeyboardConstructorArguments
{
    // The record is read in place, so field order and widths must match the managed struct. With
    // 8-byte pointers the two texts fill bytes 0 to 15 and the five numbers follow at 16, 20, 24,
    // 28 and 32.
    MonoString* text;
    MonoString* textPlaceholder;
    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;
};

void iPhoneKeyboard_iPhoneKeyboard_InternalConstructorHelper(MonoObject* self,
                                                             const KeyboardConstructorArguments* arguments)
{
    // Without a record no keyboard is created, and the managed object stays without one.
    if (arguments == nullptr)
        return;
    ScriptKeyboardSettings settings;
    settings.keyboardType = static_cast<int>(arguments->keyboardType);
    // The flags travel as 32-bit numbers, and any value but 0 counts as set.
    settings.autocorrection = arguments->autocorrection != 0;
    settings.multiline = arguments->multiline != 0;
    settings.secure = arguments->secure != 0;
    settings.alert = arguments->alert != 0;
    CreateScriptKeyboard(self, settings, arguments->text, arguments->textPlaceholder);
}

void iPhoneKeyboard_Destroy(MonoObject* self)
{
    DestroyScriptKeyboard(self);
}

MonoString* iPhoneKeyboard_get_text(MonoObject* self)
{
    return ScriptKeyboardText(self, kKeyboardClass);
}

void iPhoneKeyboard_set_text(MonoObject* self, MonoString* text)
{
    SetScriptKeyboardText(self, text, kKeyboardClass);
}

MonoBoolean iPhoneKeyboard_get_active(MonoObject* self)
{
    return ScriptKeyboardActive(self, kKeyboardClass);
}

void iPhoneKeyboard_set_active(MonoObject* self, MonoBoolean active)
{
    SetScriptKeyboardActive(self, active != 0, kKeyboardClass);
}

MonoBoolean iPhoneKeyboard_get_done(MonoObject* self)
{
    return ScriptKeyboardDone(self, kKeyboardClass);
}

// The input field's hidden state and the visibility take no object: they belong to the keyboard as
// a whole, not to an instance.
MonoBoolean iPhoneKeyboard_get_hideInput()
{
    return ScriptKeyboardInputHidden();
}

void iPhoneKeyboard_set_hideInput(MonoBoolean hidden)
{
    SetScriptKeyboardInputHidden(hidden != 0);
}

MonoBoolean iPhoneKeyboard_get_visible()
{
    return ScriptKeyboardVisible();
}

void iPhoneKeyboard_get_area(Rectf* area)
{
    *area = ScriptKeyboardArea();
}
} // namespace

void RegisteriPhoneKeyboardInternalCalls(InternalCallRegistrar registrar)
{
// Builds both names from one word: Destroy gives "VeltoEngine.iPhoneKeyboard::Destroy" and
// iPhoneKeyboard_Destroy, so a function renamed here must keep matching its managed name.
#define VELTO_KEYBOARD_CALL(member) \
    registrar("VeltoEngine.iPhoneKeyboard::" #member, ToInternalCallFunction(&iPhoneKeyboard_##member))
    // The managed name itself starts with iPhoneKeyboard_, which is why the function above carries
    // that prefix twice.
    VELTO_KEYBOARD_CALL(iPhoneKeyboard_InternalConstructorHelper);
    VELTO_KEYBOARD_CALL(Destroy);
    VELTO_KEYBOARD_CALL(get_text);
    VELTO_KEYBOARD_CALL(set_text);
    VELTO_KEYBOARD_CALL(get_active);
    VELTO_KEYBOARD_CALL(set_active);
    VELTO_KEYBOARD_CALL(get_done);
    VELTO_KEYBOARD_CALL(get_hideInput);
    VELTO_KEYBOARD_CALL(set_hideInput);
    VELTO_KEYBOARD_CALL(get_visible);
    VELTO_KEYBOARD_CALL(get_area);
#undef VELTO_KEYBOARD_CALL
}
