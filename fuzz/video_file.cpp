// Video files on arbitrary bytes: probed, opened and decoded (a bounded number
// of frames, one seek back to the start) through the media stand-in's reader.

#include "Host/AVFoundation/VideoFile.h"

#include "fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
constexpr int kMaxFramesPerInput = 8;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzInputFile("movie.mp4", data, size);
    std::string error;
    HostAVFoundation::MediaFileInfo info;
    HostAVFoundation::VideoFile::Probe(path, info, error);
    std::unique_ptr<HostAVFoundation::VideoFile> video = HostAVFoundation::VideoFile::Open(path, error);
    if (!video)
        return 0;
    HostAVFoundation::DecodedFrame frame;
    for (int i = 0; i < kMaxFramesPerInput && video->ReadNextFrame(frame); ++i)
    {
    }
    video->SeekTo(HostAVFoundation::MediaTime{0, 600, HostAVFoundation::MediaTime::kValid});
    video->ReadNextFrame(frame);
    return 0;
}
