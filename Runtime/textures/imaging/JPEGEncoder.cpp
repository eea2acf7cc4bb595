// Image views to baseline JPEG files in memory through libjpeg: rows go out
// in blocks of 65535 bytes appended to the caller's array.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/imaging/JPEGSupport.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kJpegBlockBytes = 65535;

// The library knows only the manager, which must stay the first member because the callbacks cast
// info->dest back to this struct.
struct JpegArrayDestination
{
    jpeg_destination_mgr manager;
    JOCTET* buffer;
    // Stays 0 until jpeg_finish_compress calls TermDestination, so it is read only after that.
    size_t lastBlockBytes;
    size_t fullBlocks;
    dynamic_array<UInt8>* target;
};

void AppendBytes(dynamic_array<UInt8>& bytes, const JOCTET* source, size_t count)
{
    const size_t before = bytes.size();
    bytes.resize_uninitialized(before + count);
    std::memcpy(bytes.data() + before, source, count);
}

void InitDestination(j_compress_ptr info)
{
    JpegArrayDestination* destination = reinterpret_cast<JpegArrayDestination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kJpegBlockBytes;
    destination->lastBlockBytes = 0;
    destination->fullBlocks = 0;
}

// Called when the buffer is full. The whole block is taken without looking at free_in_buffer, and
// both fields are reset because the library goes on writing where they point. TRUE says the data
// was consumed; FALSE would suspend compression.
boolean EmptyOutputBuffer(j_compress_ptr info)
{
    JpegArrayDestination* destination = reinterpret_cast<JpegArrayDestination*>(info->dest);
    AppendBytes(*destination->target, destination->buffer, kJpegBlockBytes);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kJpegBlockBytes;
    ++destination->fullBlocks;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    JpegArrayDestination* destination = reinterpret_cast<JpegArrayDestination*>(info->dest);
    // A file of 70000 bytes has sent one full block by now: free_in_buffer is 61070, which leaves
    // 65535 - 61070 = 4465 bytes.
    destination->lastBlockBytes = kJpegBlockBytes - destination->manager.free_in_buffer;
}

// The library's work inside the recovery point; no object with a destructor
// lives in this frame.
bool Compress(const Image& image, JOCTET* buffer, dynamic_array<UInt8>& bytes, int quality)
{
    // Zeroed so that the destroy call after an early jump finds no memory manager to tear down.
    jpeg_compress_struct info{};
    JpegErrorManager errors;
    info.err = InitJpegErrorManager(errors);
    if (setjmp(errors.recovery))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // Lives in the library's permanent pool, which jpeg_destroy_compress frees, so lastBlockBytes
    // has to be read before that call.
    JpegArrayDestination* destination = static_cast<JpegArrayDestination*>((*info.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(JpegArrayDestination)));
    destination->manager.init_destination = InitDestination;
    destination->manager.empty_output_buffer = EmptyOutputBuffer;
    destination->manager.term_destination = TermDestination;
    destination->buffer = buffer;
    destination->target = &bytes;
    info.dest = &destination->manager;

    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; the quality follows because the
    // defaults write their own tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 0, 100), FALSE);
    jpeg_start_compress(&info, TRUE);
    // JPEG stores the top row first, while row 0 of the image is the bottom one.
    for (int row = image.GetHeight() - 1; row >= 0; --row)
    {
        JSAMPROW line = image.GetRowPtr(row);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    AppendBytes(bytes, buffer, destination->lastBlockBytes);
    jpeg_destroy_compress(&info);
    return true;
}
} // namespace

bool EncodeImageToJPG(const ImageReference& source, dynamic_array<UInt8>& bytes, int quality)
{
    if (source.IsEmpty())
        return false;
    // This library takes red first.
    Image image(source.GetWidth(), source.GetHeight(), TextureFormat::RGB24);
    image.BlitImage(source, kBlitNoScale);
    // Allocated in this frame, not in Compress, so it is freed on both outcomes, including a jump
    // out of the library.
    JOCTET* buffer = static_cast<JOCTET*>(VELTO_MALLOC_ALIGNED(kMemMallocFree, kJpegBlockBytes, 16));
    if (buffer == nullptr)
        return false;
    const bool encoded = Compress(image, buffer, bytes, quality);
    VELTO_FREE(kMemMallocFree, buffer);
    return encoded;
}
