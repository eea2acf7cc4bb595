#pragma once
// A raw LZMA1 decoder for the classic LZMA stream of a web stream container:
// started with the five property bytes, then fed the coded data after the
// 13-byte LZMA header. Its memory comes from the LZMA stream allocator.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

class LzmaDecoder
{
public:
    enum Result
    {
        kDecodeOk,     // keep going: more input or more output room may give more
        kDecodeEnded,  // the coded data ended (end marker); nothing more will come
        kDecodeFailed, // the coded data is damaged
    };

    /// The size of the classic LZMA header: properties, then a 64-bit size.
    static constexpr size_t kHeaderSize = 13;
    static constexpr size_t kPropertiesSize = 5;
    /// The largest dictionary a decoder sets up (64 MiB, the largest any
    /// common encoder preset uses). The properties may claim up to 4 GiB for a
    /// stream of a few bytes; the dictionary is taken whole at the start.
    static constexpr UInt32 kMaxDictionarySize = 64u << 20;

    LzmaDecoder() = default;
    ~LzmaDecoder() { Stop(); }
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;

    /// Sets up decoding of decodedSize bytes coded with these properties.
    /// 0 on success, else the decoder library's error code. A dictionary
    /// larger than the decoded data is cut to it: no match can reach further.
    /// One larger than kMaxDictionarySize is cut to that: data whose matches
    /// reach further back then fails to decode, as damaged data does.
    int Start(const UInt8* properties, UInt32 decodedSize);
    /// Decodes from input into at most outputRoom bytes of output; inputUsed
    /// and produced tell how much of each was taken.
    Result Decode(const UInt8* input, size_t inputLength, size_t& inputUsed, UInt8* output, size_t outputRoom,
                  size_t& produced);
    /// Frees the decoder's memory; Start may be called again.
    void Stop();
    bool IsStarted() const { return m_State != nullptr; }
    /// The dictionary size the properties asked for when Start cut it to
    /// kMaxDictionarySize, else 0: a decoding failure may come from the cut.
    UInt32 GetCutDictionarySize() const { return m_CutDictionarySize; }

private:
    struct State;
    State* m_State = nullptr;
    UInt32 m_CutDictionarySize = 0;
};
