/*
 * Fills a texture either from a built-in made in code or from PNG files. For PNGs the entry's keys
 * are checked first, then the files are decoded into temporary textures, and from there the path
 * splits: ETC formats are encoded as one image without mips, while the other formats are blitted
 * image by image into the initialized texture before its mip chain is rebuilt. The target's own
 * dimension decides whether one PNG or six faces are expected. Each failing step sets error and
 * returns false at once.
 */
#include "DataBuilder/TextureImageSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/etc/ETCEncoder.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using nlohmann::json;

namespace
{
struct FormatName
{
    const char* name;
    TextureFormat format;
};

// What a source may ask for: the uncompressed formats every device takes,
// and the ETC formats this builder encodes (a device without them decodes
// them on upload).
const FormatName kFormats[] = {
    {"RGBA32", TextureFormat::RGBA32}, {"ARGB32", TextureFormat::ARGB32},     {"RGB24", TextureFormat::RGB24},
    {"Alpha8", TextureFormat::Alpha8}, {"RGB565", TextureFormat::RGB565},     {"RGBA4444", TextureFormat::RGBA4444},
    {"ETC_RGB4", TextureFormat::ETC_RGB4}, {"ETC2_RGB", TextureFormat::ETC2_RGB},
    {"ETC2_RGBA8", TextureFormat::ETC2_RGBA8},
};

// The match is exact, case included. format is written on a match alone, and a value that is not a
// string, such as the null of a missing key, is refused.
bool FormatFromName(const json& value, TextureFormat& format)
{
    if (!value.is_string())
        return false;
    for (const FormatName& entry : kFormats)
        if (value.get<std::string>() == entry.name)
        {
            format = entry.format;
            return true;
        }
    return false;
}

// The decoded images are engine objects, so their unique_ptr has to release them through the
// engine instead of with delete.
struct ObjectDeleter
{
    void operator()(Object* object) const { DestroyObjectAndFree(object); }
};
using DecodedImage = std::unique_ptr<Texture2D, ObjectDeleter>;

// The built-in textures the player's own resources carry, made in code.
// "Soft.psd" is the spot lights' default cookie: a soft disc that is 1 at
// the centre and reaches 0 just inside the border, so a clamped lookup
// outside the cone gives no light. "Arial.ttf" is the built-in font's
// texture: 256 x 256 Alpha8, empty, filled with glyphs at run time.
bool FillBuiltinTexture(Texture2D& texture, const json& name, std::string& error)
{
    if (name.is_string() && name.get<std::string>() == "Arial.ttf")
    {
        if (texture.GetDimension() != kTextureDimension2D ||
            !texture.InitTexture(256, 256, TextureFormat::Alpha8, 0, 1))
        {
            error = "image: \"Arial.ttf\" is a Texture2D";
            return false;
        }
        ImageReference target;
        // Clears 256 whole rows by the row's byte count, so any padding at the end of a row is
        // zeroed too.
        if (texture.GetWriteImageReference(target, 0, 0))
            std::memset(target.GetImageData(), 0, static_cast<size_t>(target.GetRowBytes()) * 256);
        return true;
    }
    if (!name.is_string() || name.get<std::string>() != "Soft.psd")
    {
        error = "image: \"builtin\" must be \"Soft.psd\" or \"Arial.ttf\"";
        return false;
    }
    constexpr int kSize = 64;
    // The dimension is tested first, so a Cubemap is refused before InitTexture can change it.
    if (texture.GetDimension() != kTextureDimension2D ||
        !texture.InitTexture(kSize, kSize, TextureFormat::Alpha8, kTextureCreateMipmaps, 1))
    {
        error = "image: \"Soft.psd\" is a Texture2D";
        return false;
    }
    ImageReference target;
    if (!texture.GetWriteImageReference(target, 0, 0))
    {
        error = "image: no pixels to write";
        return false;
    }
    for (int y = 0; y < kSize; ++y)
    {
        // Rows are stepped by the image's own row size, which need not equal kSize.
        UInt8* row = target.GetImageData() + static_cast<size_t>(y) * target.GetRowBytes();
        for (int x = 0; x < kSize; ++x)
        {
            // Maps texel centres to -1..1 across the texture: x = 0 gives 0.5 / 32 - 1 = -0.984
            // and x = 31 gives -0.016, so the disc is centred between the four middle texels.
            const float dx = (x + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float dy = (y + 0.5f) / (kSize * 0.5f) - 1.0f;
            // The light fades linearly and reaches 0 at a distance of 0.95. Border texels lie at
            // least 0.984 out, so the clamp makes them 0; the four middle ones, 0.022 out, get
            // 0.977 and are stored as 249.
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / 0.95f, 0.0f, 1.0f);
            row[x] = static_cast<UInt8>(std::floor(falloff * 255.0f + 0.5f));
        }
    }
    // The smaller levels are built from level 0, so its texels must be complete by now.
    texture.RebuildMipMap();
    return true;
}

/// The texture's image in its ETC format, encoded from the decoded PNG's
/// texels (widened to RGBA32 by the blitter first).
bool FillEncodedImage(Texture2D& texture, const Texture2D& decoded, TextureFormat format, std::string& error)
{
    const int width = decoded.GetDataWidth(), height = decoded.GetDataHeight();
    ImageReference source;
    if (!decoded.GetImageReferenceForMip(source, 0, 0))
    {
        error = "image: no pixels to encode";
        return false;
    }
    std::vector<UInt8> rgba(static_cast<size_t>(width) * height * 4);
    // A view over the vector's memory, not a copy: the blit below writes straight into rgba, in
    // tight rows of width * 4 bytes, and rgba has to outlive the view.
    ImageReference rgbaView(width, height, width * 4, TextureFormat::RGBA32, rgba.data());
    rgbaView.BlitImage(source, kBlitNoScale);
    // The last branch takes whatever the first two do not. Of the formats in kFormats that is
    // ETC2_RGBA8, so a further compressed format added there needs a branch here.
    const auto encode = format == TextureFormat::ETC_RGB4   ? ETCEncoder::EncodeETC1
                        : format == TextureFormat::ETC2_RGB ? ETCEncoder::EncodeETC2RGB
                                                            : ETCEncoder::EncodeETC2RGBA8;
    const std::vector<uint8_t> blocks = encode(rgba.data(), width, height);
    // The size comparison guards the copy below: the encoded blocks must fit the storage that
    // InitTexture made.
    if (!texture.InitTexture(width, height, format, 0, 1) || texture.GetRawImageDataSize() < blocks.size())
    {
        error = FormatString("image: an ETC texture cannot be %d x %d", width, height);
        return false;
    }
    std::memcpy(texture.GetRawImageData(), blocks.data(), blocks.size());
    return true;
}

/// The PNG at the name (relative to the folder) decoded into a new ARGB32 texture.
DecodedImage DecodePNG(const json& name, const std::string& folder, std::string& error)
{
    if (!name.is_string())
    {
        error = "image: a PNG must be named by a path inside the source's folder";
        return nullptr;
    }
    std::string bytes;
    // The reader's message goes to a local string first, so that error gets it with the "image: "
    // prefix.
    if (std::string reason; !ReadSourceFolderFile(folder, name.get<std::string>(), bytes, reason))
    {
        error = "image: " + reason;
        return nullptr;
    }
    if (bytes.empty())
    {
        error = "image: " + name.get<std::string>() + " is empty";
        return nullptr;
    }
    // Owned from the start, so the failing return below frees the texture as well.
    DecodedImage decoded(ProduceObject<Texture2D>());
    if (!LoadPNGIntoTexture(*decoded, reinterpret_cast<const UInt8*>(bytes.data()), bytes.size()))
    {
        error = "image: " + name.get<std::string>() + " is not a PNG the loader takes";
        return nullptr;
    }
    return decoded;
}
} // namespace

bool FillTextureFromImageSource(Texture2D& texture, const json& image, const std::string& sourceFolder,
                                std::string& error)
{
    // A built-in brings its own size, format and mip setting, so no other key may accompany it.
    if (image.contains("builtin"))
    {
        if (image.size() != 1)
        {
            error = "image: \"builtin\" stands alone";
            return false;
        }
        return FillBuiltinTexture(texture, image["builtin"], error);
    }
    // The texture decides which key names the files, so "faces" on a Texture2D, or "png" on a
    // Cubemap, is reported as an unknown key.
    const bool cube = texture.GetDimension() == kTextureDimensionCube;
    const char* filesKey = cube ? "faces" : "png";
    for (json::const_iterator key = image.begin(); key != image.end(); ++key)
        if (key.key() != filesKey && key.key() != "format" && key.key() != "mipmaps")
        {
            error = "image: unknown key \"" + key.key() + "\" (expected \"" + filesKey +
                    "\", \"format\" and \"mipmaps\")";
            return false;
        }
    TextureFormat format = TextureFormat::RGBA32;
    // There is no default format: a missing key reads as null, which the lookup refuses. The
    // RGBA32 above is just an initial value.
    if (!FormatFromName(image.value("format", json()), format))
    {
        error = "image: \"format\" must be RGBA32, ARGB32, RGB24, Alpha8, RGB565, RGBA4444, ETC_RGB4, ETC2_RGB or "
                "ETC2_RGBA8";
        return false;
    }
    const json mipmaps = image.value("mipmaps", json(true));
    if (!mipmaps.is_boolean())
    {
        error = "image: \"mipmaps\" must be true or false";
        return false;
    }
    const json files = image.value(filesKey, json());
    // Reads as cube ? (not a list, or not six long) : not a string, because ?: binds more loosely
    // than ||.
    if (cube ? !files.is_array() || files.size() != 6 : !files.is_string())
    {
        error = cube ? "image: a Cubemap's \"faces\" must name six PNGs" : "image: \"png\" must name a PNG";
        return false;
    }

    std::vector<DecodedImage> decoded;
    // A single PNG is wrapped in a list of one, so both kinds of texture share the loop. The first
    // image is compared with itself and passes.
    for (const json& name : cube ? files : json::array({files}))
    {
        decoded.push_back(DecodePNG(name, sourceFolder, error));
        if (decoded.back() == nullptr)
            return false;
        if (decoded.back()->GetDataWidth() != decoded.front()->GetDataWidth() ||
            decoded.back()->GetDataHeight() != decoded.front()->GetDataHeight())
        {
            error = "image: the faces must all have the size of the first";
            return false;
        }
    }
    if (TextureFormatIsCompressed(format))
    {
        // Encoded once, at its own size: the encoder makes no mip chain.
        if (cube || mipmaps.get<bool>())
        {
            error = "image: an ETC texture is a Texture2D with \"mipmaps\": false";
            return false;
        }
        return FillEncodedImage(texture, *decoded.front(), format, error);
    }
    const int width = decoded.front()->GetDataWidth();
    const int height = decoded.front()->GetDataHeight();
    const int imageCount = static_cast<int>(decoded.size());
    if (!texture.InitTexture(width, height, format, mipmaps.get<bool>() ? kTextureCreateMipmaps : 0, imageCount))
    {
        error = FormatString("image: a %s cannot be %d x %d%s", Object::GetClassNameByID(texture.GetClassID()).c_str(), width, height,
                             cube ? " (faces are square powers of two)" : "");
        return false;
    }
    // The position in "faces" is the frame index, so the order of the list decides which face a
    // PNG fills.
    for (int frame = 0; frame < imageCount; ++frame)
    {
        ImageReference source, target;
        if (!decoded[static_cast<size_t>(frame)]->GetImageReferenceForMip(source, 0, 0) ||
            !texture.GetWriteImageReference(target, frame, 0))
        {
            error = "image: no pixels to convert";
            return false;
        }
        target.BlitImage(source, kBlitNoScale);
    }
    // Runs after the loop because the mip levels derive from the level 0 images blitted there.
    texture.RebuildMipMap();
    return true;
}
