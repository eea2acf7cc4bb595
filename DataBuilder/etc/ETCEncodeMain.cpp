// etc-encode FORMAT WIDTH HEIGHT: RGBA8 texels on standard input, the
// texels the format ships them as (encoded by the builder's encoder, decoded
// by the engine's decoder) on standard output. The content generators ask
// it what an atlas would look like as ETC before they choose the format.

#include "DataBuilder/etc/ETCEncoder.h"
#include "Runtime/image/decode/DecompressTextureImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    struct Named
    {
        const char* name;
        std::vector<uint8_t> (*encode)(const uint8_t*, int, int);
        TextureFormat decodeAs; // ETC1 blocks read as ETC2 alike: the encoder keeps the differential colour in range
    };
    static const Named kFormats[] = {
        {"ETC_RGB4", ETCEncoder::EncodeETC1, TextureFormat::ETC2_RGB},
        {"ETC2_RGB", ETCEncoder::EncodeETC2RGB, TextureFormat::ETC2_RGB},
        {"ETC2_RGBA8", ETCEncoder::EncodeETC2RGBA8, TextureFormat::ETC2_RGBA8},
    };
    const Named* named = nullptr;
    for (const Named& n : kFormats)
        if (argc == 4 && std::strcmp(argv[1], n.name) == 0)
            named = &n;
    const int width = argc == 4 ? std::atoi(argv[2]) : 0, height = argc == 4 ? std::atoi(argv[3]) : 0;
    if (named == nullptr || width <= 0 || height <= 0 || width > 8192 || height > 8192)
    {
        std::fprintf(stderr, "usage: etc-encode ETC_RGB4|ETC2_RGB|ETC2_RGBA8 WIDTH HEIGHT < rgba > rgba\n");
        return 2;
    }
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    if (std::fread(texels.data(), 1, texels.size(), stdin) != texels.size())
    {
        std::fprintf(stderr, "etc-encode: fewer than %d x %d RGBA texels on standard input\n", width, height);
        return 1;
    }
    const std::vector<uint8_t> blocks = named->encode(texels.data(), width, height);
    // The decoder writes whole blocks.
    const TextureFormat format = named->decodeAs;
    const int blockWidth = (width + 3) / 4 * 4, blockHeight = (height + 3) / 4 * 4;
    std::vector<uint8_t> decoded(static_cast<size_t>(blockWidth) * blockHeight * 4);
    if (!DecompressTextureImage(format, width, height, blocks.data(), blocks.size(), blockWidth, blockHeight,
                                decoded.data()))
    {
        std::fprintf(stderr, "etc-encode: the engine's decoder refused the blocks\n");
        return 1;
    }
    for (int y = 0; y < height; ++y)
        if (std::fwrite(&decoded[static_cast<size_t>(y) * blockWidth * 4], 1, static_cast<size_t>(width) * 4, stdout) !=
            static_cast<size_t>(width) * 4)
            return 1;
    return 0;
}
