/*
 * Decodes Ogg Vorbis by giving libvorbisfile callbacks that read, seek and tell on a DataSource,
 * so the library pulls bytes as it needs them. MakeOggDecoder builds the decoder and runs Open,
 * which must succeed before Read or SeekFrame, as both work on the handle it opens. ReleaseSource
 * ends that use: it closes the handle and gives the source back rewound, ready for a new decoder.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace AudioKit
{
namespace
{
size_t OggRead(void* buffer, size_t size, size_t count, void* data)
{
    Result result = kResultOK;
    const size_t bytes = static_cast<DataSource*>(data)->Read(buffer, size * count, result);
    // Like fread, the count returned is of whole items, not bytes; the division needs the guard
    // for an item size of zero.
    return size == 0 ? 0 : bytes / size;
}

int OggSeek(void* data, ogg_int64_t offset, int whence)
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
    if (target < 0)
        return -1;
    return source.Seek(static_cast<uint64_t>(target)) == kResultOK ? 0 : -1;
}

long OggTell(void* data)
{
    return static_cast<long>(static_cast<DataSource*>(data)->Tell());
}

class OggDecoder : public Decoder
{
public:
    explicit OggDecoder(std::unique_ptr<DataSource> source) : m_Source(std::move(source)) {}
    ~OggDecoder() override
    {
        // The handle keeps a raw pointer to the source, so it is cleared here, before m_Source is
        // destroyed. This also covers an Open that failed after the handle was made.
        if (m_Open)
            ov_clear(&m_File);
    }

    Result Open()
    {
        // A source of size 0 gets no seek callback, which makes vorbisfile treat it as a
        // forward-only stream. The null close callback leaves the source owned by m_Source when
        // the handle is cleared.
        const ov_callbacks callbacks = {&OggRead, m_Source->Size() != 0 ? &OggSeek : nullptr, nullptr,
                                        &OggTell};
        if (ov_open_callbacks(m_Source.get(), &m_File, nullptr, 0, callbacks) != 0)
            return kResultUnsupportedFormat;
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels < 1)
            return kResultUnsupportedFormat;
        m_Channels = info->channels;
        m_Frequency = static_cast<int>(info->rate);
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        // An unseekable stream gives a negative total; it becomes 0, which DecodeWhole takes as an
        // unknown length.
        m_Length = total > 0 ? static_cast<uint64_t>(total) : 0;
        m_NativeFormat = kFormatPCM16;
        return kResultOK;
    }

    size_t Read(float* out, size_t frames, Result& result) override
    {
        result = kResultOK;
        size_t done = 0;
        while (done < frames)
        {
            float** pcm = nullptr;
            int section = 0;
            const size_t want = frames - done < 4096 ? frames - done : 4096;
            const long got = ov_read_float(&m_File, &pcm, static_cast<int>(want), &section);
            if (got == OV_HOLE)
                continue;
            if (got < 0)
            {
                result = 18;
                break;
            }
            if (got == 0)
                break;
            // Vorbisfile gives one array per channel; the output is interleaved. In stereo, frame
            // 5 of the right channel lands at out[11].
            for (long i = 0; i < got; ++i)
                for (int c = 0; c < m_Channels; ++c)
                    out[(done + i) * m_Channels + c] = pcm[c][i];
            done += got;
        }
        return done;
    }

    Result SeekFrame(uint64_t frame) override
    {
        return ov_pcm_seek(&m_File, static_cast<ogg_int64_t>(frame)) == 0 ? kResultOK : kResultCannotSeek;
    }

    std::unique_ptr<DataSource> ReleaseSource() override
    {
        if (m_Open)
            ov_clear(&m_File);
        m_Open = false;
        m_Source->Seek(0);
        return std::move(m_Source);
    }

private:
    std::unique_ptr<DataSource> m_Source;
    OggVorbis_File m_File{};
    bool m_Open = false;
};
} // namespace

std::unique_ptr<Decoder> MakeOggDecoder(std::unique_ptr<DataSource> source, Result& result)
{
    auto decoder = std::make_unique<OggDecoder>(std::move(source));
    result = decoder->Open();
    if (result != kResultOK)
        return nullptr;
    return decoder;
}
} // namespace AudioKit
