#pragma once
// A microphone through SDL2's capture devices, used only when the program
// is run with VELTO_MICROPHONE=sdl: SDL's thread hands 16-bit mono samples
// at the recording's rate into a ring of one second, and the mixer thread
// takes them out block by block into the record sound. When the ring is
// full SDL's thread waits for room (briefly, then drops), so a fast source
// such as SDL's disk reader loses nothing.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDLFunctions;

namespace AudioKit
{
/// True when VELTO_MICROPHONE is "sdl".
bool SDLMicrophoneChosen();
/// SDL's capture devices (SDL's audio started first); empty when SDL cannot be used.
std::vector<std::string> ListSDLCaptureDevices();

class SDLCapture
{
public:
    /// The named device opened and started at the rate; null with the reason.
    static std::unique_ptr<SDLCapture> Open(const std::string& device, int frequency, std::string& error);
    ~SDLCapture();
    SDLCapture(const SDLCapture&) = delete;
    SDLCapture& operator=(const SDLCapture&) = delete;

    /// Up to `most` samples in arrival order; the count taken.
    size_t Take(int16_t* to, size_t most);

private:
    SDLCapture(const SDLFunctions& sdl, int frequency);
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Put(const int16_t* from, size_t count);

    const SDLFunctions& m_SDL;
    uint32_t m_Device = 0;
    std::mutex m_Lock;
    std::condition_variable m_Room;
    std::vector<int16_t> m_Ring;
    size_t m_Head = 0;
    size_t m_Count = 0;
    bool m_Closing = false;
};
} // namespace AudioKit
