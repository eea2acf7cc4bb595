/*
 * Carries a download from the main thread to the audio kit's stream thread through one growing
 * byte vector. Pump hands the partial data to Take, which appends the new tail under m_Lock; Open,
 * Read and Seek take the same lock before they look at it. FillCreateInfo supplies the callbacks
 * and the pointer by which Open finds the buffer. Each successful Open makes a Handle with its own
 * read position, and Close deletes it.
 */
#include "Runtime/audio/clips/WebClipBytes.h"

#include "Runtime/objects/streaming/WWW.h"

#include <algorithm>
#include <cstring>

namespace
{
struct Handle
{
    WebClipBytes* bytes;
    size_t position;
    // Size reported at Open, possibly an estimate; it stays fixed while the buffer grows.
    size_t size;
};
} // namespace

void WebClipBytes::Pump(WWW& download)
{
    // Completion is sampled before the data. If the download ends in between, the next Pump
    // reports it; sampled afterwards, the buffer could be marked complete with its tail missing.
    const bool done = download.IsDownloadDone();
    const float progress = download.GetProgress();
    download.BeginPartialRead();
    Take(download.GetPartialData(), download.GetPartialSize(), progress, done);
    download.EndPartialRead();
}

void WebClipBytes::Take(const UInt8* data, size_t size, float progress, bool complete)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The data must start at the download's first byte: with 1000 bytes held and a size of 1500,
    // only bytes 1000 to 1499 are appended. Null or shorter data leaves the bytes alone but still
    // updates progress and completion.
    if (data != nullptr && size > m_Bytes.size())
        m_Bytes.insert(m_Bytes.end(), data + m_Bytes.size(), data + size);
    m_Progress = progress;
    m_Complete = complete;
}

size_t WebClipBytes::GetSize() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Bytes.size();
}

bool WebClipBytes::IsComplete() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Complete;
}

void WebClipBytes::FillCreateInfo(AudioKit::CreateSoundInfo& info)
{
    info.decodeBufferSize = 16384;
    info.userData = this;
    info.fileOpen = &WebClipBytes::Open;
    info.fileClose = &WebClipBytes::Close;
    info.fileRead = &WebClipBytes::Read;
    info.fileSeek = &WebClipBytes::Seek;
}

AudioKit::Result WebClipBytes::Open(const char*, int, unsigned* fileSize, void** handle, void** userData)
{
    WebClipBytes* self = userData != nullptr ? static_cast<WebClipBytes*>(*userData) : nullptr;
    if (self == nullptr || fileSize == nullptr || handle == nullptr)
        return AudioKit::kResultInvalidParameter;
    std::lock_guard<std::mutex> lock(self->m_Lock);
    // Nothing yet, or no progress to estimate the whole from: not ready (the
    // estimate would divide by zero).
    if (self->m_Bytes.empty() || (!self->m_Complete && self->m_Progress <= 0.0f))
        return AudioKit::kResultNotReady;
    // 50000 bytes at progress 0.25 give an estimate of 200000; once complete, the size is exact.
    const double estimate = self->m_Complete ? static_cast<double>(self->m_Bytes.size())
                                             : self->m_Bytes.size() / static_cast<double>(self->m_Progress);
    const size_t size = static_cast<size_t>(std::min(estimate, 2147483647.0));
    *fileSize = static_cast<unsigned>(size);
    *handle = new Handle{self, 0, size};
    return AudioKit::kResultOK;
}

AudioKit::Result WebClipBytes::Close(void* handle, void*)
{
    delete static_cast<Handle*>(handle);
    return AudioKit::kResultOK;
}

AudioKit::Result WebClipBytes::Read(void* handle, void* buffer, unsigned size, unsigned* read, void*)
{
    Handle& h = *static_cast<Handle*>(handle);
    // Held through the copy, because an insert in Take may reallocate the vector.
    std::lock_guard<std::mutex> lock(h.bytes->m_Lock);
    const size_t have = h.bytes->m_Bytes.size();
    if (read != nullptr)
        *read = 0;
    if (h.position > have)
        return AudioKit::kResultNotReady;
    const size_t copied = std::min<size_t>(size, have - h.position);
    if (copied > 0)
        std::memcpy(buffer, h.bytes->m_Bytes.data() + h.position, copied);
    h.position += copied;
    if (read != nullptr)
        *read = static_cast<unsigned>(copied);
    return copied < size ? AudioKit::kResultEndOfFile : AudioKit::kResultOK;
}

AudioKit::Result WebClipBytes::Seek(void* handle, unsigned position, void*)
{
    Handle& h = *static_cast<Handle*>(handle);
    std::lock_guard<std::mutex> lock(h.bytes->m_Lock);
    // Seeking to exactly the end of the held bytes is allowed; going past them fails even when the
    // estimated size reaches further.
    if (position > h.bytes->m_Bytes.size() || position > h.size)
        return AudioKit::kResultCannotSeek;
    h.position = position;
    return AudioKit::kResultOK;
}
