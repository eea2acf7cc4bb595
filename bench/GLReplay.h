#pragma once
// Replays a run's GL work from the GL recorder's stream on a headless EGL
// display: the same contexts, the same calls with the same arguments and
// data, in the order they ran, on one thread. It checks as it goes that the
// driver answers as it did in the run (the names it makes, the locations
// and states it reports, the pixels it reads), which shows the replay did
// the same work.

#include <EGL/egl.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct GLReplayOptions
{
    /// The started display the run's contexts are made on, and its one config.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    /// Stop after the first frame's fence (the end of the first loop step's present).
    bool firstFrameOnly = false;
    /// Count the calls by function.
    bool tally = false;
};

struct GLReplayResult
{
    bool completed = false;
    /// Why the replay stopped early or cannot stand for the run.
    std::string error;
    uint64_t calls = 0;
    /// Fences made: one per presented frame.
    uint64_t frames = 0;
    /// Triangles the replayed draw calls made (lists, strips and fans, instances counted).
    uint64_t triangles = 0;
    /// Process processor time and seconds since the replay began, at the first frame's fence.
    double firstFrameProcessorSeconds = 0.0;
    double firstFrameWallSeconds = 0.0;
    /// The most the replay's own buffers (arguments, room for outputs) held at once.
    size_t ownBufferBytes = 0;
    /// Outputs the run kept (names made, pixels read) that the replay's were compared with.
    uint64_t outputsCompared = 0;
    /// Results and kept outputs that differed from the run's.
    uint64_t differences = 0;
    std::string firstDifference;
    /// What the recorder said it could not record.
    std::string recorderFaults;
    /// Calls by function name, when asked for.
    std::map<std::string, uint64_t> tally;
};

/// Replays the stream at path on the options' display.
GLReplayResult ReplayGLRecording(const std::string& path, const GLReplayOptions& options);

/// The process's processor time so far, in seconds.
double ProcessorSeconds();
