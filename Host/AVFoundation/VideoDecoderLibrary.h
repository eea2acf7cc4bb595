#pragma once
// The library that decodes video for the stand-in, loaded with dlopen on
// first use. It exports one function, named by kVideoDecoderEntryName, that
// hands out the table below; the table's version guards against a library
// left from another build.

#include "Host/AVFoundation/VideoFile.h"

#include <cstdint>
#include <string>

namespace HostAVFoundation
{
inline constexpr uint32_t kVideoDecoderTableVersion = 1;
inline constexpr const char* kVideoDecoderEntryName = "VeltoVideoDecoderTable";
/// The library's file name; it sits in the library folder beside the
/// executable's folder (build/lib beside build/bin and build/bench).
inline constexpr const char* kVideoDecoderLibraryName = "libvelto_video_decoder.so";

struct VideoDecoderTable
{
    uint32_t version;
    bool (*probe)(const std::string& path, MediaFileInfo& info, std::string& error);
    /// A new file the caller owns; null with the reason.
    VideoFile* (*open)(const std::string& path, std::string& error);
};
using VideoDecoderEntry = const VideoDecoderTable* (*)();

/// The decoder's table, the library loaded on the first call (any thread);
/// null with the reason when it cannot be, and the same reason on every
/// later call.
const VideoDecoderTable* GetVideoDecoder(std::string& error);
/// Where GetVideoDecoder looks from now on (tests point it at a missing or a
/// foreign library); an empty path restores the default. A library loaded
/// before stays mapped.
void SetVideoDecoderLibraryPath(const std::string& path);
/// The default: kVideoDecoderLibraryName in ../lib from the executable's folder.
std::string DefaultVideoDecoderLibraryPath();
} // namespace HostAVFoundation
