/*
 * Resizes RGBA frames by averaging source pixels and writes them as PNG files through libpng. The
 * two functions share no state, and both expect tightly packed rows of four bytes per pixel.
 * Scaling keeps the rows in order and only the writer flips them, so a scaled frame can go
 * straight into it.
 */
#include "Host/Reelcast/ThumbnailImage.h"

#include <png.h>

#include <algorithm>

#include <cstdio>
#include <memory>

namespace HostReelcast
{
std::vector<uint8_t> BoxScale(const uint8_t* rgba, int width, int height, int toWidth, int toHeight)
{
    std::vector<uint8_t> scaled(static_cast<size_t>(toWidth) * toHeight * 4);
    for (int y = 0; y < toHeight; ++y)
    {
        // Multiplying in 64 bits before dividing makes neighbouring boxes meet without gaps: 5
        // rows scaled to 2 give rows 0-1 and 2-4.
        const int top = static_cast<int>(static_cast<int64_t>(y) * height / toHeight);
        // When enlarging, a box can come out empty: 2 rows scaled to 4 give 0 to 0 for y = 0.
        // Taking at least one row keeps the divisor below above zero.
        const int bottom = std::max(top + 1, static_cast<int>(static_cast<int64_t>(y + 1) * height / toHeight));
        for (int x = 0; x < toWidth; ++x)
        {
            const int left = static_cast<int>(static_cast<int64_t>(x) * width / toWidth);
            const int right = std::max(left + 1, static_cast<int>(static_cast<int64_t>(x + 1) * width / toWidth));
            uint64_t sums[4] = {};
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column)
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += rgba[(static_cast<size_t>(row) * width + column) * 4 + channel];
            const uint64_t count = static_cast<uint64_t>(bottom - top) * (right - left);
            // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2
            // = 3, not 2.
            for (int channel = 0; channel < 4; ++channel)
                scaled[(static_cast<size_t>(y) * toWidth + x) * 4 + channel] =
                    static_cast<uint8_t>((sums[channel] + count / 2) / count);
        }
    }
    return scaled;
}

bool WriteThumbnailPng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // Allocated before setjmp so that a jump back finds the vector already built, and the return
    // there frees it.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // libpng reports a failure in the calls below by jumping back here, which is why none of them
    // is checked.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The last row in memory is the top of the picture, so it is written first; alpha is dropped.
    for (int y = height - 1; y >= 0; --y)
    {
        const uint8_t* source = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                row[static_cast<size_t>(x) * 3 + channel] = source[x * 4 + channel];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace HostReelcast
