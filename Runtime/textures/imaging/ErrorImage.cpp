#include "Runtime/textures/imaging/ImageDecoding.h"

#include <array>

namespace
{
// Top row first, as the image shows: R red, W white.
constexpr const char* kRows[8] = {
    "WWRRRRWW", "WRRWWRRW", "WRRWWRRW", "WWWWRRWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWRRWWW",
};

std::array<unsigned char, 192> MakeErrorImage()
{
    std::array<unsigned char, 192> pixels{};
    for (int row = 0; row < 8; ++row)
    {
        // Memory holds the bottom row first.
        const char* line = kRows[7 - row];
        for (int x = 0; x < 8; ++x)
        {
            unsigned char* pixel = &pixels[static_cast<size_t>(row * 8 + x) * 3];
            const bool red = line[x] == 'R';
            pixel[0] = 255;
            pixel[1] = red ? 0 : 255;
            pixel[2] = red ? 0 : 255;
        }
    }
    return pixels;
}
} // namespace

const unsigned char* GetErrorImageRGB24()
{
    static const std::array<unsigned char, 192> image = MakeErrorImage();
    return image.data();
}
