/*
 * Connects script-visible time calls to the time manager through two small templates, one for
 * reads and one for writes. Each binding supplies a lambda that picks the manager method, while
 * the template looks up the manager and deals with its absence. The registration function at the
 * end pairs each binding with the name scripts call it by.
 */
#include "Runtime/player/managers/TimeBindings.h"

#include "Runtime/player/managers/TimeManager.h"


namespace
{
// The manager is looked up on every call, so no pointer outlives a manager that is destroyed and
// remade. The cast narrows double clocks to float: around 100000 seconds neighbouring floats lie
// about 0.008 apart, so small steps in a long session get rounded.
template <class Result, class Read>
Result ReadTime(Read read)
{
    const TimeManager* time = GetTimeManagerPtr();
    return time ? static_cast<Result>(read(*time)) : Result();
}

// A value written while there is no manager is dropped, not kept for a later one.
template <class Write>
void WriteTime(Write write)
{
    if (TimeManager* time = GetTimeManagerPtr())
        write(*time);
}
} // namespace

// Reads the active clock, so during a granted fixed step this is the fixed clock's time, not the
// frame's.
float Time_get_time()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetCurTime(); });
}

float Time_get_timeSinceLevelLoad()
{
    // Added in double before the conversion, so late in a long session the
    // offset does not lose the frame's precision.
    return ReadTime<float>([](const TimeManager& time) { return time.GetTimeSinceLevelLoad(); });
}

// Inside a granted fixed step this equals the fixed timestep, so the same script code works in
// both kinds of step.
float Time_get_deltaTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetDeltaTime(); });
}

float Time_get_fixedTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetFixedTime(); });
}

float Time_get_unscaledTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetUnscaledTime(); });
}

float Time_get_unscaledDeltaTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetUnscaledDeltaTime(); });
}

float Time_get_fixedDeltaTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetFixedTimestep(); });
}

// The manager clamps the value to 0.0001 to 10, and NaN ends at 0.0001. A step above the maximum
// raises the maximum too: 0.5 against a maximum of 1/3 makes both 0.5.
void Time_set_fixedDeltaTime(float value)
{
    WriteTime([value](TimeManager& time) { time.SetFixedTimestep(value); });
}

float Time_get_maximumDeltaTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetMaximumTimestep(); });
}

// A value below the fixed step, or NaN, becomes the fixed step: 0.01 with a step of 0.02 stores
// 0.02.
void Time_set_maximumDeltaTime(float value)
{
    WriteTime([value](TimeManager& time) { time.SetMaximumTimestep(value); });
}

float Time_get_smoothDeltaTime()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetSmoothDeltaTime(); });
}

float Time_get_timeScale()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetTimeScale(); });
}

// Out-of-range values are refused rather than clamped: 150 reports an error and leaves the old
// scale.
void Time_set_timeScale(float value)
{
    WriteTime([value](TimeManager& time) { time.SetTimeScale(value); });
}

int Time_get_frameCount()
{
    return ReadTime<int>([](const TimeManager& time) { return time.GetFrameCount(); });
}

int Time_get_renderedFrameCount()
{
    return ReadTime<int>([](const TimeManager& time) { return time.GetRenderedFrameCount(); });
}

// Reads the platform clock at the call, so two reads within one frame can differ.
float Time_get_realtimeSinceStartup()
{
    return ReadTime<float>([](const TimeManager& time) { return time.GetSecondsSinceStartup(); });
}

int Time_get_captureFramerate()
{
    return ReadTime<int>([](const TimeManager& time) { return time.GetCaptureFramerate(); });
}

// With 25, each frame adds 0.04 unscaled seconds, or 0.02 of game time at scale 0.5. Zero or less
// returns to following real time.
void Time_set_captureFramerate(int value)
{
    WriteTime([value](TimeManager& time) { time.SetCaptureFramerate(value); });
}

void RegisterTimeInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Time::get_time", ToInternalCallFunction(&Time_get_time));
    registrar("VeltoEngine.Time::get_timeSinceLevelLoad", ToInternalCallFunction(&Time_get_timeSinceLevelLoad));
    registrar("VeltoEngine.Time::get_deltaTime", ToInternalCallFunction(&Time_get_deltaTime));
    registrar("VeltoEngine.Time::get_fixedTime", ToInternalCallFunction(&Time_get_fixedTime));
    registrar("VeltoEngine.Time::get_unscaledTime", ToInternalCallFunction(&Time_get_unscaledTime));
    registrar("VeltoEngine.Time::get_unscaledDeltaTime", ToInternalCallFunction(&Time_get_unscaledDeltaTime));
    registrar("VeltoEngine.Time::get_fixedDeltaTime", ToInternalCallFunction(&Time_get_fixedDeltaTime));
    registrar("VeltoEngine.Time::set_fixedDeltaTime", ToInternalCallFunction(&Time_set_fixedDeltaTime));
    registrar("VeltoEngine.Time::get_maximumDeltaTime", ToInternalCallFunction(&Time_get_maximumDeltaTime));
    registrar("VeltoEngine.Time::set_maximumDeltaTime", ToInternalCallFunction(&Time_set_maximumDeltaTime));
    registrar("VeltoEngine.Time::get_smoothDeltaTime", ToInternalCallFunction(&Time_get_smoothDeltaTime));
    registrar("VeltoEngine.Time::get_timeScale", ToInternalCallFunction(&Time_get_timeScale));
    registrar("VeltoEngine.Time::set_timeScale", ToInternalCallFunction(&Time_set_timeScale));
    registrar("VeltoEngine.Time::get_frameCount", ToInternalCallFunction(&Time_get_frameCount));
    registrar("VeltoEngine.Time::get_renderedFrameCount", ToInternalCallFunction(&Time_get_renderedFrameCount));
    registrar("VeltoEngine.Time::get_realtimeSinceStartup", ToInternalCallFunction(&Time_get_realtimeSinceStartup));
    registrar("VeltoEngine.Time::get_captureFramerate", ToInternalCallFunction(&Time_get_captureFramerate));
    registrar("VeltoEngine.Time::set_captureFramerate", ToInternalCallFunction(&Time_set_captureFramerate));
}
