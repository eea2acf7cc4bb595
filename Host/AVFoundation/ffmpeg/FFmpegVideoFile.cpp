#include "Host/AVFoundation/ffmpeg/FFmpegVideoFile.h"

#include "Host/AVFoundation/VideoDecoderLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace HostAVFoundation
{
namespace
{
/// The largest block the libraries may allocate at once.
constexpr size_t kMaxAllocation = size_t(64) << 20;
/// The demuxer of the QuickTime family: .mov, .mp4, .m4v, .3gp.
constexpr const char* kMovieFormats = "mov,mp4,m4a,3gp,3g2,mj2";
/// Bytes past a frame that the scaler's last row may store into.
constexpr size_t kScalerOverrunBytes = 256;

std::string FFmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

/// A stream time in the stream's own time base, exactly where it fits.
MediaTime StreamTime(int64_t ticks, AVRational base)
{
    if (base.num <= 0 || base.den <= 0)
        return MediaTime{};
    if (base.num == 1)
        return MakeMediaTime(ticks, base.den);
    return MediaTimeFromSeconds(static_cast<double>(ticks) * base.num / base.den, 600000);
}
} // namespace

struct FFmpegVideoFile::Codec
{
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool flushed = false;

    ~Codec()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    bool OpenFormat(const std::string& path, std::string& error)
    {
        static std::once_flag setUp;
        std::call_once(setUp, [] {
            // The libraries' own log lines would repeat what the error texts say.
            av_log_set_level(AV_LOG_QUIET);
            // The container's tables are allocated whole at the counts the file
            // states: a 1 KB file claiming 2^28 chunk offsets took 2 GB. No
            // table or frame of a movie this player can show comes near this.
            av_max_alloc(kMaxAllocation);
        });
        // Only the movie containers the phone plays, and only from local
        // files: a file of another format could be a playlist naming other
        // files or network addresses for the library to open.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kMovieFormats, 0);
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened = avformat_open_input(&format, path.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (opened < 0)
        {
            error = "cannot open " + path + ": " + FFmpegError(opened);
            return false;
        }
        const int found = avformat_find_stream_info(format, nullptr);
        if (found < 0)
        {
            error = "cannot read the streams of " + path + ": " + FFmpegError(found);
            return false;
        }
        return true;
    }

    void Describe(MediaFileInfo& info) const
    {
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                ++info.audioTrackCount;
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (video >= 0)
        {
            const AVStream* track = format->streams[video];
            info.hasVideo = true;
            info.width = track->codecpar->width;
            info.height = track->codecpar->height;
            if (track->duration > 0)
                info.duration = StreamTime(track->duration, track->time_base);
        }
        if (format->duration > 0)
            info.duration = MakeMediaTime(format->duration, AV_TIME_BASE);
    }
};

FFmpegVideoFile::FFmpegVideoFile() = default;
FFmpegVideoFile::~FFmpegVideoFile() = default;

bool FFmpegVideoFile::Probe(const std::string& path, MediaFileInfo& info, std::string& error)
{
    Codec codec;
    if (!codec.OpenFormat(path, error))
        return false;
    info = MediaFileInfo{};
    codec.Describe(info);
    return true;
}

FFmpegVideoFile* FFmpegVideoFile::Open(const std::string& path, std::string& error)
{
    std::unique_ptr<FFmpegVideoFile> file(new FFmpegVideoFile());
    file->m_Codec = std::make_unique<Codec>();
    Codec& codec = *file->m_Codec;
    if (!codec.OpenFormat(path, error))
        return nullptr;
    codec.Describe(file->m_Info);
    const AVCodec* decoder = nullptr;
    codec.stream = av_find_best_stream(codec.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (codec.stream < 0 || decoder == nullptr)
    {
        error = "no decodable video track in " + path;
        return nullptr;
    }
    codec.decoder = avcodec_alloc_context3(decoder);
    codec.packet = av_packet_alloc();
    codec.frame = av_frame_alloc();
    if (codec.decoder == nullptr || codec.packet == nullptr || codec.frame == nullptr)
    {
        error = "out of memory opening " + path;
        return nullptr;
    }
    avcodec_parameters_to_context(codec.decoder, codec.format->streams[codec.stream]->codecpar);
    const int opened = avcodec_open2(codec.decoder, decoder, nullptr);
    if (opened < 0)
    {
        error = "cannot start the decoder of " + path + ": " + FFmpegError(opened);
        return nullptr;
    }
    if (file->m_Info.width <= 0 || file->m_Info.height <= 0)
    {
        error = "the video track of " + path + " has no size";
        return nullptr;
    }
    return file.release();
}

bool FFmpegVideoFile::DecodeOne(DecodedFrame& out)
{
    Codec& codec = *m_Codec;
    for (;;)
    {
        const int received = avcodec_receive_frame(codec.decoder, codec.frame);
        if (received == 0)
            break;
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN))
        {
            m_Error = "decoding failed: " + FFmpegError(received);
            return false;
        }
        if (codec.flushed)
            return false;
        // The decoder wants more input: the next packet of the video track,
        // or the end-of-stream flush once the file has no more.
        int read = 0;
        while ((read = av_read_frame(codec.format, codec.packet)) >= 0 && codec.packet->stream_index != codec.stream)
            av_packet_unref(codec.packet);
        if (read < 0)
        {
            codec.flushed = true;
            avcodec_send_packet(codec.decoder, nullptr);
            continue;
        }
        const int sent = avcodec_send_packet(codec.decoder, codec.packet);
        av_packet_unref(codec.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
        {
            m_Error = "decoding failed: " + FFmpegError(sent);
            return false;
        }
    }

    AVFrame* frame = codec.frame;
    const int width = m_Info.width;
    const int height = m_Info.height;
    codec.scaler = sws_getCachedContext(codec.scaler, frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), width, height, AV_PIX_FMT_BGRA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (codec.scaler == nullptr)
    {
        m_Error = "no conversion of the frames into BGRA";
        av_frame_unref(frame);
        return false;
    }
    out.width = width;
    out.height = height;
    // The scaler writes its rows in whole vector stores, so a narrow frame's
    // last row runs past width * 4 bytes: the buffer holds room for that.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    out.bgra.reserve(bytes + kScalerOverrunBytes);
    out.bgra.resize(bytes);
    uint8_t* planes[4] = {out.bgra.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(codec.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    const int64_t ticks = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    out.presentationTime = StreamTime(ticks == AV_NOPTS_VALUE ? 0 : ticks, codec.format->streams[codec.stream]->time_base);
    av_frame_unref(frame);
    return true;
}

bool FFmpegVideoFile::ReadNextFrame(DecodedFrame& frame)
{
    if (m_Pending)
    {
        frame = std::move(*m_Pending);
        m_Pending.reset();
        return true;
    }
    return DecodeOne(frame);
}

bool FFmpegVideoFile::SeekTo(const MediaTime& time)
{
    Codec& codec = *m_Codec;
    m_Pending.reset();
    const AVRational base = codec.format->streams[codec.stream]->time_base;
    const int64_t target = av_rescale_q(static_cast<int64_t>(time.Seconds() * AV_TIME_BASE), AV_TIME_BASE_Q, base);
    if (av_seek_frame(codec.format, codec.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(codec.format, codec.stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
    avcodec_flush_buffers(codec.decoder);
    codec.flushed = false;
    // Decode forward to the first frame at or after the time; it is kept for
    // the next read.
    auto frame = std::make_unique<DecodedFrame>();
    while (DecodeOne(*frame))
    {
        if (frame->presentationTime >= time)
        {
            m_Pending = std::move(frame);
            return true;
        }
    }
    return m_Error.empty();
}

} // namespace HostAVFoundation

// The library's one export: the stand-in finds it with dlsym.
extern "C" __attribute__((visibility("default"))) const HostAVFoundation::VideoDecoderTable* VeltoVideoDecoderTable()
{
    static const HostAVFoundation::VideoDecoderTable table = {
        HostAVFoundation::kVideoDecoderTableVersion,
        &HostAVFoundation::FFmpegVideoFile::Probe,
        [](const std::string& path, std::string& error) -> HostAVFoundation::VideoFile* {
            return HostAVFoundation::FFmpegVideoFile::Open(path, error);
        },
    };
    // The codec and container lists' one-time set-up runs here, where the
    // loader then lets the pages it read go, rather than in the first video.
    void* codecs = nullptr;
    av_codec_iterate(&codecs);
    void* containers = nullptr;
    av_demuxer_iterate(&containers);
    return &table;
}
