// image_oracle: libpng's and libjpeg's own decodes for imgtool's check, a
// program apart from the engine's loaders.
//
//     image_oracle decode IMAGE PIXELS   RGBA rows from the top; prints "width height"
//     image_oracle make-jpeg JPEG        an asymmetric 13 x 7 RGB JPEG

#include "Runtime/textures/tests/ImageOracles.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

int Decode(const std::string& input, const std::string& output)
{
    std::ifstream file(input, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const bool jpeg = bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    const texturetest::Decoded decoded =
        jpeg ? texturetest::OracleJPEG(bytes) : texturetest::OraclePNG(bytes.data(), bytes.size());
    if (decoded.width == 0)
        return 1;
    std::vector<uint8_t> rgba;
    for (size_t at = 0; at < decoded.pixels.size(); at += static_cast<size_t>(decoded.channels))
    {
        rgba.insert(rgba.end(), decoded.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                    decoded.pixels.begin() + static_cast<std::ptrdiff_t>(at + 3));
        rgba.push_back(decoded.channels == 4 ? decoded.pixels[at + 3] : 255);
    }
    std::printf("%d %d\n", decoded.width, decoded.height);
    return WriteAll(output, rgba) ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0)
        return Decode(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "make-jpeg") == 0)
        return WriteAll(argv[2], texturetest::MakeJPEG(13, 7, 3)) ? 0 : 1;
    std::fprintf(stderr, "usage: image_oracle decode IMAGE PIXELS | make-jpeg JPEG\n");
    return 2;
}
