/*
 * Hands frames from the caller to a worker thread through a bounded queue under one mutex. Open
 * creates the encoder and the constructor starts Work, which takes frames oldest first and encodes
 * them with the lock released. Finish drains the queue, ends the worker and then closes the file
 * on the caller's thread; it is called once, after the last AddFrame.
 */
#include "Host/Reelcast/RecordingWriter.h"

namespace HostReelcast
{
std::unique_ptr<RecordingWriter> RecordingWriter::Open(const VideoEncoderSettings& settings, std::string& error)
{
    const VideoEncoderTable* table = GetVideoEncoder(error);
    if (table == nullptr)
        return nullptr;
    std::unique_ptr<VideoEncoder> encoder(table->open(settings, error));
    if (!encoder)
        return nullptr;
    return std::unique_ptr<RecordingWriter>(new RecordingWriter(std::move(encoder)));
}

RecordingWriter::RecordingWriter(std::unique_ptr<VideoEncoder> encoder) : m_Encoder(std::move(encoder))
{
    m_Worker = std::thread([this] { Work(); });
}

RecordingWriter::~RecordingWriter()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = true;
        // Dropping the waiting frames lets the worker leave after the one in hand.
        m_Frames.clear();
    }
    m_Wake.notify_all();
    if (m_Worker.joinable())
        m_Worker.join();
}

void RecordingWriter::AddFrame(Frame rgba)
{
    // Changed outside the lock, so AddFrame and FramesQueued belong on one thread.
    ++m_Queued;
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Room.wait(hold, [this] { return m_Frames.size() < kMaxQueuedFrames; });
        m_Frames.push_back(std::move(rgba));
    }
    m_Wake.notify_one();
}

bool RecordingWriter::Finish(const VideoTags& tags, std::string& error)
{
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        // An empty queue is not enough: the last frame may have been popped but still be encoding.
        m_Drained.wait(hold, [this] { return m_Frames.empty() && !m_Busy; });
        m_Stopping = true;
    }
    m_Wake.notify_all();
    // After the join nothing else touches m_Error or the encoder, so both are used without the
    // lock.
    m_Worker.join();
    if (!m_Error.empty())
    {
        error = m_Error;
        return false;
    }
    return m_Encoder->Finish(tags, error);
}

void RecordingWriter::Work()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;)
    {
        m_Wake.wait(hold, [this] { return m_Stopping || !m_Frames.empty(); });
        if (m_Frames.empty())
            return;
        Frame frame = std::move(m_Frames.front());
        m_Frames.pop_front();
        m_Room.notify_one();
        // Set under the same lock as the pop, so Finish cannot see an empty queue and an idle
        // worker in between.
        m_Busy = true;
        // After the first failure the rest are dropped; Finish reports it.
        const bool skip = !m_Error.empty();
        hold.unlock();
        std::string error;
        const bool failed = !skip && !m_Encoder->AddFrame(frame->data(), error);
        hold.lock();
        if (failed && m_Error.empty())
            m_Error = error;
        m_Busy = false;
        if (m_Frames.empty())
            m_Drained.notify_all();
    }
}
} // namespace HostReelcast
