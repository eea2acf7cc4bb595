/*
 * Picks the decoder for a texture format and returns its result unchanged. No size is checked
 * here: each decoder compares sourceSize with its own block count before reading. The decoders
 * take the destination first, unlike this function, so the arguments are reordered in each call.
 */
#include "Runtime/image/decode/DecompressTextureImage.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/decode/DXTDecoder.h"
#include "Runtime/image/decode/ETC2Decoder.h"
#include "Runtime/image/decode/PVRTCDecoder.h"

bool DecompressTextureImage(TextureFormat format, int width, int height, const UInt8* source, size_t sourceSize,
                            int destWidth, int destHeight, UInt8* destination)
{
    switch (format)
    {
    case TextureFormat::DXT1:
    case TextureFormat::DXT3:
    case TextureFormat::DXT5:
        return DecodeDXTImage(format, destination, source, sourceSize, width, height, destWidth, destHeight);
    case TextureFormat::PVRTC_RGB2:
    case TextureFormat::PVRTC_RGBA2:
        // The last argument selects 2 bits per pixel. RGB and RGBA share one path because each
        // colour in a block has its own bit telling whether it carries alpha.
        return DecodePVRTCImage(destination, source, sourceSize, width, height, destWidth, destHeight, true);
    case TextureFormat::PVRTC_RGB4:
    case TextureFormat::PVRTC_RGBA4:
        return DecodePVRTCImage(destination, source, sourceSize, width, height, destWidth, destHeight, false);
    case TextureFormat::ETC2_RGB:
        return DecodeETC2RGBImage(destination, source, sourceSize, width, height, destWidth, destHeight);
    case TextureFormat::ETC2_RGBA1:
        return DecodeETC2RGBA1Image(destination, source, sourceSize, width, height, destWidth, destHeight);
    case TextureFormat::ETC2_RGBA8:
        return DecodeETC2RGBA8Image(destination, source, sourceSize, width, height, destWidth, destHeight);
    case TextureFormat::ATC_RGB4:
    case TextureFormat::ATC_RGBA8:
        ErrorString(FormatString("ATC textures (format %d) cannot be decoded in software", static_cast<int>(format)));
        return false;
    // Unlike the ATC case, this logs nothing.
    default:
        return false;
    }
}
