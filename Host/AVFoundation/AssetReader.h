#pragma once
// Reading an asset's decoded samples: an asset reader over a time range,
// with track outputs that hand out sample buffers (a BGRA image buffer and
// its presentation time) one at a time, as the platform's asset reader
// does. Only local files can be read. Main thread only.

#include "Host/AVFoundation/MediaTime.h"
#include "Host/AVFoundation/URLAsset.h"
#include "Host/AVFoundation/VideoFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostAVFoundation
{
inline constexpr uint32_t kPixelFormat32BGRA = ('B' << 24) | ('G' << 16) | ('R' << 8) | 'A';

/// An image buffer: 32-bit pixels, rows from the top, 4 * width bytes a row.
class PixelBuffer
{
public:
    PixelBuffer(int width, int height, std::vector<uint8_t> pixels)
        : m_Width(width), m_Height(height), m_Pixels(std::move(pixels))
    {
    }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    uint32_t GetPixelFormat() const { return kPixelFormat32BGRA; }
    size_t GetBytesPerRow() const { return static_cast<size_t>(m_Width) * 4; }

    void LockBaseAddress() { ++m_LockCount; }
    void UnlockBaseAddress() { --m_LockCount; }
    bool IsLocked() const { return m_LockCount > 0; }
    /// Null unless the base address is locked, as on the platform.
    const uint8_t* GetBaseAddress() const { return m_LockCount > 0 ? m_Pixels.data() : nullptr; }

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
    int m_LockCount = 0;
};

struct SampleBuffer
{
    MediaTime presentationTime;
    std::shared_ptr<PixelBuffer> imageBuffer;
};

enum class AssetReaderStatus
{
    Unknown = 0,
    Reading = 1,
    Completed = 2,
    Failed = 3,
    Cancelled = 4,
};

class AssetReader;

class AssetReaderTrackOutput
{
public:
    /// Only 32-bit BGRA output is offered.
    AssetReaderTrackOutput(const AssetTrack& track, uint32_t pixelFormat) : m_Track(track), m_PixelFormat(pixelFormat) {}

    bool alwaysCopiesSampleData = true;
    const AssetTrack& GetTrack() const { return m_Track; }
    uint32_t GetPixelFormat() const { return m_PixelFormat; }

    /// The next sample in presentation order; null at the end of the range
    /// (the reader is then completed), on failure or when not reading.
    std::shared_ptr<SampleBuffer> CopyNextSampleBuffer();

private:
    friend class AssetReader;
    AssetTrack m_Track;
    uint32_t m_PixelFormat;
    AssetReader* m_Reader = nullptr;
};

class AssetReader
{
public:
    /// Null with the reason when the asset is no readable local file.
    static std::unique_ptr<AssetReader> Create(const std::shared_ptr<URLAsset>& asset, std::string& error);

    void SetTimeRange(const MediaTime& start, const MediaTime& duration);
    bool CanAddOutput(const AssetReaderTrackOutput& output) const;
    void AddOutput(std::shared_ptr<AssetReaderTrackOutput> output);
    /// Opens the decoder at the range's start; false (status failed) when it cannot.
    bool StartReading();
    void CancelReading();
    AssetReaderStatus GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }
    ~AssetReader();

private:
    friend class AssetReaderTrackOutput;
    AssetReader() = default;
    std::shared_ptr<SampleBuffer> NextSample();

    std::shared_ptr<URLAsset> m_Asset;
    MediaTime m_Start = ZeroMediaTime();
    MediaTime m_Duration;
    std::vector<std::shared_ptr<AssetReaderTrackOutput>> m_Outputs;
    std::unique_ptr<VideoFile> m_File;
    AssetReaderStatus m_Status = AssetReaderStatus::Unknown;
    std::string m_Error;
};
} // namespace HostAVFoundation
