#pragma once
// The library that encodes recordings, loaded with dlopen on the first
// recording started. It exports one function, named by kVideoEncoderEntryName,
// that hands out the table below; the table's version guards against a
// library left from another build.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace HostReelcast
{
inline constexpr uint32_t kVideoEncoderTableVersion = 1;
inline constexpr const char* kVideoEncoderEntryName = "VeltoVideoEncoderTable";
/// The library's file name; it sits in the library folder beside the
/// executable's folder, like the video decoder.
inline constexpr const char* kVideoEncoderLibraryName = "libvelto_video_encoder.so";

/// Name and value pairs written as the file's metadata tags.
using VideoTags = std::vector<std::pair<std::string, std::string>>;

struct VideoEncoderSettings
{
    std::string path;
    /// The frames handed in; the file's picture is cut to even sides.
    int width = 0;
    int height = 0;
    int framesPerSecond = 30;
};

/// One MP4 file being written. Not thread-safe: one thread at a time.
class VideoEncoder
{
public:
    virtual ~VideoEncoder() = default;
    /// Encodes one frame of 8-bit RGBA, rows from the bottom (GL's read-back
    /// order), at the next tick of the frame rate.
    virtual bool AddFrame(const uint8_t* rgba, std::string& error) = 0;
    /// Flushes the encoder, writes the tags and closes the file. An encoder
    /// that is destroyed without Finish leaves a file that is not playable.
    virtual bool Finish(const VideoTags& tags, std::string& error) = 0;
    virtual int FramesWritten() const = 0;
};

struct VideoEncoderTable
{
    uint32_t version;
    /// A new encoder the caller owns, its file created; null with the reason.
    VideoEncoder* (*open)(const VideoEncoderSettings& settings, std::string& error);
};
using VideoEncoderEntry = const VideoEncoderTable* (*)();

/// The encoder's table, the library loaded on the first call (any thread);
/// null with the reason when it cannot be, and the same reason on every
/// later call.
const VideoEncoderTable* GetVideoEncoder(std::string& error);
/// Where GetVideoEncoder looks from now on (tests point it at a missing
/// library); an empty path restores the default.
void SetVideoEncoderLibraryPath(const std::string& path);
/// The default: kVideoEncoderLibraryName in ../lib from the executable's folder.
std::string DefaultVideoEncoderLibraryPath();
} // namespace HostReelcast
