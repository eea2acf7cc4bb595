#include "Host/AudioKit/core/KitInternal.h"

#include "Host/SDL/SDLLibrary.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

// SDL2's audio device: its callback pulls whole blocks from the mix into a
// small queue and hands the device what it asks for, as float32 stereo, or
// 16-bit (rint and clip) when the software format asks for it.

namespace AudioKit
{
namespace
{
class SDLOutput : public Output
{
public:
    SDLOutput(SystemImpl& system, const SDLFunctions& sdl) : m_System(system), m_SDL(sdl) {}
    ~SDLOutput() override { Stop(); }

    Result Start() override
    {
        if (!m_Block.Allocate(m_System.BlockSamples(), kMemoryGeneral))
            return kResultMemory;
        const OutputOptions options = GetOutputOptions();
        if (options.captureWavPath != nullptr)
            m_Capture = WavCapture::Acquire(options.captureWavPath, m_System.rate);
        m_Sixteen = m_System.outputFormat != kFormatPCMFloat;
        SDL_AudioSpec want{};
        want.freq = m_System.rate;
        want.format = m_Sixteen ? AUDIO_S16SYS : AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(m_System.blockFrames);
        want.callback = &SDLOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        m_Device = m_SDL.openAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device == 0)
            return kResultOutputInit;
        m_SDL.pauseAudioDevice(m_Device, 0);
        // Output devices plugged in or out: SDL calls watchers as it posts the event.
        m_SDL.addEventWatch(&SDLOutput::WatchEvent, this);
        m_Watching = true;
        return kResultOK;
    }

    bool TakeDeviceChange() override { return m_DeviceChanged.exchange(false); }

    void Stop() override
    {
        if (m_Watching)
            m_SDL.delEventWatch(&SDLOutput::WatchEvent, this);
        m_Watching = false;
        if (m_Device != 0)
        {
            // The thread-end callback must run on SDL's own thread: the next
            // callback runs it and plays silence from then on. A device that
            // no longer calls back (stopped by the driver) is not waited for.
            std::unique_lock<std::mutex> lock(m_EndLock);
            m_EndRequested = true;
            m_EndDone.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_Ended; });
            lock.unlock();
            m_SDL.closeAudioDevice(m_Device);
        }
        m_Device = 0;
        if (m_Capture != nullptr)
            m_Capture->Flush();
        m_Capture = nullptr;
    }

private:
    static int WatchEvent(void* self, SDL_Event* event)
    {
        if ((event->type == SDL_AUDIODEVICEADDED || event->type == SDL_AUDIODEVICEREMOVED) && event->adevice.iscapture == 0)
            static_cast<SDLOutput*>(self)->m_DeviceChanged.store(true);
        return 1;
    }

    static void Callback(void* self, Uint8* stream, int bytes)
    {
        static_cast<SDLOutput*>(self)->Fill(stream, bytes);
    }

    void Fill(Uint8* stream, int bytes)
    {
        const int frameBytes = m_Sixteen ? 4 : 8;
        int frames = bytes / frameBytes;
        while (frames > 0)
        {
            if (m_Held == m_Used && m_EndRequested.load())
            {
                // What was mixed (and captured) has been handed over: the rest is silence.
                std::lock_guard<std::mutex> lock(m_EndLock);
                if (!m_Ended)
                    RunThreadEndCallback();
                m_Ended = true;
                m_EndDone.notify_all();
                std::memset(stream, 0, static_cast<size_t>(frames) * frameBytes);
                return;
            }
            if (m_Held == m_Used)
            {
                MixForOutput(m_System, m_Block.Data(), m_System.blockFrames, m_Capture);
                m_Held = m_System.blockFrames;
                m_Used = 0;
            }
            const unsigned take = std::min<unsigned>(frames, m_Held - m_Used);
            const float* from = m_Block.Data() + m_Used * kBusChannels;
            if (m_Sixteen)
            {
                int16_t* to = reinterpret_cast<int16_t*>(stream);
                for (unsigned i = 0; i < take * kBusChannels; ++i)
                {
                    const float scaled = std::rint(from[i] * 32768.0f);
                    to[i] = static_cast<int16_t>(scaled > 32767.0f ? 32767.0f : scaled < -32768.0f ? -32768.0f : scaled);
                }
            }
            else
                std::memcpy(stream, from, take * frameBytes);
            stream += take * frameBytes;
            m_Used += take;
            frames -= static_cast<int>(take);
        }
    }

    SystemImpl& m_System;
    const SDLFunctions& m_SDL;
    KitArray<float> m_Block;
    WavCapture* m_Capture = nullptr;
    SDL_AudioDeviceID m_Device = 0;
    bool m_Sixteen = false;
    unsigned m_Held = 0;
    unsigned m_Used = 0;
    std::mutex m_EndLock;
    std::condition_variable m_EndDone;
    std::atomic<bool> m_EndRequested{false};
    std::atomic<bool> m_DeviceChanged{false};
    bool m_Watching = false;
    bool m_Ended = false;
};
} // namespace

int CountSDLDrivers()
{
    std::string error;
    const SDLFunctions* sdl = GetSDL(error);
    if (sdl == nullptr || sdl->initSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    const int count = sdl->getNumAudioDevices(0);
    // Drivers such as the disk writer list no devices yet open the default one.
    return count > 0 ? count : 1;
}

std::unique_ptr<Output> MakeSDLOutput(SystemImpl& system, std::string& error)
{
    const SDLFunctions* sdl = GetSDL(error);
    if (sdl == nullptr)
        return nullptr;
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = sdl->getError();
        return nullptr;
    }
    auto output = std::make_unique<SDLOutput>(system, *sdl);
    return output;
}
} // namespace AudioKit
