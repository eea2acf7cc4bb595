#include "Host/AudioKit/core/KitInternal.h"

#include <cstring>

// Streams decode on their own thread, a window ahead of the mixer. The mixer
// asks for the frames its next block reads and waits for them, so a
// headless run hears exactly the same frames however the threads are timed.

namespace AudioKit
{
StreamThread::StreamThread() : m_Thread(&StreamThread::Run, this) {}

StreamThread::~StreamThread()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void StreamThread::Fill(SoundImpl& sound, uint64_t first, uint64_t last, bool loop)
{
    const StreamWindow& w = sound.window;
    if (w.ended || (first >= w.start && last < w.start + w.count))
        return;
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Sound = &sound;
    m_First = first;
    m_Last = last;
    m_Loop = loop;
    m_Wake.notify_all();
    m_Done.wait(lock, [this] { return m_Sound == nullptr; });
}

void StreamThread::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Quit || m_Sound != nullptr; });
        if (m_Quit)
        {
            lock.unlock();
            RunThreadEndCallback();
            return;
        }
        SoundImpl* sound = m_Sound;
        const uint64_t first = m_First, last = m_Last;
        const bool loop = m_Loop;
        lock.unlock();
        FillStreamWindow(*sound, first, last, loop);
        lock.lock();
        m_Sound = nullptr;
        m_Done.notify_all();
    }
}

void FillStreamWindow(SoundImpl& sound, uint64_t first, uint64_t last, bool loop)
{
    StreamWindow& w = sound.window;
    const int channels = sound.channels;
    // Drop what the mixer has read past.
    if (first > w.start)
    {
        const uint64_t drop = first - w.start < w.count ? first - w.start : w.count;
        std::memmove(w.frames.Data(), w.frames.Data() + drop * channels, (w.count - drop) * channels * sizeof(float));
        w.count -= static_cast<size_t>(drop);
        w.start += drop;
        if (w.count == 0)
            w.start = first;
    }
    bool restartedEmpty = false;
    while (!w.ended && w.start + w.count <= last && w.count < w.capacity)
    {
        Result result = kResultOK;
        const size_t room = w.capacity - w.count;
        const size_t got = sound.decoder->Read(w.frames.Data() + w.count * channels, room, result);
        SilenceNonFinite(w.frames.Data() + w.count * channels, got * channels);
        w.count += got;
        if (got > 0)
            restartedEmpty = false;
        if (got < room)
        {
            if (result != kResultOK && got == 0 && result != kResultEndOfFile)
            {
                w.ended = true;
                break;
            }
            if (got > 0)
                continue;
            // The decoder's end: a looping stream starts over on the same timeline.
            if (!loop || restartedEmpty || sound.decoder->SeekFrame(0) != kResultOK)
            {
                w.ended = true;
                break;
            }
            restartedEmpty = true;
            w.loopBase = w.start + w.count;
        }
    }
}
} // namespace AudioKit
