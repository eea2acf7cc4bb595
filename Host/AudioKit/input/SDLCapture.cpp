/*
 * Opens an SDL capture device and passes its samples between two threads through a ring buffer.
 * SDL's thread enters at Callback and appends in Put; the reader removes the oldest samples with
 * Take. Both sides work under m_Lock, and m_Room tells a waiting Put that space was freed or that
 * the capture is closing.
 */
#include "Host/AudioKit/input/SDLCapture.h"

#include "Host/SDL/SDLLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace AudioKit
{
namespace
{
/// How long SDL's thread waits for room before it drops what it holds.
constexpr auto kRoomWait = std::chrono::milliseconds(200);

const SDLFunctions* StartSDLAudio(std::string& error)
{
    const SDLFunctions* sdl = GetSDL(error);
    if (sdl == nullptr)
        return nullptr;
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = sdl->getError();
        return nullptr;
    }
    return sdl;
}
} // namespace

bool SDLMicrophoneChosen()
{
    const char* value = std::getenv("VELTO_MICROPHONE");
    return value != nullptr && std::strcmp(value, "sdl") == 0;
}

std::vector<std::string> ListSDLCaptureDevices()
{
    std::vector<std::string> names;
    std::string error;
    const SDLFunctions* sdl = StartSDLAudio(error);
    if (sdl == nullptr)
        return names;
    const int count = sdl->getNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
    {
        const char* name = sdl->getAudioDeviceName(i, 1);
        // A device without a name still gets an entry, so positions in the list match SDL's device
        // indices.
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}

// The floor of 1024 keeps the ring from being empty, since Put and Take divide by its size.
SDLCapture::SDLCapture(const SDLFunctions& sdl, int frequency)
    : m_SDL(sdl), m_Ring(static_cast<size_t>(std::max(frequency, 1024)))
{
}

std::unique_ptr<SDLCapture> SDLCapture::Open(const std::string& device, int frequency, std::string& error)
{
    const SDLFunctions* sdl = StartSDLAudio(error);
    if (sdl == nullptr)
        return nullptr;
    std::unique_ptr<SDLCapture> capture(new SDLCapture(*sdl, frequency));
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SDLCapture::Callback;
    // SDL keeps this raw pointer. The object is on the heap, so its address holds when the
    // unique_ptr is handed to the caller.
    want.userdata = capture.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to exactly what the record sound holds.
    capture->m_Device = sdl->openAudioDevice(device.c_str(), 1, &want, &have, 0);
    if (capture->m_Device == 0)
    {
        error = sdl->getError();
        return nullptr;
    }
    // SDL opens devices paused; callbacks start here, once m_Device is set.
    sdl->pauseAudioDevice(capture->m_Device, 0);
    return capture;
}

SDLCapture::~SDLCapture()
{
    // Open failed, so there is no device to close.
    if (m_Device == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Set under the lock so that Put cannot miss it between testing its condition and going to
        // sleep.
        m_Closing = true;
    }
    m_Room.notify_all();
    // Joins SDL's thread, which no longer waits for room.
    m_SDL.closeAudioDevice(m_Device);
}

void SDLCapture::Callback(void* self, uint8_t* stream, int bytes)
{
    static_cast<SDLCapture*>(self)->Put(reinterpret_cast<const int16_t*>(stream), static_cast<size_t>(bytes) / 2);
}

void SDLCapture::Put(const int16_t* from, size_t count)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (count > 0)
    {
        // Each pass may wait the full kRoomWait. On a timeout the samples not yet copied are
        // dropped, while runs already copied stay in the ring.
        if (!m_Room.wait_for(lock, kRoomWait, [this] { return m_Closing || m_Count < m_Ring.size(); }) || m_Closing)
            return;
        const size_t tail = (m_Head + m_Count) % m_Ring.size();
        // Limited by the samples left, the free room and the distance to the ring's end. With size
        // 44100, head 44000 and 50 held, tail is 44050: at most 50 samples go there and the rest
        // wrap to index 0.
        const size_t run = std::min({count, m_Ring.size() - m_Count, m_Ring.size() - tail});
        std::memcpy(m_Ring.data() + tail, from, run * 2);
        m_Count += run;
        from += run;
        count -= run;
    }
}

size_t SDLCapture::Take(int16_t* to, size_t most)
{
    size_t taken = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // An empty ring ends the loop at once, so Take returns fewer than `most`, or 0, rather
        // than waiting for samples.
        while (taken < most && m_Count > 0)
        {
            const size_t run = std::min({most - taken, m_Count, m_Ring.size() - m_Head});
            std::memcpy(to + taken, m_Ring.data() + m_Head, run * 2);
            m_Head = (m_Head + run) % m_Ring.size();
            m_Count -= run;
            taken += run;
        }
    }
    m_Room.notify_all();
    return taken;
}
} // namespace AudioKit
