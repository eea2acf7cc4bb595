// The OpenGL ES 2 device's texture uploads: levels converted through the
// blitter or decoded in software when the GPU lacks the format, levels above
// the size limit dropped, memory accounted per texture.

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles/TextureLevelDecode.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/TextureFormatsGLES20.h"
#include "Runtime/image/formats/ImageReference.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr float kKeepBias = std::numeric_limits<float>::infinity();

/// The nearest half float (ties to even); out of range gives infinity.
uint16_t FloatToHalf(float value)
{
    // The copy reads the float's bits without breaking the aliasing rules.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    // Moves the sign from bit 31 to bit 15, its place in a half.
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu);
    uint32_t mantissa = bits & 0x7FFFFFu;
    // Infinity keeps an empty mantissa, while a NaN gets a mantissa bit set so that it does not
    // turn into infinity.
    if (exponent == 0xFF)
        return static_cast<uint16_t>(sign | 0x7C00u | (mantissa != 0 ? 0x200u : 0u));
    // Changes the exponent bias from 127 to 15. For 1.0 the stored exponent 127 becomes 15, and
    // the result is 0x3C00.
    const int halfExponent = exponent - 127 + 15;
    // Exponent 31 is reserved for infinity and NaN. 65536 has the stored exponent 143, which
    // becomes 31, and so gives infinity.
    if (halfExponent >= 31)
        return static_cast<uint16_t>(sign | 0x7C00u);
    // Below the smallest normal half the value becomes subnormal (or zero).
    int shift = 13;
    uint32_t half = 0;
    if (halfExponent <= 0)
    {
        // Values under 2^-25 are less than half the smallest subnormal and round to a signed zero.
        // Zero itself and subnormal floats end here too, with a half exponent of -112.
        if (halfExponent < -10)
            return static_cast<uint16_t>(sign);
        // A subnormal half has no implied leading one, so it is made explicit and shifted down.
        // For 2^-15 the half exponent is 0 and the shift 14, which turns 0x800000 into 0x200.
        mantissa |= 0x800000u;
        shift = 14 - halfExponent;
        half = mantissa >> shift;
    }
    else
        half = static_cast<uint32_t>(halfExponent) << 10 | mantissa >> 13;
    // The bits shifted out decide the rounding. 65520 gives 0x7BFF with a rest of exactly one
    // half; as 0x7BFF is odd it goes up to 0x7C00, infinity.
    const uint32_t rest = mantissa & ((1u << shift) - 1u);
    const uint32_t halfway = 1u << (shift - 1);
    // A carry into the exponent is the next half up, as it should be.
    if (rest > halfway || (rest == halfway && (half & 1u)))
        ++half;
    return static_cast<uint16_t>(sign | half);
}

/// Engine float pixels (alpha, red, green, blue) as GL's half-float RGBA.
void ARGBFloatToHalfRGBA(const uint8_t* pixels, size_t count, std::vector<uint8_t>& out)
{
    // Each pixel shrinks from 16 bytes to 8.
    out.resize(count * 8);
    for (size_t i = 0; i < count; ++i)
    {
        float argb[4];
        // The bytes are copied because the source need not be aligned for floats.
        std::memcpy(argb, pixels + i * 16, sizeof(argb));
        // Alpha moves from the first place to the last.
        const uint16_t rgba[4] = {FloatToHalf(argb[1]), FloatToHalf(argb[2]), FloatToHalf(argb[3]),
                                  FloatToHalf(argb[0])};
        std::memcpy(out.data() + i * 8, rgba, sizeof(rgba));
    }
}

/// Prepares the pixels of one level in the upload format: the source as it
/// is, converted with the blitter, or decoded. Null when there is nothing to
/// send; failed set when a decode failed (reported).
class LevelPreparer
{
public:
    LevelPreparer(TextureFormat source, const UploadFormatChoice& choice) : m_Source(source), m_Choice(choice) {}

    // The result points either into the caller's pixels or into one of the member buffers. It
    // holds only until the next call, which may overwrite or reallocate that buffer, so a level
    // must be sent before the next is prepared. Null pixels give null without setting failed.
    const uint8_t* Prepare(const uint8_t* pixels, int width, int height, bool& failed)
    {
        failed = false;
        if (pixels == nullptr)
            return nullptr;
        if (m_Choice.decodeFirst)
        {
            int rowPixels = 0;
            if (!DecodeTextureLevel(m_Source, width, height, pixels, m_Decoded, rowPixels))
            {
                failed = true;
                return nullptr;
            }
            // ES 2 has no unpack row length: the level's rows are packed tight.
            if (rowPixels == width)
                return m_Decoded.data();
            // Copies the visible part of each row. With a width of 5 and decoded rows of 8 pixels,
            // 20 of every 32 bytes are kept.
            m_Repacked.resize(static_cast<size_t>(width) * height * 4);
            for (int row = 0; row < height; ++row)
                std::memcpy(m_Repacked.data() + static_cast<size_t>(row) * width * 4,
                            m_Decoded.data() + static_cast<size_t>(row) * rowPixels * 4,
                            static_cast<size_t>(width) * 4);
            return m_Repacked.data();
        }
        // GL takes float pixels as half floats, red first.
        if (m_Source == TextureFormat::ARGBFloat && m_Choice.format == m_Source)
        {
            ARGBFloatToHalfRGBA(pixels, static_cast<size_t>(width) * height, m_Converted);
            return m_Converted.data();
        }
        // Luminance and alpha bytes have no blitter view: their alpha byte is the Alpha8 texel.
        if (m_Source == TextureFormat::AlphaLum16 && m_Choice.format == TextureFormat::Alpha8)
        {
            // Alpha is the second byte of each pair: texel 3 takes byte 7.
            m_Converted.resize(static_cast<size_t>(width) * height);
            for (size_t i = 0; i < m_Converted.size(); ++i)
                m_Converted[i] = pixels[2 * i + 1];
            return m_Converted.data();
        }
        // This comes after the float case, whose format matches as well but whose pixels still
        // need converting.
        if (m_Choice.format == m_Source)
            return pixels;
        // Source and destination have the same size, so the blit changes only the pixel format.
        m_Converted.resize(static_cast<size_t>(GetImageSize(width, height, m_Choice.format)));
        ImageReference from(width, height, GetRowSize(width, m_Source), m_Source, const_cast<uint8_t*>(pixels));
        ImageReference to(width, height, GetRowSize(width, m_Choice.format), m_Choice.format, m_Converted.data());
        to.BlitImage(from, kBlitNoScale);
        return m_Converted.data();
    }

private:
    TextureFormat m_Source;
    UploadFormatChoice m_Choice;
    std::vector<uint8_t> m_Decoded;
    std::vector<uint8_t> m_Repacked;
    std::vector<uint8_t> m_Converted;
};

/// One level to GL; false when the format has no GL form (reported). With a
/// record (2D levels), a level of the size and formats of the texture's last
/// upload has its pixels replaced in place.
bool SendLevel(GLenum target, int level, const UploadFormatChoice& choice, int colorSpace, int width, int height,
               const uint8_t* pixels, UploadedLevelsGLES* record = nullptr, TextureID texture = TextureID())
{
    const GLint format = GetGLESTextureFormat(choice.format, colorSpace);
    if (format <= 0)
    {
        ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(choice.format)));
        return false;
    }
    if (choice.uploadCompressed)
    {
        // The record describes uncompressed storage, which this upload replaces. Left in place, it
        // could let a later upload take the glTexSubImage2D path wrongly.
        if (record != nullptr)
            record->Forget(texture);
        glCompressedTexImage2D(target, level, static_cast<GLenum>(format), width, height, 0,
                               GetCompressedImageSizeGLES(choice.format, width, height), pixels);
        return true;
    }
    // BGRA32 uses GL_RGBA as its internal format while the pixels are described by their own;
    // other formats use the same value for both.
    const UploadedLevelsGLES::Level wanted{choice.format == TextureFormat::BGRA32 ? GL_RGBA : format,
                                           static_cast<GLenum>(format),
                                           static_cast<GLenum>(GetTextureFormatGLES20(choice.format).type), width,
                                           height};
    // The name is part of the record's check, so storage noted under one GL name is not assumed
    // for another.
    const GLuint name = record != nullptr ? static_cast<GLuint>(GetTextureNameTable().Get(texture)) : 0;
    if (record != nullptr && record->Holds(texture, name, level, wanted))
    {
        // The storage already fits, so GL need not allocate it again.
        glTexSubImage2D(target, level, 0, 0, width, height, wanted.format, wanted.type, pixels);
        return true;
    }
    // Defines the level's storage anew, and the record then notes it for the next upload.
    glTexImage2D(target, level, wanted.internalFormat, width, height, 0, wanted.format, wanted.type, pixels);
    if (record != nullptr)
        record->Record(texture, name, level, wanted);
    return true;
}
} // namespace

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int, int width,
                                      int height, TextureFormat format, int mipCount, uint32_t, int skipMipLevels,
                                      int, int colorSpace)
{
    if (dimension != kTextureDimension2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension));
        return;
    }
    const UploadFormatChoice choice = ChooseUploadFormat(format);
    // The old record goes first, as the upload registers a new one under the same key.
    UnregisterAllocationRecord(TextureAllocationKey(texture));
    EnsureTextureName(texture);
    BindTextureToEdit(texture, kTextureDimension2D);
    // Rows are packed tight. A three-pixel row of one-byte texels takes 3 bytes, but GL's default
    // alignment of 4 would step 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A texture without levels still gets a record, of size 0.
    if (mipCount < 1)
    {
        RegisterAllocationRecord(TextureAllocationKey(texture), 0, nullptr, __FILE__, __LINE__);
        return;
    }
    // At least the last level is kept: with 5 levels and 9 to skip, 4 are skipped.
    const int skip = std::min(mipCount - 1, std::max(skipMipLevels, 0));
    int dropped = 0;
    int total = 0;
    LevelPreparer preparer(format, choice);
    const uint8_t* source = data;
    for (int level = 0; level < mipCount; ++level)
    {
        if (level >= skip)
        {
            // Levels over the size limit are left out, and the rest move up to fill GL's level 0.
            // With a limit of 2048, a 4096 texture loses its first level, and the 2048 one is sent
            // as level 0.
            if (width > caps.maxTextureSize || height > caps.maxTextureSize)
                ++dropped;
            else
            {
                bool failed = false;
                const uint8_t* pixels = preparer.Prepare(source, width, height, failed);
                if (failed)
                    return;
                if (pixels != nullptr &&
                    !SendLevel(GL_TEXTURE_2D, level - skip - dropped, choice, colorSpace, width, height, pixels,
                              &m_UploadedLevels, texture))
                    return;
            }
        }
        if (caps.gles.flushAfterTextureUpload)
            glFlush();
        // The step uses the source format's size, not the upload format's, and is taken for
        // skipped and dropped levels too, so that source stays at the start of the next level.
        const int levelSize = GetImageSize(width, height, format);
        if (source != nullptr)
            source += levelSize;
        total += levelSize;
        // A side stops at 1: a 4 by 1 level is followed by 2 by 1, then 1 by 1.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    // The last level is set once the levels exist: set before them, Mesa
    // lays the texture out anew at every bind, a memory copy per draw.
    if (caps.gles.hasMipMaxLevel)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, std::max(mipCount - 1 - skip - dropped, 0));
    RegisterAllocationRecord(TextureAllocationKey(texture), total, nullptr, __FILE__, __LINE__);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int mipLevel, int x, int y,
                                             int width, int height, TextureFormat format, int colorSpace)
{
    const UploadFormatChoice choice = ChooseUploadFormat(format);
    // A texture without a GL name has no storage to update, so the call does nothing.
    if (GetTextureNameTable().Get(texture) == 0)
        return;
    if (choice.decodeFirst || choice.uploadCompressed)
    {
        ErrorString(FormatString("Rectangle updates of compressed textures (format %d) are not supported",
                                 static_cast<int>(format)));
        return;
    }
    BindTextureToEdit(texture, kTextureDimension2D);
    if (m_ActiveUnit != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
    // The rectangle's rows are packed tight as well.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelPreparer preparer(format, choice);
    bool failed = false;
    // The rectangle takes the same conversion as a full upload of this format, so its pixels match
    // the storage made then.
    const uint8_t* pixels = preparer.Prepare(data, width, height, failed);
    const GLint glFormat = GetGLESTextureFormat(choice.format, colorSpace);
    if (pixels == nullptr || glFormat <= 0)
        return;
    // Replaces pixels in existing storage, so the size and formats recorded for the level remain
    // true.
    glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, static_cast<GLenum>(glFormat),
                    static_cast<GLenum>(GetTextureFormatGLES20(choice.format).type), pixels);
    if (GetGraphicsCaps().gles.flushAfterTextureUpload)
        glFlush();
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int, int faceDataSize, int size,
                                        TextureFormat format, int mipCount, uint32_t, int colorSpace)
{
    const UploadFormatChoice choice = ChooseUploadFormat(format);
    UnregisterAllocationRecord(TextureAllocationKey(texture));
    EnsureTextureName(texture);
    // One bind to the cube target serves all six faces; the face is chosen by the target given to
    // each upload.
    BindTextureToEdit(texture, kTextureDimensionCube);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelPreparer preparer(format, choice);
    int total = 0;
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts at a multiple of faceDataSize, whatever its levels add up to. Null data
        // stays null, so no pixels are sent while the sizes are still counted.
        const uint8_t* source = data != nullptr ? data + static_cast<size_t>(face) * faceDataSize : nullptr;
        // Every face begins again at the full size, and its levels halve from there.
        int side = size;
        for (int level = 0; level < mipCount; ++level)
        {
            bool failed = false;
            const uint8_t* pixels = preparer.Prepare(source, side, side, failed);
            if (failed)
                return;
            // The six face targets follow one another from positive X, so adding the face index
            // selects one. No record is passed, so uncompressed faces have their storage defined
            // anew at each upload.
            if (pixels != nullptr &&
                !SendLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), level, choice, colorSpace,
                           side, side, pixels))
                return;
            if (GetGraphicsCaps().gles.flushAfterTextureUpload)
                glFlush();
            const int levelSize = GetImageSize(side, side, format);
            if (source != nullptr)
                source += levelSize;
            total += levelSize;
            side = std::max(side / 2, 1);
        }
    }
    RegisterAllocationRecord(TextureAllocationKey(texture), total, nullptr, __FILE__, __LINE__);
}

// Reports the error and touches no GL state or allocation record.
void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, TextureFormat, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}
