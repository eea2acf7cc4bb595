/*
 * WriteTestVideo keeps the muxer, the encoder and one reused frame and packet in an Encoding,
 * whose destructor releases them on every return. For each colour FillFrame paints the frame, and
 * Encode sends it and moves the finished packets into the file. The order is fixed: the encoder
 * opens before its parameters are copied to the stream, the header goes out before the first
 * packet, and the encoder is flushed before the trailer.
 */
#include "Host/AVFoundation/tests/TestVideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <memory>

namespace HostAVFoundationTests
{
namespace
{
struct Encoding
{
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVStream* stream = nullptr;
    bool fileOpen = false;

    // Also runs on a half-built object, since FFmpeg's free functions accept null. The file is
    // closed first because its handle lives in `format`, which is freed last.
    ~Encoding()
    {
        if (fileOpen)
            avio_closep(&format->pb);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        avformat_free_context(format);
    }

    /// Sends a frame (null flushes) and writes every packet that comes out.
    bool Encode(AVFrame* input)
    {
        if (avcodec_send_frame(encoder, input) < 0)
            return false;
        for (;;)
        {
            const int received = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the encoder wants another frame, EOF that the flush is complete.
            // Draining until one of them leaves the encoder ready to accept the next frame.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return false;
            // Each frame lasts one tick; without it the last frame would have
            // no length and the container's edit list would cut it.
            packet->duration = 1;
            // The encoder counts in frames, the stream in the units the muxer chose: at 10 frames
            // per second and a stream base of 1/10240, tick 1 becomes 1024.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so it can be
            // received into again without an unref.
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

/// Fills a YUV 4:2:0 frame with one colour (BT.601, limited range).
void FillFrame(AVFrame* frame, RGB colour)
{
    // Red (255, 0, 0) gives y = 16958 / 256 + 16 = 82, u = -9562 / 256 + 128 = 91 and v = 28688 /
    // 256 + 128 = 240; the divisions drop the fraction.
    const int y = (66 * colour.r + 129 * colour.g + 25 * colour.b + 128) / 256 + 16;
    const int u = (-38 * colour.r - 74 * colour.g + 112 * colour.b + 128) / 256 + 128;
    const int v = (112 * colour.r - 94 * colour.g - 18 * colour.b + 128) / 256 + 128;
    // Rows are linesize bytes apart, which may be more than the width because of padding.
    for (int row = 0; row < frame->height; ++row)
        for (int column = 0; column < frame->width; ++column)
            frame->data[0][row * frame->linesize[0] + column] = static_cast<uint8_t>(y);
    for (int row = 0; row < frame->height / 2; ++row)
        for (int column = 0; column < frame->width / 2; ++column)
        {
            frame->data[1][row * frame->linesize[1] + column] = static_cast<uint8_t>(u);
            frame->data[2][row * frame->linesize[2] + column] = static_cast<uint8_t>(v);
        }
}
} // namespace

std::vector<RGB> CyclingColours(int count)
{
    static const RGB kColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    std::vector<RGB> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(kColours[i % 5]);
    return colours;
}

bool WriteTestVideo(const std::string& path, const TestVideo& video, std::string& error)
{
    Encoding encoding;
    // Naming the muxer makes the container MP4 whatever the extension of `path`.
    if (avformat_alloc_output_context2(&encoding.format, nullptr, "mp4", path.c_str()) < 0)
    {
        error = "no mp4 muxer";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr)
    {
        error = "no MPEG-4 encoder";
        return false;
    }
    encoding.stream = avformat_new_stream(encoding.format, nullptr);
    encoding.encoder = avcodec_alloc_context3(codec);
    encoding.frame = av_frame_alloc();
    encoding.packet = av_packet_alloc();
    if (encoding.stream == nullptr || encoding.encoder == nullptr || encoding.frame == nullptr ||
        encoding.packet == nullptr)
    {
        error = "out of memory";
        return false;
    }
    AVCodecContext* encoder = encoding.encoder;
    encoder->width = video.width;
    encoder->height = video.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so a frame's index serves as its timestamp: at 10 frames per second,
    // frame 5 is shown at 0.5 s.
    encoder->time_base = AVRational{1, video.framesPerSecond};
    encoder->framerate = AVRational{video.framesPerSecond, 1};
    // Key frames come at least every fifth frame, so a seek to a frame between them has to decode
    // forward from an earlier one.
    encoder->gop_size = 5;
    // Without B-frames the packets leave the encoder in presentation order.
    encoder->max_b_frames = 0;
    encoder->bit_rate = 400000;
    // Such a container stores the codec's headers once, outside the packets; the encoder must know
    // this before it is opened.
    if (encoding.format->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(encoding.stream->codecpar, encoder) < 0)
    {
        error = "the encoder does not start";
        return false;
    }
    // Only a request: writing the header may replace it, which is why Encode rescales every
    // packet.
    encoding.stream->time_base = encoder->time_base;
    if (avio_open(&encoding.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
    {
        error = "cannot write " + path;
        return false;
    }
    encoding.fileOpen = true;
    if (avformat_write_header(encoding.format, nullptr) < 0)
    {
        error = "cannot write the header of " + path;
        return false;
    }
    AVFrame* frame = encoding.frame;
    frame->format = encoder->pix_fmt;
    frame->width = video.width;
    frame->height = video.height;
    if (av_frame_get_buffer(frame, 0) < 0)
    {
        error = "no frame buffer";
        return false;
    }
    for (size_t i = 0; i < video.frameColours.size(); ++i)
    {
        // The encoder may still hold the previous picture's buffer; this gives the frame a buffer
        // of its own before FillFrame overwrites it.
        if (av_frame_make_writable(frame) < 0)
        {
            error = "frame not writable";
            return false;
        }
        FillFrame(frame, video.frameColours[i]);
        frame->pts = static_cast<int64_t>(i);
        if (!encoding.Encode(frame))
        {
            error = "encoding failed";
            return false;
        }
    }
    // The null frame brings out packets the encoder still holds; the trailer then completes the
    // index, without which the MP4 cannot be read.
    if (!encoding.Encode(nullptr) || av_write_trailer(encoding.format) < 0)
    {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}
} // namespace HostAVFoundationTests
