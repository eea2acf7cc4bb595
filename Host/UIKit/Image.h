#pragma once
// A decoded picture: RGBA8 pixels, rows from the top, and its scale (pixels
// per point), which a "@2x" or "@3x" in the file name sets as the platform does.

#include "Host/UIKit/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostUIKit
{
class Image
{
public:
    /// Null when there is no such file (the platform's nil); null with the
    /// reason in `error` when the file is not a PNG this reads.
    static std::shared_ptr<Image> FromPNGFile(const std::string& path, std::string* error = nullptr);
    /// The scale a file name implies: 3 for "@3x", 2 for "@2x", else 1.
    static float ScaleFromFileName(const std::string& path);

    /// Pictures larger than this in either direction are refused.
    static constexpr uint32_t kMaxDimension = 16384;

    Image(uint32_t pixelWidth, uint32_t pixelHeight, float scale, std::vector<uint8_t> pixels);

    uint32_t GetPixelWidth() const { return m_PixelWidth; }
    uint32_t GetPixelHeight() const { return m_PixelHeight; }
    float GetScale() const { return m_Scale; }
    /// In points.
    Size GetSize() const;
    const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }

private:
    uint32_t m_PixelWidth;
    uint32_t m_PixelHeight;
    float m_Scale;
    std::vector<uint8_t> m_Pixels;
};
} // namespace HostUIKit
