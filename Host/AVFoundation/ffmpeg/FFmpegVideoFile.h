#pragma once
// The video stand-in's decoder over FFmpeg's libavformat, libavcodec and
// libswscale. Built into the decoder library only; the stand-in reaches it
// through the library's table.

#include "Host/AVFoundation/VideoFile.h"

#include <memory>
#include <string>

namespace HostAVFoundation
{
class FFmpegVideoFile final : public VideoFile
{
public:
    static FFmpegVideoFile* Open(const std::string& path, std::string& error);
    static bool Probe(const std::string& path, MediaFileInfo& info, std::string& error);
    ~FFmpegVideoFile() override;

    bool ReadNextFrame(DecodedFrame& frame) override;
    bool SeekTo(const MediaTime& time) override;

private:
    struct Codec;
    FFmpegVideoFile();
    bool DecodeOne(DecodedFrame& frame);

    std::unique_ptr<Codec> m_Codec;
    /// A frame decoded by SeekTo that the next read returns.
    std::unique_ptr<DecodedFrame> m_Pending;
};
} // namespace HostAVFoundation
