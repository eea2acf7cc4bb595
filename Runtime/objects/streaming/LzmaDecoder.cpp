#include "Runtime/objects/streaming/LzmaDecoder.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/streaming/LzmaStreamAllocator.h"

#include <lzma.h>

#include <algorithm>
#include <limits>

namespace
{
void* AllocateForLzma(void*, size_t count, size_t size)
{
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size)
        return nullptr;
    return LzmaStreamAllocate(count * size);
}

void FreeForLzma(void*, void* block)
{
    LzmaStreamFree(block);
}

const lzma_allocator kLzmaAllocator = {AllocateForLzma, FreeForLzma, nullptr};
} // namespace

struct LzmaDecoder::State
{
    lzma_stream stream = LZMA_STREAM_INIT;
};

int LzmaDecoder::Start(const UInt8* properties, UInt32 decodedSize)
{
    Stop();
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_ret result = lzma_properties_decode(&filters[0], &kLzmaAllocator, properties, kPropertiesSize);
    if (result != LZMA_OK)
        return static_cast<int>(result);

    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    const uint32_t neededDictionary = std::min(options->dict_size, std::max<uint32_t>(decodedSize, LZMA_DICT_SIZE_MIN));
    m_CutDictionarySize = neededDictionary > kMaxDictionarySize ? options->dict_size : 0;
    options->dict_size = std::min(neededDictionary, kMaxDictionarySize);

    State* state = VELTO_NEW(State, kMemFile)();
    if (state == nullptr)
    {
        LzmaStreamFree(options);
        return static_cast<int>(LZMA_MEM_ERROR);
    }
    state->stream.allocator = &kLzmaAllocator;
    result = lzma_raw_decoder(&state->stream, filters);
    LzmaStreamFree(options);
    if (result != LZMA_OK)
    {
        lzma_end(&state->stream);
        VELTO_DELETE(state, kMemFile);
        return static_cast<int>(result);
    }
    m_State = state;
    return 0;
}

LzmaDecoder::Result LzmaDecoder::Decode(const UInt8* input, size_t inputLength, size_t& inputUsed, UInt8* output,
                                        size_t outputRoom, size_t& produced)
{
    inputUsed = 0;
    produced = 0;
    if (m_State == nullptr)
        return kDecodeFailed;
    lzma_stream& stream = m_State->stream;
    stream.next_in = input;
    stream.avail_in = inputLength;
    stream.next_out = output;
    stream.avail_out = outputRoom;
    const lzma_ret result = lzma_code(&stream, LZMA_RUN);
    inputUsed = inputLength - stream.avail_in;
    produced = outputRoom - stream.avail_out;
    switch (result)
    {
    case LZMA_OK:
    case LZMA_BUF_ERROR: // no progress possible with what was given: wait for more
        return kDecodeOk;
    case LZMA_STREAM_END:
        return kDecodeEnded;
    default:
        return kDecodeFailed;
    }
}

void LzmaDecoder::Stop()
{
    if (m_State == nullptr)
        return;
    lzma_end(&m_State->stream);
    VELTO_DELETE(m_State, kMemFile);
    m_State = nullptr;
}
