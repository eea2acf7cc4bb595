/*
 * Turns one block-compressed level into RGBA8 pixels on the CPU. The output is sized in whole
 * blocks first, then the decoder fills it, and the padded width goes back through rowPixels so
 * that the caller can step over the extra columns.
 */
#include "Runtime/gfxdevice/gles/TextureLevelDecode.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/decode/DecompressTextureImage.h"

#include <algorithm>

namespace
{
int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}
} // namespace

bool DecodeTextureLevel(TextureFormat format, int width, int height, const uint8_t* source,
                        std::vector<uint8_t>& pixels, int& rowPixels)
{
    const bool pvrtc2 = format == TextureFormat::PVRTC_RGB2 || format == TextureFormat::PVRTC_RGBA2;
    const bool pvrtc = pvrtc2 || format == TextureFormat::PVRTC_RGB4 || format == TextureFormat::PVRTC_RGBA4;
    // Two-bit PVRTC blocks are 8 pixels wide, the others are taken as 4. A 5x3 ETC level thus
    // becomes 8x4, or 128 bytes, unless the format's minimum size is larger.
    const int decodedWidth = std::max(RoundUp(width, pvrtc2 ? 8 : 4), TextureFormatMinimumSize(format));
    const int decodedHeight = std::max(RoundUp(height, 4), pvrtc ? 8 : 4);
    pixels.resize(static_cast<size_t>(decodedWidth) * decodedHeight * 4);
    // ETC1 data is valid ETC2 RGB data.
    const TextureFormat decoder = format == TextureFormat::ETC_RGB4 ? TextureFormat::ETC2_RGB : format;
    const size_t size = static_cast<size_t>(GetImageSize(width, height, format));
    if (source == nullptr ||
        !DecompressTextureImage(decoder, width, height, source, size, decodedWidth, decodedHeight, pixels.data()))
    {
        // By now pixels has been resized, but rowPixels keeps the caller's old value.
        ErrorString(FormatString("Texture level of %dx%d in format %d could not be decoded; not uploaded", width,
                                 height, static_cast<int>(format)));
        return false;
    }
    rowPixels = decodedWidth;
    return true;
}
