// PNG files on arbitrary bytes, through the image loader the stand-ins use
// for photos and launch images.

#include "Host/UIKit/Image.h"

#include "fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    HostUIKit::Image::FromPNGFile(WriteFuzzInputFile("photo.png", data, size), &error);
    return 0;
}
