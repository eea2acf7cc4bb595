#pragma once
// One step of the whole engine: time, loading, input, fixed steps, scripts,
// animation, particles, audio, rendering and presentation, in a fixed order.
// The shell calls it once per display refresh. Main thread only.

/// False when the step was skipped because the graphics device is lost;
/// true otherwise, also for a refused recursive call.
bool PlayerLoop();

/// Renders the frame's cameras and GUI; presents at once only when present is true.
void RenderFrame(bool present);
/// Presents the rendered frame and zeroes the phase-time accumulators.
void PresentFrameAndResetStats();
/// With a frame in progress presents; otherwise presents only when nothing
/// was presented since the last applied resolution change.
void PresentAfterRendering(bool frameInProgress);

/// The state the loop keeps between steps.
struct PlayerLoopState
{
    bool running = false;
    /// A frame was rendered and not yet presented.
    bool framePendingPresent = false;
    /// A frame was presented since the last applied resolution change.
    bool presentedSinceResize = false;
    /// Completed loop steps.
    unsigned int frameCount = 0;
};

const PlayerLoopState& GetPlayerLoopState();
