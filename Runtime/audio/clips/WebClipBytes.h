#pragma once
// The bytes of a download that an audio clip plays while it arrives. The
// download object belongs to the main thread, so the main thread copies
// what arrived into this buffer (Pump, every frame); the kit's file
// callbacks read it on the stream thread under the buffer's lock. The clip
// owns it; every kit sound made from it is released before it goes.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <mutex>
#include <vector>

class WWW;

class WebClipBytes
{
public:
    /// Main thread: takes what the download brought since the last call.
    void Pump(WWW& download);
    /// The download's bytes so far (those past what is held are taken), its progress and completion.
    void Take(const UInt8* data, size_t size, float progress, bool complete);
    /// Bytes so far (any thread).
    size_t GetSize() const;
    bool IsComplete() const;

    /// Creation info for a kit sound read through the four file callbacks.
    void FillCreateInfo(AudioKit::CreateSoundInfo& info);

private:
    static AudioKit::Result Open(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
    static AudioKit::Result Close(void* handle, void* userData);
    static AudioKit::Result Read(void* handle, void* buffer, unsigned size, unsigned* read, void* userData);
    static AudioKit::Result Seek(void* handle, unsigned position, void* userData);

    mutable std::mutex m_Lock;
    std::vector<UInt8> m_Bytes;
    float m_Progress = 0.0f;
    bool m_Complete = false;
};
