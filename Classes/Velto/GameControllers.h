#pragma once
// The hardware game controllers, polled once per frame into the
// InputManager's joysticks: controller j (from 1, in the platform's order)
// drives joystick j's axes and the keys "joystick j button n", and every
// controller the shared keys "joystick button n", which are held while any
// controller holds the button. Main thread only.

namespace HostGameController
{
class Controller;
}

/// Looks the platform's controller framework up; once (program start).
void LoadControllerFramework();
/// The connected controllers; 0 without the framework.
int CountControllers();
/// The name of controller `index` (from 0), "[extended|basic,wired|wireless]
/// joystick N by VENDOR", or "unknown" when there is none; cut to `size` bytes.
void DescribeController(int index, char* buffer, int size);
/// Axes and buttons of every controller into the InputManager.
void PollGameControllers();
/// The pause handler installed on each controller: one press of its pause
/// button, shown as button 0 on a later poll. Presses of controllers 1..4 count.
void OnControllerPause(HostGameController::Controller& controller);
/// Forgets the framework and every press and held key (tests only).
void ResetGameControllersForTests();
