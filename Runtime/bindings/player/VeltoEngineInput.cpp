/*
 * Serves the managed Input class by passing each query to the input manager, the touch table, the
 * acceleration store or the platform's sensor functions. Key queries by code, by name and by mouse
 * button all end in ReadKey, after each path has turned its argument into a key code in its own
 * way. Other input manager access goes through ReadInput and WriteInput, which hold the rule for a
 * manager that does not exist yet. Functions that can raise a script exception take a
 * ScriptingRaise and are registered through InternalCall; the others go through
 * ToInternalCallFunction.
 */
#include "Runtime/bindings/player/VeltoEngineInput.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/platform/ios/input/PlatformInput.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"
#include "Runtime/platform/ios/input/SensorStore.h"
#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/managers/InputManager.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
/// The highest mouse button with a key code: 323 + 246 = 569.
constexpr int kLastMouseButton = kKeyCodeCount - 1 - kFirstMouseButtonKeyCode;

// Selects which of the input manager's three key queries ReadKey makes, so that the code, name and
// button paths are each written once.
enum class KeySet
{
    kHeldOrDown,
    kDown,
    kUp,
};

// Does no range check of its own: the callers that take a number from the script check it before
// they come here.
bool ReadKey(int code, KeySet set)
{
    const InputManager* input = GetInputManagerPtr();
    // No input manager yet: the key reads as not pressed, and no exception is raised.
    if (input == nullptr)
        return false;
    switch (set)
    {
    case KeySet::kHeldOrDown:
        return input->GetKey(code);
    case KeySet::kDown:
        return input->GetKeyDown(code);
    case KeySet::kUp:
        return input->GetKeyUp(code);
    }
    // Reached only with a value outside the enum; it gives each path a return value.
    return false;
}

/// Code 0 is no key; any code outside the key table is refused.
bool ReadKeyCode(ScriptingRaise& raise, int code, KeySet set)
{
    // Tested before the range, so code 0 quietly reads as not pressed while -1 raises the
    // exception.
    if (code == 0)
        return false;
    if (code < 0 || code >= kKeyCodeCount)
    {
        RaiseVeltoException(raise, "Invalid KeyCode enum.");
        return false;
    }
    return ReadKey(code, set);
}

// Here code 0 means that the name was not recognised and raises an exception, unlike the numeric
// path, where 0 is a silent false.
bool ReadKeyName(ScriptingRaise& raise, MonoString* name, KeySet set)
{
    // Kept in a local because the error message below formats its characters through c_str().
    const std::string keyName = ScriptingStringToStdString(name);
    const int code = KeyNameToKeyCode(keyName);
    if (code == 0)
    {
        RaiseVeltoException(raise, "Input Key named: %s is unknown", keyName.c_str());
        return false;
    }
    return ReadKey(code, set);
}

/// Buttons past the key table read as not pressed rather than reading past it.
bool ReadMouseButton(int button, KeySet set)
{
    // Checked before the addition, so a huge button number cannot overflow the int sum. Button 0
    // gives code 323 and button 246 gives 569; 247 and -1 read as not pressed, without an
    // exception.
    if (button < 0 || button > kLastMouseButton)
        return false;
    return ReadKey(kFirstMouseButtonKeyCode + button, set);
}

// The three calls by code differ only in the KeySet they pass; an invalid code is refused in the
// same way for each.
MonoBoolean Input_GetKeyInt(ScriptingRaise& raise, int code)
{
    return ReadKeyCode(raise, code, KeySet::kHeldOrDown);
}

MonoBoolean Input_GetKeyDownInt(ScriptingRaise& raise, int code)
{
    return ReadKeyCode(raise, code, KeySet::kDown);
}

MonoBoolean Input_GetKeyUpInt(ScriptingRaise& raise, int code)
{
    return ReadKeyCode(raise, code, KeySet::kUp);
}

// The calls by name accept what KeyNameToKeyCode recognises; the name is converted and looked up
// anew at each call.
MonoBoolean Input_GetKeyString(ScriptingRaise& raise, MonoString* name)
{
    return ReadKeyName(raise, name, KeySet::kHeldOrDown);
}

MonoBoolean Input_GetKeyDownString(ScriptingRaise& raise, MonoString* name)
{
    return ReadKeyName(raise, name, KeySet::kDown);
}

MonoBoolean Input_GetKeyUpString(ScriptingRaise& raise, MonoString* name)
{
    return ReadKeyName(raise, name, KeySet::kUp);
}

// Takes no ScriptingRaise because a bad button number is answered with false, so these three are
// registered through ToInternalCallFunction.
MonoBoolean Input_GetMouseButton(int button)
{
    return ReadMouseButton(button, KeySet::kHeldOrDown);
}

MonoBoolean Input_GetMouseButtonDown(int button)
{
    return ReadMouseButton(button, KeySet::kDown);
}

MonoBoolean Input_GetMouseButtonUp(int button)
{
    return ReadMouseButton(button, KeySet::kUp);
}

// Runs the callable on the input manager and converts what it returns to Result. Without a manager
// the callable is not run and the fallback is returned: false, 0 or an empty string unless the
// caller passes another value.
template <class Result, class Read>
Result ReadInput(Read read, Result fallback = Result())
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? static_cast<Result>(read(*input)) : fallback;
}

// The write counterpart of ReadInput. Without a manager the value is dropped, not kept for later,
// so a setting made too early has to be made again.
template <class Write>
void WriteInput(Write write)
{
    if (InputManager* input = GetInputManagerPtr())
        write(*input);
}

// Without a manager the axis reads 0, the same value as an axis at rest.
float Input_GetAxis(MonoString* name)
{
    const std::string axis = ScriptingStringToStdString(name);
    // The lambda borrows the converted name by reference; this works because ReadInput calls it
    // before returning and does not keep it.
    return ReadInput<float>([&](const InputManager& input) { return input.GetAxis(axis); });
}

float Input_GetAxisRaw(MonoString* name)
{
    const std::string axis = ScriptingStringToStdString(name);
    return ReadInput<float>([&](const InputManager& input) { return input.GetAxisRaw(axis); });
}

// The button calls take the name of a button that the input manager resolves, not a key name, so
// KeyNameToKeyCode plays no part here.
MonoBoolean Input_GetButton(MonoString* name)
{
    const std::string button = ScriptingStringToStdString(name);
    return ReadInput<bool>([&](const InputManager& input) { return input.GetButton(button); });
}

MonoBoolean Input_GetButtonDown(MonoString* name)
{
    const std::string button = ScriptingStringToStdString(name);
    return ReadInput<bool>([&](const InputManager& input) { return input.GetButtonDown(button); });
}

MonoBoolean Input_GetButtonUp(MonoString* name)
{
    const std::string button = ScriptingStringToStdString(name);
    return ReadInput<bool>([&](const InputManager& input) { return input.GetButtonUp(button); });
}

MonoBoolean Input_get_anyKey()
{
    return ReadInput<bool>([](const InputManager& input) { return input.GetAnyKey(); });
}

MonoBoolean Input_get_anyKeyDown()
{
    return ReadInput<bool>([](const InputManager& input) { return input.GetAnyKeyDown(); });
}

MonoString* Input_get_inputString()
{
    // The text is returned as a std::string by value; without a manager an empty one is converted,
    // so this needs no null branch.
    return CreateScriptingStringFromStdString(
        ReadInput<std::string>([](const InputManager& input) { return input.m_InputString; }));
}

void Input_get_mousePosition(Vector3f* position)
{
    // The zero fallback is spelled out so that the result does not depend on what a default-made
    // Vector2f holds. The managed side expects three components, so z is filled with 0.
    const Vector2f mouse = ReadInput<Vector2f>([](const InputManager& input) { return input.m_MousePosition; },
                                               Vector2f(0.0f, 0.0f));
    *position = Vector3f(mouse.x, mouse.y, 0.0f);
}

MonoBoolean Input_get_mousePresent()
{
    // A fixed answer: neither the input manager nor the platform is asked.
    return true;
}

MonoBoolean Input_get_simulateMouseWithTouches()
{
    return ReadInput<bool>([](const InputManager& input) { return input.m_SimulateMouseWithTouches; });
}

void Input_set_simulateMouseWithTouches(MonoBoolean simulate)
{
    // The managed bool arrives as a byte, and the comparison turns any non-zero value into true.
    // Writes go through the manager's setter, although the getter above reads the member directly.
    WriteInput([simulate](InputManager& input) { input.SetSimulateMouseWithTouches(simulate != 0); });
}

MonoBoolean Input_get_eatKeyPressOnTextFieldFocus()
{
    // Without a manager this reads false, whatever value the manager will start with.
    return ReadInput<bool>([](const InputManager& input) { return input.GetEatKeyPressOnTextFieldFocus(); });
}

void Input_set_eatKeyPressOnTextFieldFocus(MonoBoolean eat)
{
    WriteInput([eat](InputManager& input) { input.SetEatKeyPressOnTextFieldFocus(eat != 0); });
}

int Input_get_imeCompositionMode()
{
    return ReadInput<int>([](const InputManager& input) { return input.m_IMECompositionMode; });
}

void Input_set_imeCompositionMode(int mode)
{
    // The mode crosses as a plain int and is not checked here.
    WriteInput([mode](InputManager& input) { input.SetIMECompositionMode(mode); });
}

MonoString* Input_get_compositionString()
{
    return CreateScriptingStringFromStdString(
        ReadInput<std::string>([](const InputManager& input) { return input.m_CompositionString; }));
}

MonoBoolean Input_get_imeIsSelected()
{
    // False without a manager, like the other flags read through ReadInput.
    return ReadInput<bool>([](const InputManager& input) { return input.m_IMEIsSelected; });
}

void Input_INTERNAL_get_compositionCursorPos(Vector2f* position)
{
    *position = ReadInput<Vector2f>([](const InputManager& input) { return input.m_CompositionCursorPos; },
                                    Vector2f(0.0f, 0.0f));
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    // Copied out of the script's memory first, so the lambda holds a value and not the pointer.
    const Vector2f value = *position;
    WriteInput([value](InputManager& input) { input.SetCompositionCursorPos(value); });
}

void Input_ResetInputAxes()
{
    // Goes to the platform input layer and not through WriteInput, so the check for a missing
    // manager does not apply here.
    ResetPlatformInput();
}

MonoArray* Input_GetJoystickNames()
{
    // Builds a new managed array at each call, so scripts that poll it every frame allocate each
    // time.
    return CreateScriptingStringArray(VeltoGetJoystickNames());
}

MonoBoolean Input_get_compensateSensors()
{
    // This setting is kept by the sensor functions, not the input manager, so the getter and
    // setter do not go through ReadInput and WriteInput.
    return VeltoGetCompensateSensors();
}

void Input_set_compensateSensors(MonoBoolean compensate)
{
    VeltoSetCompensateSensors(compensate != 0);
}

MonoBoolean Input_get_isGyroAvailable()
{
    return VeltoGyroIsPresent();
}

int Input_mainGyroIndex_Internal()
{
    // The index is 0 whether or not a gyro is present; get_isGyroAvailable is the call that tells.
    return 0;
}

void Input_get_acceleration(Vector3f* acceleration)
{
    *acceleration = AccelerationStore::GetCurrent();
}

int Input_get_accelerationEventCount()
{
    // A momentary count: samples may arrive or be dropped before the script asks for an event by
    // index.
    return AccelerationStore::GetCount();
}

void Input_GetAccelerationEvent(ScriptingRaise& raise, int index, AccelerationEvent* event)
{
    // Cleared first, so an index refused by the range check leaves the script with zeros and not
    // stale memory. The conditions after it run left to right, so the store is asked for an event
    // only once the index has passed.
    std::memset(event, 0, sizeof(*event));
    // The count and the event are read under two holds of the store's lock:
    // a sample may end the frame's list in between, which Get reports.
    if (index < 0 || index >= AccelerationStore::GetCount() || !AccelerationStore::Get(index, *event))
        RaiseVeltoException(raise, "Index out of bounds.");
}

int Input_get_touchCount()
{
    return TouchTable::GetTouchCount();
}

void Input_GetTouch(ScriptingRaise& raise, int index, ScriptTouch* touch)
{
    // Cleared before any check, so the output holds zeros when the index is refused.
    std::memset(touch, 0, sizeof(*touch));
    // With two touches, indexes 0 and 1 pass while 2 and -1 raise the exception.
    if (index < 0 || index >= TouchTable::GetTouchCount())
    {
        RaiseVeltoException(raise, "Index out of bounds.");
        // Without this return the table would be asked for an index already known to be bad, and a
        // second exception could be raised over the first.
        return;
    }
    // The index was in range a moment ago, so a failure here is not blamed on the script and gets
    // its own message.
    if (!TouchTable::GetTouch(index, *touch))
        RaiseVeltoException(raise, "Internal error.");
}

MonoBoolean Input_get_multiTouchEnabled()
{
    return GetMultiTouchEnabled();
}

void Input_set_multiTouchEnabled(MonoBoolean enabled)
{
    // Any non-zero byte counts as enabled.
    SetMultiTouchEnabled(enabled != 0);
}

int Input_get_deviceOrientation()
{
    // The platform's orientation is handed on as a number, with no mapping here.
    return GetDeviceOrientation();
}
} // namespace

void RegisterInputInternalCalls(InternalCallRegistrar registrar)
{
    // Each string is the managed class and method that the function implements, so renaming either
    // side means changing it here too. The six key calls use InternalCall because a bad code or an
    // unknown name raises.
    registrar("VeltoEngine.Input::GetKeyInt", InternalCall<&Input_GetKeyInt>());
    registrar("VeltoEngine.Input::GetKeyDownInt", InternalCall<&Input_GetKeyDownInt>());
    registrar("VeltoEngine.Input::GetKeyUpInt", InternalCall<&Input_GetKeyUpInt>());
    registrar("VeltoEngine.Input::GetKeyString", InternalCall<&Input_GetKeyString>());
    registrar("VeltoEngine.Input::GetKeyDownString", InternalCall<&Input_GetKeyDownString>());
    registrar("VeltoEngine.Input::GetKeyUpString", InternalCall<&Input_GetKeyUpString>());
    // From here on, a function that gains a ScriptingRaise parameter must also move from
    // ToInternalCallFunction to InternalCall.
    registrar("VeltoEngine.Input::GetMouseButton", ToInternalCallFunction(&Input_GetMouseButton));
    registrar("VeltoEngine.Input::GetMouseButtonDown", ToInternalCallFunction(&Input_GetMouseButtonDown));
    registrar("VeltoEngine.Input::GetMouseButtonUp", ToInternalCallFunction(&Input_GetMouseButtonUp));
    registrar("VeltoEngine.Input::GetAxis", ToInternalCallFunction(&Input_GetAxis));
    registrar("VeltoEngine.Input::GetAxisRaw", ToInternalCallFunction(&Input_GetAxisRaw));
    registrar("VeltoEngine.Input::GetButton", ToInternalCallFunction(&Input_GetButton));
    registrar("VeltoEngine.Input::GetButtonDown", ToInternalCallFunction(&Input_GetButtonDown));
    registrar("VeltoEngine.Input::GetButtonUp", ToInternalCallFunction(&Input_GetButtonUp));
    registrar("VeltoEngine.Input::get_anyKey", ToInternalCallFunction(&Input_get_anyKey));
    registrar("VeltoEngine.Input::get_anyKeyDown", ToInternalCallFunction(&Input_get_anyKeyDown));
    registrar("VeltoEngine.Input::get_inputString", ToInternalCallFunction(&Input_get_inputString));
    registrar("VeltoEngine.Input::get_mousePosition", ToInternalCallFunction(&Input_get_mousePosition));
    registrar("VeltoEngine.Input::get_mousePresent", ToInternalCallFunction(&Input_get_mousePresent));
    registrar("VeltoEngine.Input::get_simulateMouseWithTouches",
              ToInternalCallFunction(&Input_get_simulateMouseWithTouches));
    registrar("VeltoEngine.Input::set_simulateMouseWithTouches",
              ToInternalCallFunction(&Input_set_simulateMouseWithTouches));
    registrar("VeltoEngine.Input::get_eatKeyPressOnTextFieldFocus",
              ToInternalCallFunction(&Input_get_eatKeyPressOnTextFieldFocus));
    registrar("VeltoEngine.Input::set_eatKeyPressOnTextFieldFocus",
              ToInternalCallFunction(&Input_set_eatKeyPressOnTextFieldFocus));
    registrar("VeltoEngine.Input::get_imeCompositionMode", ToInternalCallFunction(&Input_get_imeCompositionMode));
    registrar("VeltoEngine.Input::set_imeCompositionMode", ToInternalCallFunction(&Input_set_imeCompositionMode));
    registrar("VeltoEngine.Input::get_compositionString", ToInternalCallFunction(&Input_get_compositionString));
    registrar("VeltoEngine.Input::get_imeIsSelected", ToInternalCallFunction(&Input_get_imeIsSelected));
    registrar("VeltoEngine.Input::INTERNAL_get_compositionCursorPos",
              ToInternalCallFunction(&Input_INTERNAL_get_compositionCursorPos));
    registrar("VeltoEngine.Input::INTERNAL_set_compositionCursorPos",
              ToInternalCallFunction(&Input_INTERNAL_set_compositionCursorPos));
    registrar("VeltoEngine.Input::ResetInputAxes", ToInternalCallFunction(&Input_ResetInputAxes));
    registrar("VeltoEngine.Input::GetJoystickNames", ToInternalCallFunction(&Input_GetJoystickNames));
    registrar("VeltoEngine.Input::get_compensateSensors", ToInternalCallFunction(&Input_get_compensateSensors));
    registrar("VeltoEngine.Input::set_compensateSensors", ToInternalCallFunction(&Input_set_compensateSensors));
    registrar("VeltoEngine.Input::get_isGyroAvailable", ToInternalCallFunction(&Input_get_isGyroAvailable));
    registrar("VeltoEngine.Input::mainGyroIndex_Internal", ToInternalCallFunction(&Input_mainGyroIndex_Internal));
    registrar("VeltoEngine.Input::get_acceleration", ToInternalCallFunction(&Input_get_acceleration));
    registrar("VeltoEngine.Input::get_accelerationEventCount",
              ToInternalCallFunction(&Input_get_accelerationEventCount));
    // This call and GetTouch take an index from the script and can refuse it, hence InternalCall
    // among the plain registrations.
    registrar("VeltoEngine.Input::GetAccelerationEvent", InternalCall<&Input_GetAccelerationEvent>());
    registrar("VeltoEngine.Input::get_touchCount", ToInternalCallFunction(&Input_get_touchCount));
    registrar("VeltoEngine.Input::GetTouch", InternalCall<&Input_GetTouch>());
    registrar("VeltoEngine.Input::get_multiTouchEnabled", ToInternalCallFunction(&Input_get_multiTouchEnabled));
    registrar("VeltoEngine.Input::set_multiTouchEnabled", ToInternalCallFunction(&Input_set_multiTouchEnabled));
    registrar("VeltoEngine.Input::get_deviceOrientation", ToInternalCallFunction(&Input_get_deviceOrientation));
}
