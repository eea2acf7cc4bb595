/*
 * Runs raw LZMA1 streams through liblzma behind a C interface of opaque handles. The encoder and
 * decoder openers fill an LzmaCoder's options and share Open, which starts the liblzma stream or
 * deletes the coder. The caller then repeats LzmaCoderRun with fresh buffers until it answers
 * kLzmaCoderStreamEnd or an error, and hands the handle to LzmaCoderClose. No buffer is kept here
 * between runs; the progress lives in the coder's lzma_stream.
 */
#include "Libraries/LzmaCoder.h"

#include <lzma.h>

#include <cstdlib>
#include <new>

namespace
{
struct LzmaCoder
{
    // liblzma requires this initial value: it marks the stream as holding no state yet, so the
    // first initialisation does not read garbage pointers.
    lzma_stream stream = LZMA_STREAM_INIT;
    lzma_options_lzma options{};
};

bool DefaultOptions(lzma_options_lzma& options)
{
    // lzma_lzma_preset returns true on failure, hence the negation.
    return !lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
}

LzmaCoderStatus StatusOf(lzma_ret result)
{
    switch (result)
    {
        case LZMA_OK: return kLzmaCoderMore;
        case LZMA_STREAM_END: return kLzmaCoderStreamEnd;
        case LZMA_MEM_ERROR:
        case LZMA_MEMLIMIT_ERROR: return kLzmaCoderOutOfMemory;
        case LZMA_OPTIONS_ERROR: return kLzmaCoderBadProperties;
        // LzmaCoderRun filters out the buffer errors that came with progress, so here the coder is
        // stuck.
        case LZMA_BUF_ERROR: return kLzmaCoderTruncated;
        default: return kLzmaCoderCorrupt;
    }
}

void* Open(LzmaCoder* coder, bool decoder, int32_t* status)
{
    // The EXT variant of LZMA1 takes the uncompressed size and the end-marker rule from the
    // options. The LZMA_VLI_UNKNOWN entry ends the chain.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &coder->options}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_ret result = decoder ? lzma_raw_decoder(&coder->stream, filters)
                                    : lzma_raw_encoder(&coder->stream, filters);
    if (result == LZMA_OK)
        return coder;
    if (status != nullptr)
        *status = StatusOf(result);
    // Open owns the coder on failure, so the openers return its result without any cleanup.
    delete coder;
    return nullptr;
}
} // namespace

extern "C"
{
int32_t LzmaEncoderProperties(uint8_t* properties)
{
    lzma_options_lzma options{};
    if (properties == nullptr || !DefaultOptions(options))
        return 0;
    // The buffer needs kLzmaPropertiesSize bytes. For the default preset (lc 3, lp 0, pb 2) the
    // first byte is (2 * 5 + 0) * 9 + 3 = 93.
    const lzma_filter filter = {LZMA_FILTER_LZMA1, &options};
    return lzma_properties_encode(&filter, properties) == LZMA_OK ? 1 : 0;
}

void* LzmaCoderOpenEncoder(int64_t length)
{
    if (length < 0)
        return nullptr;
    LzmaCoder* coder = new (std::nothrow) LzmaCoder;
    if (coder == nullptr || !DefaultOptions(coder->options))
    {
        delete coder;
        return nullptr;
    }
    coder->options.ext_flags = 0;
    lzma_set_ext_size(coder->options, static_cast<uint64_t>(length));
    return Open(coder, false, nullptr);
}

// On success *status still reads kLzmaCoderBadProperties, so the outcome is told by the returned
// pointer alone.
void* LzmaCoderOpenDecoder(const uint8_t* properties, int64_t length, int32_t* status)
{
    *status = kLzmaCoderBadProperties;
    if (properties == nullptr || length < -1)
        return nullptr;
    lzma_filter filter = {LZMA_FILTER_LZMA1, nullptr};
    if (lzma_properties_decode(&filter, nullptr, properties, kLzmaPropertiesSize) != LZMA_OK)
        return nullptr;
    LzmaCoder* coder = new (std::nothrow) LzmaCoder;
    if (coder == nullptr)
    {
        // With a null allocator liblzma takes the decoded options from malloc, so free releases
        // them, here and after the copy below.
        std::free(filter.options);
        *status = kLzmaCoderOutOfMemory;
        return nullptr;
    }
    coder->options = *static_cast<lzma_options_lzma*>(filter.options);
    std::free(filter.options);
    // No distance reaches past the output's start, so a dictionary longer
    // than the output is never needed: a header naming 4 GB for a few bytes
    // must not allocate 4 GB.
    const uint64_t dictionaryBound = length < 0 ? kLzmaMaxUnknownLengthDictionary : static_cast<uint64_t>(length);
    // A header asking for 4 GB with a length of 100 gets LZMA_DICT_SIZE_MIN, liblzma's smallest.
    // The cast cannot overflow, as the bound is below a 32-bit size here.
    if (coder->options.dict_size > dictionaryBound)
        coder->options.dict_size = dictionaryBound < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN
                                                                        : static_cast<uint32_t>(dictionaryBound);
    if (length < 0)
    {
        lzma_set_ext_size(coder->options, UINT64_MAX);
        coder->options.ext_flags = 0;
    }
    else
    {
        lzma_set_ext_size(coder->options, static_cast<uint64_t>(length));
        // With a known length the stream may end at that length or with an end marker as well.
        coder->options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    }
    return Open(coder, true, status);
}

int32_t LzmaCoderRun(void* handle, const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputCapacity,
                     int32_t finish, int32_t* consumed, int32_t* produced)
{
    *consumed = 0;
    *produced = 0;
    if (handle == nullptr || inputLength < 0 || outputCapacity <= 0 || output == nullptr ||
        (input == nullptr && inputLength > 0))
        return kLzmaCoderCorrupt;
    LzmaCoder* coder = static_cast<LzmaCoder*>(handle);
    coder->stream.next_in = input;
    coder->stream.avail_in = static_cast<size_t>(inputLength);
    coder->stream.next_out = output;
    coder->stream.avail_out = static_cast<size_t>(outputCapacity);
    // After a call with finish set, liblzma expects finish again and exactly the input left
    // unconsumed; otherwise it reports a program error, which becomes kLzmaCoderCorrupt.
    const lzma_ret result = lzma_code(&coder->stream, finish ? LZMA_FINISH : LZMA_RUN);
    *consumed = inputLength - static_cast<int32_t>(coder->stream.avail_in);
    *produced = outputCapacity - static_cast<int32_t>(coder->stream.avail_out);
    // Without progress liblzma answers a buffer error; with progress that is
    // only the caller's cue to come back with more room or input.
    if (result == LZMA_BUF_ERROR && (*consumed > 0 || *produced > 0))
        return kLzmaCoderMore;
    return StatusOf(result);
}

void LzmaCoderClose(void* handle)
{
    LzmaCoder* coder = static_cast<LzmaCoder*>(handle);
    if (coder == nullptr)
        return;
    // Frees liblzma's internal memory, which deleting the coder alone would leak.
    lzma_end(&coder->stream);
    delete coder;
}
}
