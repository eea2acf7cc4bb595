// The InputManager's behaviour: axes evaluated frame by frame, keys, mouse
// buttons, joysticks and the player loop's input steps.

#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The default key axes have sensitivity and gravity 3, so they move 3 / 60 = 0.05 per frame and
// need 20 frames from 0 to 1.
constexpr float kFrame = 1.0f / 60.0f;

// An input manager and a time manager in their slots, the frame clock at
// 60 frames per second.
class InputAxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous occupants are kept so that TearDown can put them back before the fixture's
        // own managers are destroyed. Otherwise the slots would point at dead objects.
        m_PreviousInput = GetManagerFromSlot(kInputManagerSlot);
        m_PreviousTime = GetManagerFromSlot(kTimeManagerSlot);
        SetManagerInSlot(kInputManagerSlot, m_Input.get());
        SetManagerInSlot(kTimeManagerSlot, m_Time.get());
        SetDeltaTime(kFrame);
    }
    void TearDown() override
    {
        SetManagerInSlot(kInputManagerSlot, m_PreviousInput);
        SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
    }

    // Writes the clock's delta directly instead of advancing time, so it stays the same for later
    // frames until a test changes it.
    void SetDeltaTime(float seconds) { m_Time->m_ActiveClock.m_Delta = seconds; }

    /// One frame: the axes are evaluated, then the per-frame state goes.
    float Frame(const char* axis)
    {
        // UpdateFrameInput is what moves the axes. GetAxis returns the value computed last, so
        // tests may read it between frames without advancing anything.
        m_Input->UpdateFrameInput();
        const float value = m_Input->GetAxis(axis);
        m_Input->EndFrame();
        return value;
    }

    // An unknown name translates to code 0, and setting code 0 changes no key, so a misspelt name
    // here presses nothing.
    void Key(const char* name, bool down) { m_Input->SetKeyState(KeyNameToKeyCode(name), down); }

    // The reference points into m_Axes. Adding another axis may move the elements, so finish
    // setting the fields first.
    InputAxis& AddAxis(const char* name, int type)
    {
        InputAxis& axis = m_Input->m_Axes.emplace_back();
        axis.m_Name = name;
        axis.type = type;
        return axis;
    }

    ManagerScope<InputManager> m_Input;
    ManagerScope<TimeManager> m_Time;

private:
    GameManager* m_PreviousInput = nullptr;
    GameManager* m_PreviousTime = nullptr;
};

TEST_F(InputAxes, KeyAxisMovesBySensitivityPerSecondAndSnapsOnReversal)
{
    Key("right", true);
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_NEAR(Frame("Horizontal"), 0.05f * frame, 1e-5f) << frame;
    // The raw reading is the direction of the held keys without smoothing: already 1 while the
    // axis itself has reached 0.25.
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);
    // The value reaches 1 at frame 20. The remaining frames push against the limit.
    for (int frame = 6; frame <= 30; ++frame)
        Frame("Horizontal");
    EXPECT_EQ(Frame("Horizontal"), 1.0f) << "never past 1";

    // Reversal: a positive value snaps to 0 in the frame "left" goes down.
    Key("right", false);
    Key("left", true);
    EXPECT_EQ(Frame("Horizontal"), 0.0f);
    EXPECT_NEAR(Frame("Horizontal"), -0.05f, 1e-5f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), -1.0f);

    // Both held: the value stays and the raw reading is 0.
    Key("d", true);
    // "left" and "d" are the negative and the alternative positive key of the same axis. They
    // cancel, and gravity does not pull the value back while both are held.
    const float held = m_Input->GetAxis("Horizontal");
    EXPECT_EQ(Frame("Horizontal"), held);
    EXPECT_EQ(Frame("Horizontal"), held);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputAxes, ReleasedKeyAxisFallsBackToExactlyZero)
{
    Key("w", true);
    // Twice the 20 frames needed, so the fall below starts from exactly 1.
    for (int frame = 0; frame < 40; ++frame)
        Frame("Vertical");
    ASSERT_EQ(m_Input->GetAxis("Vertical"), 1.0f);
    Key("w", false);

    EXPECT_NEAR(Frame("Vertical"), 0.95f, 1e-5f);
    // With the frame above, this makes 18 falling frames and leaves about 0.1. The 19th leaves
    // about 0.05, and the 20th lands on 0 or a tiny rounding remainder, hence the tolerance there.
    // The frames after that must be exactly 0.
    for (int frame = 2; frame < 19; ++frame)
        Frame("Vertical");
    const float nearlyDown = Frame("Vertical");
    EXPECT_GT(nearlyDown, 0.0f);
    EXPECT_LT(nearlyDown, 0.06f);
    const float twentieth = Frame("Vertical");
    EXPECT_GE(twentieth, 0.0f);
    EXPECT_LT(twentieth, 1e-5f);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Frame("Vertical"), 0.0f) << "never past 0";
}

TEST_F(InputAxes, NegativeValueUnderPositiveKeyGetsGravityToo)
{
    // Without snapping, the way back from the other side is sensitivity plus gravity.
    InputAxis& axis = AddAxis("Steer", kAxisKeyOrMouseButton);
    axis.positiveButton = KeyNameToKeyCode("e");
    axis.negativeButton = KeyNameToKeyCode("q");
    axis.sensitivity = 1.0f;
    axis.gravity = 2.0f;
    // At 0.1 seconds a frame, sensitivity 1 moves 0.1 per frame, so five frames of "q" reach -0.5.
    // With gravity 2 added the way back is 0.3 per frame: -0.5, -0.2, 0.1. From there the step is
    // 0.1 again.
    SetDeltaTime(0.1f);
    Key("q", true);
    for (int frame = 0; frame < 5; ++frame)
        Frame("Steer");
    ASSERT_NEAR(m_Input->GetAxis("Steer"), -0.5f, 1e-5f);
    // Both keys change between the same two frames, so there is no neutral frame in which gravity
    // alone could act.
    Key("q", false);
    Key("e", true);
    EXPECT_NEAR(Frame("Steer"), -0.2f, 1e-5f);
    EXPECT_NEAR(Frame("Steer"), 0.1f, 1e-5f) << "gravity applies to the whole step that starts below 0";
    EXPECT_NEAR(Frame("Steer"), 0.2f, 1e-5f) << "above 0 only sensitivity counts";
}

TEST_F(InputAxes, ButtonAxisReachesOneInTheFirstFrameOfAPress)
{
    // Mouse button 0 is the alternative positive button of "Fire1". Its sensitivity of 1000 would
    // move about 16.7 in one frame, which the limit cuts to 1, and equal gravity brings it back to
    // 0 in one frame.
    m_Input->SetKeyState(kFirstMouseButtonKeyCode, true);
    EXPECT_EQ(Frame("Fire1"), 1.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Fire1"), 1.0f);
    m_Input->SetKeyState(kFirstMouseButtonKeyCode, false);
    EXPECT_EQ(Frame("Fire1"), 0.0f);
}

TEST_F(InputAxes, JoystickAxesApplyTheDeadZoneScaleAndInversion)
{
    struct Case
    {
        const char* axisName;
        int axis;
        float reading;
        float expected;
    };
    // The part beyond the dead zone is stretched over the whole range: (0.595 - 0.19) / (1 - 0.19)
    // = 0.5. A reading equal to the dead zone still gives 0, readings beyond 1 are limited to 1,
    // and "Vertical" flips the sign because it is inverted.
    const Case cases[] = {
        {"Horizontal", 0, 0.1f, 0.0f},   {"Horizontal", 0, 0.19f, 0.0f},  {"Horizontal", 0, 0.595f, 0.5f},
        {"Horizontal", 0, -0.595f, -0.5f}, {"Horizontal", 0, 1.0f, 1.0f}, {"Horizontal", 0, 2.0f, 1.0f},
        {"Horizontal", 0, -2.0f, -1.0f}, {"Vertical", 1, 0.595f, -0.5f},  {"Vertical", 1, -1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // The default axes listen to joystick 0, the merged slot, so a reading from joystick 2
        // reaches them through UpdateFrameInput.
        m_Input->SetJoystickAxis(2, c.axis, c.reading);
        EXPECT_NEAR(Frame(c.axisName), c.expected, 1e-5f) << c.axisName << " " << c.reading;
        m_Input->SetJoystickAxis(2, c.axis, 0.0f);
    }
}

TEST_F(InputAxes, DeadZoneOfOneGivesZeroInsteadOfNaN)
{
    InputAxis& axis = AddAxis("Stiff", kAxisJoystick);
    // The scaling divides by 1 - dead, which is 0 here, so a reading of exactly 1 would become 0 /
    // 0.
    axis.dead = 1.0f;
    axis.sensitivity = 1.0f;
    for (float reading : {1.0f, 0.999f, -1.0f})
    {
        m_Input->SetJoystickAxis(1, 0, reading);
        EXPECT_EQ(Frame("Stiff"), 0.0f) << reading;
    }
    // This reading lies past the dead zone, so the result is the limit of 1 and not 0.
    m_Input->SetJoystickAxis(1, 0, 1.5f);
    EXPECT_EQ(Frame("Stiff"), 1.0f);
}

TEST_F(InputAxes, SlotZeroMergesTheLargestReadingOfAllJoysticks)
{
    struct Case
    {
        float first;
        float second;
        float merged;
    };
    // The merge compares magnitudes but keeps the sign, so -0.8 beats 0.5. With equal magnitudes,
    // as in 0.5 and -0.5, the lower joystick number wins.
    for (const Case& c : {Case{-0.8f, 0.5f, -0.8f}, Case{0.5f, -0.5f, 0.5f}, Case{0.0f, -0.3f, -0.3f}})
    {
        m_Input->SetJoystickAxis(1, 0, c.first);
        m_Input->SetJoystickAxis(4, 0, c.second);
        // Slot 0 is filled by this call, not by SetJoystickAxis, so reading it earlier would give
        // the previous frame's merge.
        m_Input->UpdateFrameInput();
        EXPECT_EQ(m_Input->GetJoystickAxis(0, 0), c.merged) << c.first << " " << c.second;
        EXPECT_EQ(m_Input->GetJoystickAxis(0, 1), 0.0f);
    }

    // A joystick that went quiet no longer counts: slot 0 is rebuilt each frame.
    m_Input->SetJoystickAxis(1, 0, 0.0f);
    m_Input->SetJoystickAxis(4, 0, 0.0f);
    m_Input->UpdateFrameInput();
    EXPECT_EQ(m_Input->GetJoystickAxis(0, 0), 0.0f);

    InputAxis& second = AddAxis("Second stick", kAxisJoystick);
    // A joystick number other than 0 reads that joystick directly. Axis 19 is the last one, and
    // with no dead zone and sensitivity 1 the reading comes through unchanged.
    second.joyNum = 4;
    second.axis = 19;
    second.sensitivity = 1.0f;
    second.dead = 0.0f;
    m_Input->SetJoystickAxis(4, 19, -0.25f);
    EXPECT_EQ(Frame("Second stick"), -0.25f);
}

TEST_F(InputAxes, JoystickIndicesOutsideTheirRangeAreIgnored)
{
    // Joystick slots run from 0 to 11 and axes from 0 to 19, so these values lie just outside at
    // both ends. An ignored write must not land in a neighbouring slot, which the loop over all
    // values below checks.
    for (int joystick : {-1, 12})
        m_Input->SetJoystickAxis(joystick, 0, 1.0f);
    for (int axis : {-1, 20})
        m_Input->SetJoystickAxis(1, axis, 1.0f);
    for (const std::vector<float>& values : m_Input->m_JoystickAxes)
        EXPECT_EQ(values, std::vector<float>(20, 0.0f));
    EXPECT_EQ(m_Input->GetJoystickAxis(12, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(0, 20), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(-1, -1), 0.0f);

    // An axis from data with a joystick number out of range reads 0.
    InputAxis& axis = AddAxis("Broken", kAxisJoystick);
    axis.joyNum = 40;
    axis.axis = -3;
    EXPECT_EQ(Frame("Broken"), 0.0f);
}

TEST_F(InputAxes, MouseAxesScaleTheMovementOfTheFrame)
{
    // Mouse axes multiply the movement by sensitivity 0.1, with no frame time and no limit of 1:
    // 20 gives 2, -30 gives -3, and the wheel's 5 gives 0.5.
    m_Input->m_MouseDelta = Vector3f(20.0f, -30.0f, 5.0f);
    m_Input->UpdateFrameInput();
    EXPECT_NEAR(m_Input->GetAxis("Mouse X"), 2.0f, 1e-5f);
    EXPECT_NEAR(m_Input->GetAxis("Mouse Y"), -3.0f, 1e-5f);
    EXPECT_NEAR(m_Input->GetAxis("Mouse ScrollWheel"), 0.5f, 1e-5f);
    EXPECT_NEAR(m_Input->GetAxisRaw("Mouse X"), 2.0f, 1e-5f) << "a mouse axis's raw reading is its value";
    m_Input->EndFrame();
    // EndFrame has cleared the movement, so the next update brings the axis back to 0 at once.
    EXPECT_EQ(Frame("Mouse X"), 0.0f);
}

TEST_F(InputAxes, AxisOfSeveralDefinitionsAnswersWithTheLargestMagnitude)
{
    // "Horizontal" is defined once for keys and once for joysticks. After one frame the key axis
    // is at -0.05 and the joystick axis at 1, but their raw readings are -1 and 1, so a tie has to
    // be decided by their order in the list.
    Key("a", true);
    m_Input->SetJoystickAxis(1, 0, 1.0f);
    m_Input->UpdateFrameInput();
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 1.0f) << "the joystick axis wins";
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), -1.0f) << "equal magnitudes: the earlier axis";
    EXPECT_EQ(m_Input->GetAxis("Nothing"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Nothing"), 0.0f);
}

TEST_F(InputAxes, ButtonsMatchAxisButtonsByName)
{
    InputAxis& stick = AddAxis("Boost", kAxisJoystick);
    stick.positiveButton = KeyNameToKeyCode("joystick 2 button 5");
    Key("joystick 2 button 5", true);
    EXPECT_TRUE(m_Input->GetButton("Boost")) << "any axis type";
    EXPECT_FALSE(m_Input->GetButtonDown("Boost")) << "key axes only";

    // This button belongs to the second definition of "Fire1", so the search must not stop at the
    // first axis with that name. Button queries read the key state directly and need no
    // UpdateFrameInput.
    Key("joystick button 0", true);
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    EXPECT_TRUE(m_Input->GetButtonDown("Fire1"));
    EXPECT_FALSE(m_Input->GetButtonUp("Fire1"));
    EXPECT_FALSE(m_Input->GetButton("Fire2"));
    EXPECT_FALSE(m_Input->GetButton("Unknown"));
    // Ending the frame forgets the press itself but not that the button is held.
    m_Input->EndFrame();
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    EXPECT_FALSE(m_Input->GetButtonDown("Fire1"));
    Key("joystick button 0", false);
    EXPECT_FALSE(m_Input->GetButton("Fire1"));
    EXPECT_TRUE(m_Input->GetButtonUp("Fire1"));
}

TEST_F(InputAxes, KeyPressedAndReleasedWithinAFrameReadsHeldDownAndUp)
{
    const int space = KeyNameToKeyCode("space");
    m_Input->SetKeyState(space, true);
    // The release comes before any frame has seen the press. The key therefore counts as held
    // until EndFrame, or a quick tap would never reach the axes or GetKey.
    m_Input->SetKeyState(space, false);
    EXPECT_TRUE(m_Input->GetKey(space));
    EXPECT_TRUE(m_Input->GetKeyDown(space));
    EXPECT_TRUE(m_Input->GetKeyUp(space));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_TRUE(m_Input->GetAnyKeyDown());
    // The tap still drives its axis to 1. The EndFrame inside this call then drops the held, down
    // and up states together.
    EXPECT_EQ(Frame("Jump"), 1.0f);

    EXPECT_FALSE(m_Input->GetKey(space));
    EXPECT_FALSE(m_Input->GetKeyDown(space));
    EXPECT_FALSE(m_Input->GetKeyUp(space));
    EXPECT_FALSE(m_Input->GetAnyKey());

    // A key already held does not go down again.
    m_Input->SetKeyState(space, true);
    // Drops the first press from the down state, so the repeated SetKeyState would be the sole
    // cause of a new one.
    m_Input->EndFrame();
    m_Input->SetKeyState(space, true);
    EXPECT_FALSE(m_Input->GetKeyDown(space));
    EXPECT_TRUE(m_Input->GetAnyKey());
    EXPECT_FALSE(m_Input->GetAnyKeyDown());
}

TEST_F(InputAxes, KeyCodesOutsideTheTableChangeAndReadNothing)
{
    LogCapture capture;
    // Codes run up to 569. One past the end and a negative code each log a message and leave the
    // state alone.
    m_Input->SetKeyState(570, true);
    m_Input->SetKeyState(-1, true);
    EXPECT_EQ(capture.Count("Key code"), 2);
    // Code 0 is "no key": pressing it must not press every unbound axis button.
    m_Input->SetKeyState(0, true);
    EXPECT_TRUE(m_Input->m_KeysHeld.none());
    // "Mouse X" has no buttons bound, so its button codes are 0 and would match if code 0 could be
    // held.
    EXPECT_FALSE(m_Input->GetButton("Mouse X"));
    for (int code : {-1, 0, 570, 100000})
    {
        EXPECT_FALSE(m_Input->GetKey(code)) << code;
        EXPECT_FALSE(m_Input->GetKeyDown(code)) << code;
        EXPECT_FALSE(m_Input->GetKeyUp(code)) << code;
    }
}

TEST_F(InputAxes, MouseButtonsAreKeysFrom323)
{
    m_Input->SetKeyState(kFirstMouseButtonKeyCode + 6, true);
    EXPECT_TRUE(m_Input->GetMouseButton(6));
    EXPECT_TRUE(m_Input->GetMouseButtonDown(6));
    EXPECT_TRUE(m_Input->GetKey(KeyNameToKeyCode("mouse 6")));
    // Button 7 would be "joystick button 0": numbers outside 0..6 are no mouse button.
    m_Input->SetKeyState(KeyNameToKeyCode("joystick button 0"), true);
    // Pressed and released in the same frame, this key is held, down and up at once. Any of the
    // three queries that added 7 to 323 without a range check would find it at code 330 and answer
    // true.
    m_Input->SetKeyState(KeyNameToKeyCode("joystick button 0"), false);
    for (int button : {7, -1, 1000})
    {
        EXPECT_FALSE(m_Input->GetMouseButton(button)) << button;
        EXPECT_FALSE(m_Input->GetMouseButtonDown(button)) << button;
        EXPECT_FALSE(m_Input->GetMouseButtonUp(button)) << button;
    }
}

TEST_F(InputAxes, EndFrameAndClearAllInputDropWhatTheyOwn)
{
    Key("right", true);
    m_Input->SetJoystickAxis(3, 2, 0.7f);
    m_Input->m_MouseDelta = Vector3f(1.0f, 2.0f, 3.0f);
    m_Input->m_MousePosition = Vector2f(100.0f, 200.0f);
    m_Input->m_InputString = "hi";
    m_Input->m_CompositionString = "kana";
    m_Input->UpdateFrameInput();

    // EndFrame drops what belongs to a single frame: presses, mouse movement and typed text. Held
    // keys and smoothed axis values carry over.
    m_Input->EndFrame();
    EXPECT_FALSE(m_Input->GetKeyDown(KeyNameToKeyCode("right")));
    EXPECT_TRUE(m_Input->GetKey(KeyNameToKeyCode("right")));
    EXPECT_EQ(m_Input->m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Input->m_InputString, "");
    EXPECT_NE(m_Input->GetAxis("Horizontal"), 0.0f);

    m_Input->m_MouseDelta = Vector3f(1.0f, 2.0f, 3.0f);
    // Clearing goes further and takes held keys, joystick readings and axis values, effective at
    // once without another update. The mouse position and the composition string stay.
    m_Input->ClearAllInput();
    EXPECT_TRUE(m_Input->m_KeysHeld.none());
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(3, 2), 0.0f);
    EXPECT_EQ(m_Input->m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Input->m_MousePosition, Vector2f(100.0f, 200.0f));
    EXPECT_EQ(m_Input->m_CompositionString, "kana");

    Key("left", true);
    // CheckConsistency also clears the input, so a key pressed before it is no longer held.
    m_Input->CheckConsistency();
    EXPECT_FALSE(m_Input->GetAnyKey());
}

TEST_F(InputAxes, PlayerLoopStepsReachTheSlottedManager)
{
    // The steps take no manager argument and find it through its slot, which is why this test
    // drives them through the hooks rather than through m_Input.
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    ASSERT_NE(hooks.updateFrameInput, nullptr);
    ASSERT_NE(hooks.endInputFrame, nullptr);
    ASSERT_NE(hooks.clearAllInput, nullptr);
    ASSERT_NE(hooks.hasInputFocus, nullptr);

    Key("space", true);
    hooks.updateFrameInput();
    EXPECT_EQ(m_Input->GetAxis("Jump"), 1.0f);
    hooks.endInputFrame();
    EXPECT_FALSE(m_Input->GetAnyKeyDown());
    hooks.clearAllInput();
    EXPECT_FALSE(m_Input->GetAnyKey());

    EXPECT_FALSE(hooks.hasInputFocus());
    m_Input->m_TextFieldInput = true;
    EXPECT_TRUE(hooks.hasInputFocus());

    // Without a manager the steps do nothing.
    SetManagerInSlot(kInputManagerSlot, nullptr);
    hooks.updateFrameInput();
    hooks.endInputFrame();
    EXPECT_FALSE(hooks.hasInputFocus());
}

TEST_F(InputAxes, EatKeyPressFollowsTheFlagOrAnActiveGUIKeyboardControl)
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    EXPECT_TRUE(m_Input->GetEatKeyPressOnTextFieldFocus());
    m_Input->SetEatKeyPressOnTextFieldFocus(false);
    EXPECT_FALSE(m_Input->GetEatKeyPressOnTextFieldFocus());
    // With the flag off, the hook alone makes the getter answer true.
    hooks.isKeyboardControlActive = [] { return true; };
    EXPECT_TRUE(m_Input->GetEatKeyPressOnTextFieldFocus());
    // The hook table is shared, so leaving the lambda in place would make the getter answer true
    // in later tests as well.
    hooks.isKeyboardControlActive = nullptr;
}

} // namespace
