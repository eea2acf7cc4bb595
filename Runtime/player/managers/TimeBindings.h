#pragma once
// The script API's Time class over the time manager. Scripts see 32-bit
// floats; the manager's double clocks are converted on the way out. Before
// the manager exists the getters give 0 and the setters do nothing.

#include "Runtime/player/managers/InternalCallTable.h"

float Time_get_time();
float Time_get_timeSinceLevelLoad();
float Time_get_deltaTime();
float Time_get_fixedTime();
float Time_get_unscaledTime();
float Time_get_unscaledDeltaTime();
float Time_get_fixedDeltaTime();
void Time_set_fixedDeltaTime(float value);
float Time_get_maximumDeltaTime();
void Time_set_maximumDeltaTime(float value);
float Time_get_smoothDeltaTime();
float Time_get_timeScale();
void Time_set_timeScale(float value);
int Time_get_frameCount();
int Time_get_renderedFrameCount();
float Time_get_realtimeSinceStartup();
int Time_get_captureFramerate();
void Time_set_captureFramerate(int value);

/// Hands the eighteen Time calls to the registrar under their full names, in
/// the order above.
void RegisterTimeInternalCalls(InternalCallRegistrar registrar);
