/*
 * Wraps an mpg123 handle that pulls its bytes from a DataSource through two callbacks and hands
 * out interleaved float frames. Open must succeed before anything else is called, which
 * MakeMpegDecoder sees to. The handle holds a plain pointer to the source, so it has to be closed
 * before the source is destroyed or given away.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <mutex>

// MP2 and MP3 through libmpg123, gapless (the encoder's delay and padding
// are cut, as mpg123 itself plays them), decoded to 32-bit floats.

namespace AudioKit
{
namespace
{
mpg123_ssize_t MpegRead(void* data, void* buffer, size_t bytes)
{
    Result result = kResultOK;
    const size_t got = static_cast<DataSource*>(data)->Read(buffer, bytes, result);
    // Bytes that came before an error are still delivered; -1 is returned only when a read fails
    // with nothing to show.
    return result == kResultOK || got > 0 ? static_cast<mpg123_ssize_t>(got) : -1;
}

// Works like lseek, returning the new absolute position or -1. Seeking from the end needs a known
// size: with 1000 bytes, -128 from the end lands on 872.
off_t MpegSeek(void* data, off_t offset, int whence)
{
    DataSource& source = *static_cast<DataSource*>(data);
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += static_cast<int64_t>(source.Tell());
    else if (whence == SEEK_END)
    {
        if (source.Size() == 0)
            return -1;
        target += static_cast<int64_t>(source.Size());
    }
    if (target < 0 || source.Seek(static_cast<uint64_t>(target)) != kResultOK)
        return -1;
    return static_cast<off_t>(target);
}

class MpegDecoder : public Decoder
{
public:
    explicit MpegDecoder(std::unique_ptr<DataSource> source) : m_Source(std::move(source)) {}
    // This body runs before m_Source is destroyed, so the handle closes while its source still
    // exists. The handle is null after ReleaseSource.
    ~MpegDecoder() override
    {
        if (m_Handle != nullptr)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }

    Result Open(bool search)
    {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        int error = MPG123_OK;
        m_Handle = mpg123_new(nullptr, &error);
        if (m_Handle == nullptr)
            return kResultMemory;
        mpg123_param(m_Handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        // Clears the accepted formats, then allows only 32-bit float at each rate. Read counts on
        // this when it turns bytes into frames.
        mpg123_format_none(m_Handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        // Only a source of known size is offered as seekable.
        if (mpg123_replace_reader_handle(m_Handle, &MpegRead, m_Source->Size() != 0 ? &MpegSeek : nullptr,
                                         nullptr) != MPG123_OK ||
            mpg123_open_handle(m_Handle, m_Source.get()) != MPG123_OK)
            return kResultUnsupportedFormat;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1)
            return kResultUnsupportedFormat;
        m_Channels = channels;
        m_Frequency = static_cast<int>(rate);
        // The scan goes through the whole file to get an exact length, which costs time on long
        // files. Without it the length may be an estimate.
        if (search && m_Source->Size() != 0)
            mpg123_scan(m_Handle);
        const off_t length = mpg123_length(m_Handle);
        m_Length = length > 0 ? static_cast<uint64_t>(length) : 0;
        m_NativeFormat = kFormatPCM16;
        return kResultOK;
    }

    size_t Read(float* out, size_t frames, Result& result) override
    {
        result = kResultOK;
        size_t done = 0;
        while (done < frames && !m_Ended)
        {
            size_t got = 0;
            const int status = mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out + done * m_Channels),
                                           (frames - done) * m_Channels * sizeof(float), &got);
            // Counted before the status is looked at, since the last frames can arrive together
            // with MPG123_DONE. In stereo a frame is 8 bytes, so 4608 bytes are 576 frames.
            done += got / (m_Channels * sizeof(float));
            if (status == MPG123_DONE)
                m_Ended = true;
            else if (status == MPG123_NEW_FORMAT)
                continue;
            else if (status == MPG123_NEED_MORE)
            {
                // A download that has not brought more yet: what there is now.
                break;
            }
            else if (status != MPG123_OK)
            {
                result = 18;
                break;
            }
        }
        return done;
    }

    Result SeekFrame(uint64_t frame) override
    {
        // Without this, Read would return nothing after a seek back from the end.
        m_Ended = false;
        return mpg123_seek(m_Handle, static_cast<off_t>(frame), SEEK_SET) >= 0 ? kResultOK : kResultCannotSeek;
    }

    std::unique_ptr<DataSource> ReleaseSource() override
    {
        if (m_Handle != nullptr)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
        // Nulled so the destructor does not close it twice. The decoder has no source from here on
        // and must not be read or sought again.
        m_Handle = nullptr;
        m_Source->Seek(0);
        return std::move(m_Source);
    }

private:
    std::unique_ptr<DataSource> m_Source;
    mpg123_handle* m_Handle = nullptr;
    bool m_Ended = false;
};
} // namespace

std::unique_ptr<Decoder> MakeMpegDecoder(std::unique_ptr<DataSource> source, bool search, Result& result)
{
    auto decoder = std::make_unique<MpegDecoder>(std::move(source));
    result = decoder->Open(search);
    // The source was already moved into the decoder, so on failure it is destroyed with it and the
    // caller does not get it back.
    if (result != kResultOK)
        return nullptr;
    return decoder;
}
} // namespace AudioKit
