/*
 * Takes one snapshot of touch and input state per call of the player loop's scene-end hook. The
 * hook is a plain function pointer, so the steps and the displaced hook live in file-level
 * variables that the recorder's constructor and destructor manage. Readers get the shared list
 * itself, which grows while the loop runs.
 */
#include "Classes/tests/InputStepRecorder.h"

#include "Host/UIKit/RunLoop.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/TimeManager.h"

namespace
{
std::vector<InputStep> g_Steps;
void (*g_PreviousSceneEndFrame)() = nullptr;

// Without an InputManager the step keeps its default zeros and false values.
void RecordInput(InputStep& step)
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    step.horizontal = input->GetAxis("Horizontal");
    step.horizontalRaw = input->GetAxisRaw("Horizontal");
    step.vertical = input->GetAxis("Vertical");
    for (int joystick = 0; joystick < 3; ++joystick)
        for (int axis = 0; axis < 2; ++axis)
            step.joystickAxes[joystick][axis] = input->GetJoystickAxis(joystick, axis);
    step.leftHeld = input->GetKey(KeyNameToKeyCode("left"));
    step.rightHeld = input->GetKey(KeyNameToKeyCode("right"));
    step.rightDown = input->GetKeyDown(KeyNameToKeyCode("right"));
    for (int button = 0; button < 3; ++button)
        step.mouseButtons[button] = input->GetMouseButton(button);
    step.mousePosition = input->m_MousePosition;
}

void RecordStep()
{
    InputStep step;
    step.refresh = HostUIKit::RunLoop::Main().GetRefreshCount();
    if (const TimeManager* time = GetTimeManagerPtr())
        step.deltaTime = time->GetDeltaTime();
    step.screenSize = GetTouchScreenSize();
    step.touchCount = TouchTable::GetTouchCount();
    step.activeTouchCount = TouchTable::GetActiveTouchCount();
    for (int index = 0; index < step.touchCount; ++index)
    {
        ScriptTouch touch;
        // A slot that yields no touch is skipped, so touches can hold fewer entries than
        // touchCount.
        if (TouchTable::GetTouch(index, touch))
            step.touches.push_back(touch);
    }
    RecordInput(step);
    g_Steps.push_back(step);

    // Runs after the snapshot is stored, so nothing the earlier hook changes shows up in this
    // step.
    RunHook(g_PreviousSceneEndFrame);
}
} // namespace

// The pointer leads into this step's own vector, so it is good only while the step lives and its
// touches stay unchanged.
const ScriptTouch* InputStep::TouchOfFinger(int fingerId) const
{
    for (const ScriptTouch& touch : touches)
        if (touch.m_FingerId == fingerId)
            return &touch;
    return nullptr;
}

InputStepRecorder::InputStepRecorder()
{
    // Steps outlive the recorder that took them; the next recorder drops them here.
    g_Steps.clear();
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    g_PreviousSceneEndFrame = hooks.sceneEndFrame;
    hooks.sceneEndFrame = &RecordStep;
}

InputStepRecorder::~InputStepRecorder()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    // A hook that replaced RecordStep in the meantime is left in place.
    if (hooks.sceneEndFrame == &RecordStep)
        hooks.sceneEndFrame = g_PreviousSceneEndFrame;
    g_PreviousSceneEndFrame = nullptr;
}

const std::vector<InputStep>& InputStepRecorder::Steps() const
{
    return g_Steps;
}
