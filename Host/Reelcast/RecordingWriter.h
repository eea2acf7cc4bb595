#pragma once
// One recording being written: frames handed in on the main thread are
// encoded on a worker thread of the writer's own, so a recorded frame costs
// the main thread only its read-back and a copy.

#include "Host/Reelcast/VideoEncoderLibrary.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace HostReelcast
{
class RecordingWriter
{
public:
    /// Opens the encoder library (first use) and the file; null with the reason.
    static std::unique_ptr<RecordingWriter> Open(const VideoEncoderSettings& settings, std::string& error);
    /// Without Finish the worker stops and the file is left unfinished.
    ~RecordingWriter();

    /// A frame of width x height RGBA, rows from the bottom; shared, so the
    /// SDK keeps the last one for its stills without a copy.
    using Frame = std::shared_ptr<const std::vector<uint8_t>>;
    /// Frames that may wait for the encoder; a frame beyond them waits for
    /// room, so a slow encoder slows the game rather than filling memory.
    static constexpr size_t kMaxQueuedFrames = 30;
    /// Queues one frame.
    void AddFrame(Frame rgba);
    /// Waits for the queued frames, writes the tags and closes the file.
    /// False with the first error the worker met, or the closing one.
    bool Finish(const VideoTags& tags, std::string& error);
    /// Frames handed in so far.
    int FramesQueued() const { return m_Queued; }

private:
    explicit RecordingWriter(std::unique_ptr<VideoEncoder> encoder);
    void Work();

    std::unique_ptr<VideoEncoder> m_Encoder;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Drained;
    std::condition_variable m_Room;
    std::deque<Frame> m_Frames;
    bool m_Stopping = false;
    bool m_Busy = false;
    std::string m_Error;
    int m_Queued = 0;
    std::thread m_Worker;
};
} // namespace HostReelcast
