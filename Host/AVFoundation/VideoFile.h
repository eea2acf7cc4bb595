#pragma once
// The decoder beneath the video stand-in: one media file opened, its first
// video track described, and its frames decoded in presentation order into
// 32-bit BGRA pixels. One object per reader; not shared between threads.
//
// The decoding itself (FFmpeg's libraries) sits in a library of its own,
// loaded on the first file probed or opened: a run that plays no video never
// maps FFmpeg and the hundred libraries it pulls in. When that library cannot
// be loaded, every probe and open fails with the reason; nothing else does.

#include "Host/AVFoundation/MediaTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostAVFoundation
{
/// What a probe of the file finds, without decoding.
struct MediaFileInfo
{
    bool hasVideo = false;
    int audioTrackCount = 0;
    int width = 0;
    int height = 0;
    /// The container's length (else the video track's); invalid when unknown.
    MediaTime duration;
};

struct DecodedFrame
{
    MediaTime presentationTime;
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, rows from the top.
    std::vector<uint8_t> bgra;
};

class VideoFile
{
public:
    /// Null, with the reason in `error`, when the file cannot be opened or
    /// holds no decodable video track.
    static std::unique_ptr<VideoFile> Open(const std::string& path, std::string& error);
    /// Opens and describes the file; false with the reason when it cannot be read.
    static bool Probe(const std::string& path, MediaFileInfo& info, std::string& error);
    virtual ~VideoFile() = default;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    const MediaFileInfo& GetInfo() const { return m_Info; }

    /// The next frame in presentation order; false at the end of the track
    /// or on a decoding error (then GetError is not empty).
    virtual bool ReadNextFrame(DecodedFrame& frame) = 0;
    /// Positions the decoder so that the next frame read is the first one
    /// whose presentation time is not before `time`.
    virtual bool SeekTo(const MediaTime& time) = 0;
    const std::string& GetError() const { return m_Error; }

protected:
    VideoFile() = default;

    MediaFileInfo m_Info;
    std::string m_Error;
};

/// The local file path of a "file" URL (percent escapes decoded); empty for
/// any other URL or a text that is no URL.
std::string FilePathOfURL(const std::string& url);
/// The "file" URL of an absolute path, with the characters a URL cannot
/// hold percent-escaped.
std::string FileURLForPath(const std::string& path);
} // namespace HostAVFoundation
