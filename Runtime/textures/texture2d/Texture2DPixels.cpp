// Texture2D's pixel access for scripts: single pixels, rectangles, whole
// mips, read-back from the render target and PNG/JPEG encoding.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/image/pixels/ImagePixels.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
// Given back by GetPixel and GetPixelBilinear when a check fails, so a script that carries on
// after the logged error reads opaque white.
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const char* const kUnsupportedFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
} // namespace

// Passes when the pixels are present, whatever m_IsReadable says; that flag only picks the
// message. The line below takes effect even when the test then fails, and from const getters too.
bool Texture2D::CheckReadable() const
{
    // A script's pixel call may write them: they are kept from here on.
    m_DropMappedPagesAfterUpload = false;
    if (m_TexData != nullptr)
        return true;
    if (m_IsReadable)
        ErrorStringObject(FormatString("Texture '%s' has no data", GetName()), GetInstanceID());
    else
        ErrorStringObject(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                                       "scripts. You can make the texture readable in the Texture Import Settings.",
                                       GetName()),
                          GetInstanceID());
    return false;
}

// Valid frames run from 0 to m_ImageCount - 1. GetPixel, GetPixelBilinear, SetPixels and GetPixels
// call this before they multiply the frame by m_CompleteImageSize, so a negative frame cannot turn
// into a huge size_t offset.
bool Texture2D::CheckFrame(int frame, const char* message) const
{
    if (frame >= 0 && frame < m_ImageCount)
        return true;
    ErrorStringObject(FormatString("%s called on an undefined image (valid values are 0 - %d", message,
                                   m_ImageCount - 1),
                      GetInstanceID());
    return false;
}

// Changes mip 0 of the CPU pixels and nothing else: the smaller mips are not rebuilt and no upload
// is started here. x and y go on unchecked, together with the wrap mode.
void Texture2D::SetPixel(int frame, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable() || !CheckFrame(frame, "SetPixel"))
        return;
    ImageReference image;
    if (!GetImageReferenceForMip(image, frame, 0))
    {
        // Compressed formats store blocks, so there is no single pixel to point at; they get the
        // message that lists usable formats.
        ErrorStringObject(TextureFormatIsCompressed(m_TextureFormat) ? kUnsupportedFormat
                                                                     : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode, color);
}

ColorRGBAf Texture2D::GetPixel(int frame, int x, int y) const
{
    if (!CheckReadable() || !CheckFrame(frame, "GetPixel"))
        return kWhite;
    // Images lie one after another, each m_CompleteImageSize bytes long: with 1000-byte images,
    // frame 2 starts at byte 2000. Both factors are widened before the multiplication so that a
    // large product does not overflow int. The bytes left after the offset go along as the limit
    // for the read.
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize);
    ColorRGBA32 pixel;
    GetImagePixel32(pixel, m_TexData + offset, m_TexDataSize - offset, m_Width, m_Height, m_TextureFormat,
                    m_TextureSettings.m_WrapMode, x, y);
    // Maps a byte to the range 0 to 1: 255 gives 1.0 and 51 gives 0.2.
    return ColorRGBAf(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f);
}

ColorRGBAf Texture2D::GetPixelBilinear(int frame, float u, float v) const
{
    if (!CheckReadable() || !CheckFrame(frame, "GetPixelBilinear"))
        return kWhite;
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize);
    ColorRGBAf color = kWhite;
    GetImagePixelBilinear(color, m_TexData + offset, m_TexDataSize - offset, m_Width, m_Height, m_TextureFormat,
                          m_TextureSettings.m_WrapMode, u, v);
    return color;
}

void Texture2D::SetPixels(int x, int y, int width, int height, int count, const ColorRGBAf* colors, int mip,
                          int frame)
{
    // An empty rectangle ends quietly even on an unreadable texture, because it returns before
    // CheckReadable can log or clear its flag.
    if (width == 0 || height == 0)
        return;
    if (!CheckReadable() || !CheckFrame(frame, "SetPixels"))
        return;
    if (mip < 0 || mip >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    // The frame's start comes first, then the mip's place within that frame. Each side halves per
    // mip and stops at 1: mip 3 of a 256 x 4 texture is 32 x 1, since 4 >> 3 is 0.
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize) + GetMipOffset(mip);
    SetImagePixels(m_TexData + offset, m_TexDataSize - offset, std::max(1, m_Width >> mip),
                   std::max(1, m_Height >> mip), m_TextureFormat, x, y, width, height, count, colors);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int count, ColorRGBAf* colors, int mip,
                          int frame) const
{
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable() || !CheckFrame(frame, "GetPixels"))
        return false;
    if (mip < 0 || mip >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    // The caller's array must take the rectangle.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > count)
    {
        // Negative sides are tested on their own because two of them multiply to a positive: -2 *
        // -3 = 6 could pass for a small rectangle. The long long product keeps 65536 * 65536 from
        // overflowing int.
        ErrorStringObject("GetPixels: the colour array is too small for the rectangle", GetInstanceID());
        return false;
    }
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize) + GetMipOffset(mip);
    return GetImagePixels(m_TexData + offset, m_TexDataSize - offset, std::max(1, m_Width >> mip),
                          std::max(1, m_Height >> mip), m_TextureFormat, x, y, width, height, colors);
}

// Replaces one whole mip of image 0. Unlike SetPixels, this method logs nothing itself when the
// mip cannot be referenced or the count is wrong; the pixels just stay as they were.
void Texture2D::SetPixels32(int mip, const ColorRGBA32* colors, int count)
{
    if (!CheckReadable())
        return;
    ImageReference image;
    if (!GetImageReferenceForMip(image, 0, mip))
        return;
    // The count must match exactly, not merely suffice: mip 1 of a 64 x 32 texture takes 32 * 16 =
    // 512 colours.
    if (count != image.GetWidth() * image.GetHeight())
        return;
    // Wraps the caller's array as an image so that the blit can convert it to the texture's
    // format. The const_cast is there for the constructor; the array is the blit's source and the
    // mip its target.
    ImageReference source(image.GetWidth(), image.GetHeight(), image.GetWidth() * 4, TextureFormat::RGBA32,
                          const_cast<ColorRGBA32*>(colors));
    image.BlitImage(source, kBlitNoScale);
}

// Formats that yield an image reference are converted by a blit; compressed ones are decoded into
// a temporary image and cropped. No count is passed, so the caller must provide room for the mip's
// full width * height colours.
bool Texture2D::GetPixels32(int mip, ColorRGBA32* colors) const
{
    if (!CheckReadable())
        return false;
    const int width = std::max(1, m_Width >> mip);
    const int height = std::max(1, m_Height >> mip);
    ImageReference image;
    if (GetImageReferenceForMip(image, 0, mip))
    {
        ImageReference destination(width, height, width * 4, TextureFormat::RGBA32, colors);
        destination.BlitImage(image, kBlitNoScale);
        return true;
    }
    // From here on only a compressed format with a valid mip continues, since the mip is about to
    // be used for an offset.
    if (!TextureFormatIsCompressed(m_TextureFormat) || mip < 0 || mip >= CountMipmaps())
        return false;
    const int minimum = TextureFormatMinimumSize(m_TextureFormat);
    // Rounds each side up to whole blocks, with one block as the least: for a minimum of 4, a side
    // of 10 gives (10 + 3) / 4 * 4 = 12 and a side of 2 gives 4.
    const int decodeWidth = (std::max(width, minimum) + minimum - 1) / minimum * minimum;
    const int decodeHeight = (std::max(height, minimum) + minimum - 1) / minimum * minimum;
    Image decoded(decodeWidth, decodeHeight, TextureFormat::RGBA32);
    const size_t offset = GetMipOffset(mip);
    // The offset is compared first, because m_TexDataSize - offset would wrap to a huge size if
    // the mip began past the end.
    if (offset > m_TexDataSize || !DecompressTextureImage(m_TextureFormat, width, height, m_TexData + offset,
                                                          m_TexDataSize - offset, decodeWidth, decodeHeight,
                                                          decoded.GetImageData()))
        return false;
    // Decoded rows may be wider than the mip, so each is copied separately and its padding
    // dropped. A single memcpy would shift every row after the first.
    for (int row = 0; row < height; ++row)
        std::memcpy(colors + static_cast<size_t>(row) * width, decoded.GetRowPtr(row), static_cast<size_t>(width) * 4);
    return true;
}

// Copies a rectangle of the active render target into mip 0 of one image. x and y are positions in
// the source, destX and destY in the texture. The checks come first, so a refused call leaves the
// pixels alone.
void Texture2D::ReadPixels(int frame, int x, int y, int width, int height, int destX, int destY, bool flipY,
                           bool recalculateMipMaps)
{
    if (destX < 0 || destY < 0 || destX >= m_Width || destY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject(width < 0 ? "Negative read pixels rectangle width" : "Negative read pixels rectangle height",
                          GetInstanceID());
        return;
    }
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    // This only logs; the call continues to the checks and the read below.
    if (!device.IsInsideFrame() && device.GetActiveRenderTexture() == nullptr)
        ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
                          "frame.",
                          GetInstanceID());
    if (frame < 0 || frame >= m_ImageCount)
    {
        ErrorStringObject(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", frame,
                                       m_ImageCount - 1),
                          GetInstanceID());
        return;
    }
    // Alpha8 is accepted as a target on the two OpenGL ES renderers alone; elsewhere it fails the
    // format test below.
    const bool alphaAllowed = m_TextureFormat == TextureFormat::Alpha8 &&
                              (device.GetRenderer() == kGfxRendererOpenGLES20 ||
                               device.GetRenderer() == kGfxRendererOpenGLES30);
    if (m_TextureFormat != TextureFormat::RGB24 && m_TextureFormat != TextureFormat::ARGB32 && !alphaAllowed)
    {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24", GetInstanceID());
        return;
    }
    ImageReference image;
    if (!GetWriteImageReference(image, frame, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Without an active render texture the source is the system frame buffer, so the rectangle is
    // moved by the window's origin when the optional hook is set. This has to precede the
    // clipping, which needs the final x and y.
    if (device.GetActiveRenderTexture() == nullptr && GetTextureServices().currentWindowRect != nullptr)
    {
        int window[4] = {0, 0, 0, 0};
        GetTextureServices().currentWindowRect(window);
        x += window[0];
        y += window[1];
    }
    // Clips to the texture's right and bottom limits and takes off the part before the source's
    // origin. With m_Width 256, destX 200 and width 100, 56 columns remain; with x = -10 and
    // enough room, 90 remain, read from column 0.
    const int clippedWidth = std::min(x < 0 ? width + x : width, m_Width - destX);
    const int clippedHeight = std::min(y < 0 ? height + y : height, m_Height - destY);
    if (clippedWidth <= 0 || clippedHeight <= 0)
        return;
    device.ReadbackImage(image, std::max(x, 0), std::max(y, 0), clippedWidth, clippedHeight, destX, destY);
    // Turns over only the rectangle just read; rows outside it keep their place.
    if (flipY)
        ImageReference::ClipImage(image, destX, destY, clippedWidth, clippedHeight).FlipImageY();
    // Runs after the flip, so the smaller mips are built from the final rows.
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMap();
}

// Encodes mip 0 of image 0. It does not go through CheckReadable, so m_DropMappedPagesAfterUpload
// keeps its value. Compressed formats are turned away first, as the encoder is given the stored
// pixels directly.
bool Texture2D::EncodeToPNG(dynamic_array<UInt8>& bytes)
{
    if (TextureFormatIsCompressed(m_TextureFormat))
    {
        ErrorStringObject(kUnsupportedFormat, GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!GetImageReferenceForMip(image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToPNG(image, bytes))
    {
        ErrorStringObject("Failed to encode to PNG", GetInstanceID());
        return false;
    }
    return true;
}

// Follows the same steps as EncodeToPNG; quality is passed to the encoder as given.
bool Texture2D::EncodeToJPG(dynamic_array<UInt8>& bytes, int quality)
{
    if (TextureFormatIsCompressed(m_TextureFormat))
    {
        ErrorStringObject(kUnsupportedFormat, GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!GetImageReferenceForMip(image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToJPG(image, bytes, quality))
    {
        ErrorStringObject("Failed to encode to JPG", GetInstanceID());
        return false;
    }
    return true;
}
