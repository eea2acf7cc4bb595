#pragma once
// The global manager that holds the input state scripts query: the configured
// axes, the key states, the mouse, the joysticks, the typed text and the quit
// request. Only the axes are stored in the main data file; their keys are
// stored by name, so the name tables are part of the stored form.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <bitset>
#include <string>
#include <vector>

/// Key codes run from 0 (no key) to kKeyCodeCount - 1.
constexpr int kKeyCodeCount = 570;
/// Mouse button n is key code kFirstMouseButtonKeyCode + n.
constexpr int kFirstMouseButtonKeyCode = 323;
constexpr int kJoystickCount = 12;
constexpr int kJoystickAxisCount = 20;

/// The code of a key name (exact, lower case); 0 when the name is unknown.
int KeyNameToKeyCode(const std::string& name);
/// The name of a key code; empty for an unnamed or out-of-range code.
std::string KeyCodeToKeyName(int code);

enum InputAxisType
{
    kAxisKeyOrMouseButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2,
};

class InputManager;

/// One configured axis.
struct InputAxis
{
    /// Queries match this; several axes may share a name.
    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    /// Key codes; 0 is no key.
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    /// 0: the merged values of all joysticks, 1 to 11 one joystick.
    SInt32 joyNum = 0;
    /// An InputAxisType.
    SInt32 type = kAxisKeyOrMouseButton;
    float m_Value = 0.0f;
    float m_RawValue = 0.0f;
    /// Mouse: 0 x, 1 y, any other the scroll wheel. Joystick: the axis index.
    SInt32 axis = 0;
    /// Units per second with which a key axis falls back to 0.
    float gravity = 0.0f;
    float dead = 0.001f;
    /// Units per second for key axes; the scale of mouse and joystick axes.
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

    static const char* GetTypeString() { return "InputAxis"; }
    static constexpr TransferMetaFlags kSettingFlags = 0x800;

    /// Evaluates the axis for one frame of deltaTime seconds from the
    /// manager's keys, mouse movement or joystick values.
    void Update(const InputManager& input, float deltaTime);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Keys are stored by name: an unnamed code writes "", an unknown name reads 0.
    template <class TransferFunction>
    static void TransferKeyName(TransferFunction& transfer, int& code, const char* fieldName)
    {
        std::string name;
        if constexpr (!TransferFunction::IsReading())
            name = KeyCodeToKeyName(code);
        transfer.Transfer(name, fieldName, kSettingFlags);
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            code = KeyNameToKeyCode(name);
    }
};

class InputManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(InputManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    /// The default axes, every key up, every joystick axis 0.
    InputManager(MemoryLabel label, ObjectCreationMode mode);

    /// Back to the default axes; the composition text is dropped.
    void Reset() override;

    /// Appends the 15 default axes.
    void AddDefaultAxes();

    /// Whenever the object model checks the manager, all input is cleared.
    void CheckConsistency() override;

    // The player loop's steps.

    /// Merges the joysticks into slot 0, then evaluates every axis with the
    /// time manager's delta time (0 without one).
    void UpdateFrameInput();
    /// Clears what lasts one frame: keys down and up, the mouse delta, the typed text.
    void EndFrame();
    /// Axes, keys, joystick values and the mouse delta back to 0; the mouse
    /// position and the strings stay.
    void ClearAllInput();
    /// A text field of the immediate-mode GUI holds the keyboard.
    bool GetFocusFlag() const { return m_TextFieldInput; }
    void SetFocusFlag(bool textFieldInput) { m_TextFieldInput = textFieldInput; }

    // Writers: the shell's touch, hardware-key and controller input.

    /// Codes outside 1..569 change nothing (0 is no key).
    void SetKeyState(int code, bool down);
    /// Ignored outside joystick 0..11 and axis 0..19.
    void SetJoystickAxis(int joystick, int axis, float value);

    // Queries. Codes, joysticks and axes outside their ranges read as
    // nothing pressed and 0.

    float GetJoystickAxis(int joystick, int axis) const;
    /// Held now or went down this frame.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    /// Mouse buttons 0..6 (key codes 323..329); any other button reads false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    /// Of the axes of that name, the value of largest magnitude (the earlier
    /// on a tie); 0 when there is none.
    float GetAxis(const std::string& name) const;
    /// The same over the raw readings.
    float GetAxisRaw(const std::string& name) const;
    /// Any button of any axis of that name is held.
    bool GetButton(const std::string& name) const;
    /// Any button of a key axis of that name went down (up) this frame.
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    bool GetAnyKey() const;
    bool GetAnyKeyDown() const;
    /// The script flag, or true while a GUI keyboard control is active.
    bool GetEatKeyPressOnTextFieldFocus() const;

    void SetEatKeyPressOnTextFieldFocus(bool eat) { m_EatKeyPressOnTextFieldFocus = eat; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }

    std::vector<InputAxis> m_Axes;
    std::bitset<kKeyCodeCount> m_KeysHeld;
    std::bitset<kKeyCodeCount> m_KeysDownThisFrame;
    std::bitset<kKeyCodeCount> m_KeysUpThisFrame;
    /// This frame's movement: x, y and the scroll wheel.
    Vector3f m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    /// Screen pixels, origin bottom left.
    Vector2f m_MousePosition = Vector2f(0.0f, 0.0f);
    /// Slot 0 holds the merged values, 1 to 11 the joysticks.
    std::vector<float> m_JoystickAxes[kJoystickCount];
    /// Typed this frame.
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos = Vector2f(0.0f, 0.0f);
    /// A text field of the immediate-mode GUI holds the keyboard.
    bool m_TextFieldInput = false;
    bool m_EatKeyPressOnTextFieldFocus = true;
    SInt32 m_IMECompositionMode = 0;
    bool m_IMEIsSelected = false;
    bool m_ShouldQuit = false;
    /// Touches drive the mouse buttons.
    bool m_SimulateMouseWithTouches = true;
};

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TRANSFER(m_Name);
    transfer.Align();
    TRANSFER(descriptiveName);
    transfer.Align();
    TRANSFER(descriptiveNegativeName);
    transfer.Align();
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    TRANSFER(gravity);
    TRANSFER(dead);
    transfer.Transfer(sensitivity, "sensitivity", kSettingFlags);
    TRANSFER(snap);
    TRANSFER(invert);
    transfer.Align();
    transfer.Transfer(type, "type", kSettingFlags);
    TRANSFER(axis);
    TRANSFER(joyNum);
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The axes hold no references.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_Axes, "m_Axes", InputAxis::kSettingFlags);
}

/// The manager of slot 1; only once the global managers exist.
InputManager& GetInputManager();
/// The same, or null while there is none.
InputManager* GetInputManagerPtr();

void RegisterClass_InputManager();
