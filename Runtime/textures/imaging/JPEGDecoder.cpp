// JPEG bytes into an RGB24 texture through libjpeg, from memory. Data that
// ends before the image does decodes as far as it goes: the source then
// feeds an end-of-image marker and the library fills the rest.

#include "Runtime/core/utilities/ImageSizeBound.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/imaging/JPEGSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>

#include <jerror.h>

namespace
{
struct JpegMemorySource
{
    jpeg_source_mgr manager;
    JOCTET endOfImage[2];
};

void InitSource(j_decompress_ptr)
{
}

void TermSource(j_decompress_ptr)
{
}

boolean FillInputBuffer(j_decompress_ptr info)
{
    JpegMemorySource* source = reinterpret_cast<JpegMemorySource*>(info->src);
    WARNMS(info, JWRN_JPEG_EOF);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->manager.next_input_byte = source->endOfImage;
    source->manager.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    // A skip past the end leaves only the end-of-image marker. Stepping over
    // the fed marker two bytes at a time until the count ran out took tens of
    // thousands of refills for a marker length from a cut-off file, to read
    // the same marker next.
    if (count > static_cast<long>(source->bytes_in_buffer))
    {
        FillInputBuffer(info);
        return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void InstallMemorySource(j_decompress_ptr info, const void* data, size_t size)
{
    JpegMemorySource* source = static_cast<JpegMemorySource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillInputBuffer;
    source->manager.skip_input_data = SkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    source->manager.next_input_byte = static_cast<const JOCTET*>(data);
    source->manager.bytes_in_buffer = size;
    info->src = &source->manager;
}

// Runs the library inside the recovery point; no object with a destructor
// lives in this frame.
bool Decode(Texture2D& texture, const void* data, size_t size)
{
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    info.err = InitJpegErrorManager(errors);
    if (setjmp(errors.recovery))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    InstallMemorySource(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (static_cast<long long>(info.image_width) * info.image_height > kMaxDecodedImagePixels)
    {
        ErrorString(FormatString("JPEG image of %ux%u pixels is larger than images loaded at run time may be",
                                 info.image_width, info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Before the library's buffers and the texture are sized.
    if (!JPEGSizeFitsFileBytes(info.image_width, info.image_height, size))
    {
        ErrorString(FormatString("JPEG size %ux%u cannot come from a file of %zu bytes", info.image_width,
                                 info.image_height, size));
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (components != 1 && components != 3)
    {
        // The library gives such images only as their four inks.
        const char* space = info.jpeg_color_space == JCS_CMYK ? "CMYK" : info.jpeg_color_space == JCS_YCCK ? "YCCK" : "an unknown";
        ErrorString(FormatString("JPEG image in %s colour (%d components) cannot be loaded: only greyscale and colour "
                                 "(YCbCr or RGB) JPEGs are",
                                 space, components));
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const JDIMENSION stride = info.output_width * static_cast<JDIMENSION>(components);
    JSAMPARRAY scanline = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, stride, 1);

    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height ||
        texture.GetTextureFormat() != TextureFormat::RGB24 || texture.GetRawImageData() == nullptr)
    {
        // Every row is decoded into it before it is read.
        const int flags = (texture.HasMipMap() ? kTextureCreateMipmaps : 0) | kTextureCreateUnfilled;
        if (!texture.InitTexture(width, height, TextureFormat::RGB24, flags, 1))
        {
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    ImageReference image;
    if (!texture.GetWriteImageReference(image, 0, 0) || height == 0 || image.GetWidth() != width ||
        image.GetHeight() != height)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    int row = height - 1;
    while (info.output_scanline < info.output_height && row >= 0)
    {
        jpeg_read_scanlines(&info, scanline, 1);
        UInt8* destination = image.GetRowPtr(row);
        const JSAMPLE* source = scanline[0];
        // This library stores red first: triplets are copied as they are.
        if (components == 3)
            std::memcpy(destination, source, static_cast<size_t>(width) * 3);
        else
            for (int x = 0; x < width; ++x)
                destination[x * 3] = destination[x * 3 + 1] = destination[x * 3 + 2] = source[x];
        --row;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool LoadJPGIntoTexture(Texture2D& texture, const void* data, size_t size)
{
    // Anything that does not open with the start-of-image marker is no JPEG;
    // the library would report it as an error.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (data == nullptr || size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    return Decode(texture, data, size);
}
