#pragma once
// The capture tests' running player: loop steps 1/60 s apart on a scripted
// clock, each delivering the capture sessions' due frames before the loop.

constexpr double kCaptureStepSeconds = 1.0 / 60.0;

void StepCaptureLoop(int steps);
