// The recording encoder over FFmpeg: RGBA frames are converted to YUV 4:2:0
// by libswscale, encoded as MPEG-4 part 2 and written into an MP4 whose
// metadata tags are set when the file is finished (the MP4 muxer writes
// them with the index at the end).

#include "Host/Reelcast/VideoEncoderLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace HostReelcast
{
namespace
{
std::string AvError(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return std::string(what) + ": " + text;
}

class FFmpegVideoEncoder final : public VideoEncoder
{
public:
    ~FFmpegVideoEncoder() override
    {
        if (m_FileOpen)
            avio_closep(&m_Format->pb);
        sws_freeContext(m_Scaler);
        av_packet_free(&m_Packet);
        av_frame_free(&m_Frame);
        avcodec_free_context(&m_Codec);
        avformat_free_context(m_Format);
    }

    bool Open(const VideoEncoderSettings& settings, std::string& error)
    {
        m_Width = settings.width;
        m_Height = settings.height;
        const int width = settings.width & ~1;
        const int height = settings.height & ~1;
        if (width < 2 || height < 2 || settings.framesPerSecond < 1)
        {
            error = "a recording needs a frame of at least 2x2 and a positive frame rate";
            return false;
        }
        int result = avformat_alloc_output_context2(&m_Format, nullptr, "mp4", settings.path.c_str());
        if (result < 0)
            return Fail(AvError("no MP4 writer", result), error);
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (codec == nullptr)
            return Fail("no MPEG-4 encoder", error);
        m_Stream = avformat_new_stream(m_Format, nullptr);
        m_Codec = avcodec_alloc_context3(codec);
        m_Frame = av_frame_alloc();
        m_Packet = av_packet_alloc();
        if (m_Stream == nullptr || m_Codec == nullptr || m_Frame == nullptr || m_Packet == nullptr)
            return Fail("out of memory", error);
        m_Codec->width = width;
        m_Codec->height = height;
        m_Codec->pix_fmt = AV_PIX_FMT_YUV420P;
        m_Codec->time_base = AVRational{1, settings.framesPerSecond};
        m_Codec->framerate = AVRational{settings.framesPerSecond, 1};
        m_Codec->gop_size = settings.framesPerSecond;
        m_Codec->max_b_frames = 0;
        // A fixed fine quantiser: the recording is for watching, and a
        // rate target would smear the game's flat colours.
        m_Codec->flags |= AV_CODEC_FLAG_QSCALE;
        m_Codec->global_quality = FF_QP2LAMBDA * 2;
        if (m_Format->oformat->flags & AVFMT_GLOBALHEADER)
            m_Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((result = avcodec_open2(m_Codec, codec, nullptr)) < 0)
            return Fail(AvError("the MPEG-4 encoder cannot start", result), error);
        if ((result = avcodec_parameters_from_context(m_Stream->codecpar, m_Codec)) < 0)
            return Fail(AvError("the stream cannot be set up", result), error);
        m_Stream->time_base = m_Codec->time_base;
        m_Stream->avg_frame_rate = m_Codec->framerate;
        m_Frame->format = AV_PIX_FMT_YUV420P;
        m_Frame->width = width;
        m_Frame->height = height;
        if ((result = av_frame_get_buffer(m_Frame, 0)) < 0)
            return Fail(AvError("out of memory", result), error);
        m_Scaler = sws_getContext(m_Width, m_Height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (m_Scaler == nullptr)
            return Fail("no colour converter for the frame size", error);
        if ((result = avio_open(&m_Format->pb, settings.path.c_str(), AVIO_FLAG_WRITE)) < 0)
            return Fail(AvError(("cannot create " + settings.path).c_str(), result), error);
        m_FileOpen = true;
        // Any tag name goes into the file, not only the muxer's known ones.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+use_metadata_tags", 0);
        result = avformat_write_header(m_Format, &options);
        av_dict_free(&options);
        if (result < 0)
            return Fail(AvError("the MP4 header cannot be written", result), error);
        return true;
    }

    bool AddFrame(const uint8_t* rgba, std::string& error) override
    {
        int result = av_frame_make_writable(m_Frame);
        if (result < 0)
            return Fail(AvError("out of memory", result), error);
        // Read-back rows run from the bottom: start at the last row, step back.
        const int stride = m_Width * 4;
        const uint8_t* source[1] = {rgba + static_cast<size_t>(m_Height - 1) * stride};
        const int sourceStride[1] = {-stride};
        sws_scale(m_Scaler, source, sourceStride, 0, m_Height, m_Frame->data, m_Frame->linesize);
        m_Frame->pts = m_Frames;
        m_Frame->quality = m_Codec->global_quality;
        if (!Encode(m_Frame, error))
            return false;
        ++m_Frames;
        return true;
    }

    bool Finish(const VideoTags& tags, std::string& error) override
    {
        if (!Encode(nullptr, error))
            return false;
        for (const auto& [name, value] : tags)
            av_dict_set(&m_Format->metadata, name.c_str(), value.c_str(), 0);
        int result = av_write_trailer(m_Format);
        if (result < 0)
            return Fail(AvError("the MP4 index cannot be written", result), error);
        result = avio_closep(&m_Format->pb);
        m_FileOpen = false;
        if (result < 0)
            return Fail(AvError("the MP4 file cannot be closed", result), error);
        return true;
    }

    int FramesWritten() const override { return m_Frames; }

private:
    static bool Fail(const std::string& reason, std::string& error)
    {
        error = reason;
        return false;
    }

    /// Sends a frame (null flushes) and writes every packet that comes out.
    bool Encode(AVFrame* input, std::string& error)
    {
        int result = avcodec_send_frame(m_Codec, input);
        if (result < 0)
            return Fail(AvError("the frame cannot be encoded", result), error);
        for (;;)
        {
            result = avcodec_receive_packet(m_Codec, m_Packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return Fail(AvError("the frame cannot be encoded", result), error);
            // Each frame lasts one tick, the last one too, so the file's
            // length is frames / rate.
            m_Packet->duration = 1;
            av_packet_rescale_ts(m_Packet, m_Codec->time_base, m_Stream->time_base);
            m_Packet->stream_index = m_Stream->index;
            if ((result = av_interleaved_write_frame(m_Format, m_Packet)) < 0)
                return Fail(AvError("the MP4 file cannot be written", result), error);
        }
    }

    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVStream* m_Stream = nullptr;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    SwsContext* m_Scaler = nullptr;
    bool m_FileOpen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_Frames = 0;
};

VideoEncoder* OpenEncoder(const VideoEncoderSettings& settings, std::string& error)
{
    auto* encoder = new FFmpegVideoEncoder();
    if (!encoder->Open(settings, error))
    {
        delete encoder;
        return nullptr;
    }
    return encoder;
}
} // namespace
} // namespace HostReelcast

// The library's one export: the stand-in finds it with dlsym.
extern "C" __attribute__((visibility("default"))) const HostReelcast::VideoEncoderTable* VeltoVideoEncoderTable()
{
    static const HostReelcast::VideoEncoderTable table = {HostReelcast::kVideoEncoderTableVersion,
                                                          &HostReelcast::OpenEncoder};
    // The codec list's one-time set-up (every codec's, the external
    // libraries' among them) runs here, where the loader then lets the
    // pages it read go, rather than in the first recording.
    void* codecs = nullptr;
    av_codec_iterate(&codecs);
    return &table;
}
