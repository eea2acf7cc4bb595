#pragma once
// The screen as the shell and scripts see it on this platform: the size the
// shell last reported for the main surface, what scripts read as the screen
// size, and the resolution and orientation scripts asked for. The shell
// decides size and orientation; it reports every new surface here and reads
// the requests back when it rebuilds the surface and turns the view. One
// record for the process, main thread only.

#include <cstdint>

struct ScreenState
{
    /// Pixels of the main GL surface as last reported.
    uint32_t surfaceWidth = 0;
    uint32_t surfaceHeight = 0;
    /// What scripts see as the screen size.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    /// The rendering resolution scripts asked for; 0 or below: none, the
    /// surface size is used.
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    /// 1 to 4; 0 until the shell's first surface report.
    int32_t screenOrientation = 0;
    /// 1 to 5, 0 before any request.
    int32_t requestedOrientation = 0;
};

ScreenState& GetScreenState();
/// Back to the state of a fresh process (tests only).
void ResetScreenStateForTests();

/// Swaps the requested sizes when both are set and their shape contradicts
/// the orientation (portrait and wider than high, landscape and higher than wide).
void MatchRequestedSizeToOrientation(ScreenState& state, int orientation);

/// The shell's report after every change of the main surface: the surface
/// size, the current orientation (corrected by the surface's shape), the
/// request turned to match it, and the screen size scripts see.
void OnUpdateSurfaceSize(uint32_t width, uint32_t height, int orientation);
/// The size the main surface now renders at becomes the screen size.
void SetRenderingResolution(int width, int height);
/// The rendering size the engine wants: the request where it is set, the
/// surface size otherwise (so that dropping a request is a change the shell sees).
void GetWantedRenderingSize(uint32_t& width, uint32_t& height);
void GetSurfaceSize(uint32_t& width, uint32_t& height);
int GetRequestedScreenOrientation();
