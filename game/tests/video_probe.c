/* Reads a recorded video back with libavformat, apart from the encoder
 * that wrote it: prints the container's duration, the video stream's frame
 * size, frame rate and packet count, and every metadata tag, one per line. */
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: video_probe FILE\n");
        return 2;
    }
    AVFormatContext* format = NULL;
    if (avformat_open_input(&format, argv[1], NULL, NULL) < 0)
    {
        fprintf(stderr, "video_probe: cannot open %s\n", argv[1]);
        return 1;
    }
    if (avformat_find_stream_info(format, NULL) < 0)
    {
        fprintf(stderr, "video_probe: no stream information in %s\n", argv[1]);
        avformat_close_input(&format);
        return 1;
    }
    int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, NULL, 0);
    if (video < 0)
    {
        fprintf(stderr, "video_probe: no video stream in %s\n", argv[1]);
        avformat_close_input(&format);
        return 1;
    }
    AVStream* stream = format->streams[video];
    printf("duration %.6f\n", format->duration / (double)AV_TIME_BASE);
    printf("size %d %d\n", stream->codecpar->width, stream->codecpar->height);
    printf("rate %d %d\n", stream->avg_frame_rate.num, stream->avg_frame_rate.den);
    long packets = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0)
    {
        if (packet->stream_index == video)
            packets++;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    printf("packets %ld\n", packets);
    const AVDictionaryEntry* tag = NULL;
    while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)) != NULL)
        printf("tag %s=%s\n", tag->key, tag->value);
    avformat_close_input(&format);
    return 0;
}
