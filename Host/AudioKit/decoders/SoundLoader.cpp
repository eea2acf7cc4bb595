#include "Host/AudioKit/core/KitInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// Turns a path, bytes or the program's callbacks into a sound: a sample held
// in memory (PCM files keep their own format; compressed files are decoded
// whole and stored as 16-bit, rint(x * 32768) clipped) or a stream read
// through a decoder into a window as it plays. Tracker modules are always
// rendered whole. Sizes are computed in 64 bits and refused past 2^31 - 1.

namespace AudioKit
{
namespace
{
constexpr uint64_t kMaxSampleBytes = 0x7fffffffull;
// A stream's window holds 16 of the mixer's blocks: the mixer asks for the
// frames its next block reads and waits for them, so the window need only
// hold one block at the highest step a voice takes in practice (pitch 3 of a
// 48 kHz clip on an 11 kHz output is 13 frames a frame). It was 65,536
// frames whatever the block (512 KB a stereo stream at 1,024-frame blocks).
constexpr size_t kStreamWindowBlocks = 16;
constexpr unsigned kMaxUserReadBytes = 16384;

std::string Utf16ToUtf8(const uint16_t* text)
{
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i)
    {
        uint32_t c = text[i];
        if (c >= 0xd800 && c < 0xdc00 && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000)
        {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[i + 1] - 0xdc00);
            ++i;
        }
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
            out += static_cast<char>(0xc0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3f));
        else if (c < 0x10000)
            out += static_cast<char>(0xe0 | c >> 12), out += static_cast<char>(0x80 | ((c >> 6) & 0x3f)),
                out += static_cast<char>(0x80 | (c & 0x3f));
        else
            out += static_cast<char>(0xf0 | c >> 18), out += static_cast<char>(0x80 | ((c >> 12) & 0x3f)),
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3f)), out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
}

bool IsTracker(SoundType type)
{
    return type == kTypeIT || type == kTypeMOD || type == kTypeS3M || type == kTypeXM;
}

/// The sample's format from its layout, its frames from the bytes it holds.
Result TakePCMLayout(SoundImpl& sound, const PCMLayout& layout)
{
    sound.format = layout.format;
    sound.bits = layout.bits;
    sound.channels = layout.channels;
    sound.frequency = layout.frequency;
    sound.lengthFrames = sound.dataBytes / layout.BytesPerFrame();
    return kResultOK;
}

/// A sample's bytes in the kit's layout: little-endian, signed 8-bit.
Result CopyPCMSample(SoundImpl& sound, DataSource& source, const PCMLayout& layout)
{
    if (layout.dataBytes > kMaxSampleBytes)
        return kResultMemory;
    // Every byte kept is read from the source: a short read cuts the sample to what came.
    if (!sound.data.AllocateUninitialized(static_cast<size_t>(layout.dataBytes), kMemorySample))
        return kResultMemory;
    if (source.Seek(layout.dataOffset) != kResultOK)
        return kResultCannotSeek;
    Result result = kResultOK;
    const size_t got = source.Read(sound.data.Data(), static_cast<size_t>(layout.dataBytes), result);
    const size_t frameBytes = layout.BytesPerFrame();
    sound.dataBytes = got - got % frameBytes;
    uint8_t* data = sound.data.Data();
    const int sampleBytes = layout.bits / 8;
    if (layout.unsignedBytes)
        for (size_t i = 0; i < sound.dataBytes; ++i)
            data[i] = static_cast<uint8_t>(data[i] - 128);
    if (layout.bigEndian && sampleBytes > 1)
        for (size_t i = 0; i + sampleBytes <= sound.dataBytes; i += sampleBytes)
            for (int a = 0, b = sampleBytes - 1; a < b; ++a, --b)
                std::swap(data[i + a], data[i + b]);
    return TakePCMLayout(sound, layout);
}

/// The sample's frames read where the caller's bytes hold them, for a sound
/// opened on memory the caller keeps (kModeOpenMemoryPoint) whose frames are
/// already the mixer's (signed, little-endian): a clip's WAV bytes are not
/// held twice. A write (Lock, a recording) takes a copy first.
Result BorrowPCMSample(SoundImpl& sound, const uint8_t* bytes, size_t size, const PCMLayout& layout)
{
    const size_t frameBytes = layout.BytesPerFrame();
    const size_t held = static_cast<size_t>(std::min<uint64_t>(layout.dataBytes, size - layout.dataOffset));
    sound.dataBytes = held - held % frameBytes;
    sound.data.Borrow(bytes + layout.dataOffset, sound.dataBytes);
    return TakePCMLayout(sound, layout);
}

/// A value decoded as a float as a 16-bit one: rint of x 32768, clipped; a non-finite one is silence.
int16_t ToSixteen(float value)
{
    // Added to a value of magnitude under 2^22, 1.5 x 2^23 leaves it rounded
    // to an integer as rint rounds (to nearest, ties to even), held in the
    // low bits of the sum's mantissa (2^22 + the value), whose low 16 bits
    // are then the value as a 16-bit integer. Clipping before rounding gives
    // what clipping after does, the limits being integers.
    constexpr float kRounder = 12582912.0f;
    const float finite = std::fabs(value) <= std::numeric_limits<float>::max() ? value : 0.0f;
    const float scaled = finite * 32768.0f;
    const float low = scaled < -32768.0f ? -32768.0f : scaled;
    const float clipped = low > 32767.0f ? 32767.0f : low;
    const float rounded = clipped + kRounder;
    uint32_t bits;
    std::memcpy(&bits, &rounded, sizeof bits);
    return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

/// A block of decoded floats as 16-bit values. Without calls or branches,
/// eight values at a time through local blocks: a call to rint a value, and
/// in a sanitized fuzz build a checked and traced pointer step a value, made
/// this most of a long sound's load; a block's fixed indices need no check.
void ToSixteen(const float* in, size_t count, int16_t* out)
{
    const size_t whole = count / 8;
    for (size_t block = 0; block < whole; ++block)
    {
        float values[8];
        int16_t sixteen[8];
        std::memcpy(values, in + block * 8, sizeof values);
        for (int k = 0; k < 8; ++k)
            sixteen[k] = ToSixteen(values[k]);
        std::memcpy(out + block * 8, sixteen, sizeof sixteen);
    }
    for (size_t i = whole * 8; i < count; ++i)
        out[i] = ToSixteen(in[i]);
}

/// Decodes everything into 16-bit frames: straight into the sample when the
/// decoder knows its length, else through a growing buffer.
Result DecodeWhole(SoundImpl& sound, Decoder& decoder)
{
    const int channels = decoder.Channels();
    constexpr size_t kChunkFrames = 4096;
    std::vector<float> chunk(kChunkFrames * static_cast<size_t>(channels));
    const uint64_t known = decoder.LengthFrames();
    size_t written = 0;
    std::vector<int16_t> grown;
    if (known != 0)
    {
        if (known * channels * 2 > kMaxSampleBytes)
            return kResultMemory;
        if (!sound.data.AllocateUninitialized(static_cast<size_t>(known * channels * 2), kMemorySample))
            return kResultMemory;
    }
    const size_t capacity = known != 0 ? static_cast<size_t>(known * channels) : 0;
    for (;;)
    {
        Result result = kResultOK;
        const size_t got = decoder.Read(chunk.data(), kChunkFrames, result);
        const size_t values = got * static_cast<size_t>(channels);
        if (known != 0 && written + values <= capacity)
            ToSixteen(chunk.data(), values, reinterpret_cast<int16_t*>(sound.data.Data()) + written);
        else
        {
            // Past the length the decoder gave (or without one): the rest grows on the side.
            if (known != 0 && grown.empty())
                grown.assign(reinterpret_cast<const int16_t*>(sound.data.Data()),
                             reinterpret_cast<const int16_t*>(sound.data.Data()) + written);
            grown.resize(written + values);
            ToSixteen(chunk.data(), values, grown.data() + written);
        }
        written += values;
        if (static_cast<uint64_t>(written) * 2 > kMaxSampleBytes)
            return kResultMemory;
        if (got < kChunkFrames)
            break;
    }
    if (known == 0 || !grown.empty())
    {
        if (!sound.data.AllocateUninitialized(written * 2, kMemorySample))
            return kResultMemory;
        if (written != 0)
            std::memcpy(sound.data.Data(), grown.data(), written * 2);
    }
    sound.dataBytes = written * 2;
    sound.format = kFormatPCM16;
    sound.bits = 16;
    sound.channels = channels;
    sound.frequency = decoder.Frequency();
    sound.lengthFrames = written / channels;
    return kResultOK;
}

Result MakeStream(SoundImpl& sound, std::unique_ptr<Decoder> decoder, const CreateSoundInfo* info,
                  unsigned blockFrames)
{
    sound.channels = decoder->Channels();
    sound.frequency = decoder->Frequency();
    sound.lengthFrames = decoder->LengthFrames();
    sound.format = decoder->NativeFormat();
    sound.bits = BytesOf(sound.format) * 8;
    size_t capacity = static_cast<size_t>(blockFrames) * kStreamWindowBlocks;
    if (info != nullptr && info->decodeBufferSize > capacity)
        capacity = info->decodeBufferSize;
    // The window is made on the first play: a scene loads many streams (its
    // music, its ambiences) and plays few.
    sound.window.capacity = capacity;
    if ((sound.mode & (kModeOpenMemory | kModeOpenMemoryPoint)) != 0 &&
        (sound.type == kTypeOggVorbis || sound.type == kTypeMPEG))
    {
        sound.unplayedStream = decoder->ReleaseSource();
        if (sound.unplayedStream)
            return kResultOK;
    }
    sound.decoder = std::move(decoder);
    return kResultOK;
}

/// The decoder of a compressed or PCM type over the source; a tracker renders
/// at `rate` for at most `trackerSeconds`.
std::unique_ptr<Decoder> DecoderFor(SoundType type, std::unique_ptr<DataSource> source, unsigned mode, int rate,
                                    unsigned trackerSeconds, const CreateSoundInfo* info, Result& result)
{
    switch (type)
    {
    case kTypeOggVorbis: return MakeOggDecoder(std::move(source), result);
    case kTypeMPEG:
    case kTypeAudioQueue: return MakeMpegDecoder(std::move(source), (mode & kModeMpegSearch) != 0, result);
    case kTypeIT:
    case kTypeMOD:
    case kTypeS3M:
    case kTypeXM: return MakeTrackerDecoder(std::move(source), rate, trackerSeconds, result);
    case kTypeWAV:
    case kTypeAIFF:
    case kTypeRaw:
    {
        PCMLayout layout;
        if (type == kTypeRaw)
        {
            if (info == nullptr || BytesOf(info->format) == 0 || info->channels < 1 || info->channels > 16 ||
                info->frequency <= 0)
            {
                result = kResultInvalidParameter;
                return nullptr;
            }
            layout.format = info->format;
            layout.bits = BytesOf(info->format) * 8;
            layout.channels = info->channels;
            layout.frequency = info->frequency;
            layout.dataOffset = 0;
            layout.dataBytes = source->Size() - source->Size() % layout.BytesPerFrame();
            result = kResultOK;
        }
        else
            result = type == kTypeWAV ? ParseWav(*source, layout) : ParseAiff(*source, layout);
        if (result != kResultOK)
            return nullptr;
        return MakePCMDecoder(std::move(source), layout);
    }
    default: result = kResultUnsupportedFormat; return nullptr;
    }
}

std::unique_ptr<DataSource> OpenSource(const void* nameOrData, unsigned mode, const CreateSoundInfo* info,
                                       Result& result)
{
    result = kResultOK;
    if (mode & (kModeOpenMemory | kModeOpenMemoryPoint))
    {
        if (nameOrData == nullptr || info == nullptr || info->length == 0)
        {
            result = kResultInvalidParameter;
            return nullptr;
        }
        const uint8_t* bytes = static_cast<const uint8_t*>(nameOrData);
        if (mode & kModeOpenMemoryPoint)
            return MakeMemorySource(bytes, info->length);
        return MakeOwnedMemorySource(std::vector<uint8_t>(bytes, bytes + info->length));
    }
    if (nameOrData == nullptr)
    {
        result = kResultInvalidParameter;
        return nullptr;
    }
    const std::string name = (mode & kModeUnicode) ? Utf16ToUtf8(static_cast<const uint16_t*>(nameOrData))
                                                   : std::string(static_cast<const char*>(nameOrData));
    if (info != nullptr && info->fileOpen != nullptr)
        return MakeCallbackSource(name, *info, result);
    return MakeFileSource(name, info != nullptr ? info->fileOffset : 0, info != nullptr ? info->length : 0, result);
}
} // namespace

Result LoadSound(SystemImpl& system, SoundImpl& sound, const void* nameOrData, unsigned mode,
                 const CreateSoundInfo* info)
{
    sound.mode = mode;
    if (info != nullptr)
        sound.userData = info->userData;
    const bool stream = (mode & kModeCreateStream) != 0;

    if (mode & kModeOpenUser)
    {
        // Without a reader only a sample can be made (zeroed, for a recording to fill).
        if (info == nullptr || (stream && info->pcmRead == nullptr))
            return kResultInvalidParameter;
        Result result = kResultOK;
        std::unique_ptr<Decoder> decoder = MakeUserDecoder(&sound, *info, result);
        if (!decoder)
            return result;
        sound.type = kTypeUser;
        const uint64_t bytes = static_cast<uint64_t>(info->length);
        if (bytes > kMaxSampleBytes)
            return kResultMemory;
        if (stream)
            return MakeStream(sound, std::move(decoder), info, system.blockFrames);
        // A user sample is read whole now, in pieces the reader can take.
        const int sampleBytes = BytesOf(info->format);
        const size_t frameBytes = static_cast<size_t>(sampleBytes) * info->channels;
        sound.dataBytes = static_cast<size_t>(bytes - bytes % frameBytes);
        if (!sound.data.Allocate(sound.dataBytes, kMemorySample))
            return kResultMemory;
        for (size_t done = 0; done < sound.dataBytes;)
        {
            size_t piece = sound.dataBytes - done;
            if (piece > kMaxUserReadBytes)
                piece = kMaxUserReadBytes - kMaxUserReadBytes % frameBytes;
            if (info->pcmRead != nullptr)
                info->pcmRead(&sound, sound.data.Data() + done, static_cast<unsigned>(piece));
            done += piece;
        }
        sound.format = info->format;
        sound.bits = sampleBytes * 8;
        sound.channels = info->channels;
        sound.frequency = info->frequency;
        sound.lengthFrames = sound.dataBytes / frameBytes;
        return kResultOK;
    }

    Result result = kResultOK;
    std::unique_ptr<DataSource> source = OpenSource(nameOrData, mode, info, result);
    if (!source)
        return result;

    SoundType type = info != nullptr ? info->suggestedType : kTypeUnknown;
    if (mode & kModeOpenRaw)
        type = kTypeRaw;
    uint8_t head[1084] = {};
    Result headResult = kResultOK;
    const size_t headBytes = source->Read(head, sizeof(head), headResult);
    source->Seek(0);
    const SoundType sniffed = SniffType(head, headBytes);
    if (type == kTypeUnknown)
        type = sniffed;
    // A suggestion the bytes plainly contradict gives way to what they are.
    if (type != kTypeRaw && sniffed != kTypeUnknown && sniffed != type &&
        !(sniffed == kTypeMPEG && type == kTypeAudioQueue))
        type = sniffed;
    if (type == kTypeXMA)
        return kResultUnsupportedFormat;
    if (type == kTypeUnknown)
        return kResultNotASound;
    sound.type = type;
    if (info != nullptr && info->frequency > 0 && type == kTypeRaw)
        sound.frequency = info->frequency;

    if (!stream && (type == kTypeWAV || type == kTypeAIFF || type == kTypeRaw))
    {
        PCMLayout layout;
        if (type == kTypeRaw)
        {
            if (info == nullptr || BytesOf(info->format) == 0 || info->channels < 1 || info->channels > 16 ||
                info->frequency <= 0)
                return kResultInvalidParameter;
            layout.format = info->format;
            layout.bits = BytesOf(info->format) * 8;
            layout.channels = info->channels;
            layout.frequency = info->frequency;
            layout.dataBytes = source->Size() - source->Size() % layout.BytesPerFrame();
        }
        else
        {
            result = type == kTypeWAV ? ParseWav(*source, layout) : ParseAiff(*source, layout);
            if (result != kResultOK)
                return result;
        }
        const bool inMixersForm = !layout.unsignedBytes && !(layout.bigEndian && layout.bits > 8);
        if ((mode & kModeOpenMemoryPoint) != 0 && inMixersForm && layout.dataOffset <= info->length &&
            layout.dataBytes <= kMaxSampleBytes)
            return BorrowPCMSample(sound, static_cast<const uint8_t*>(nameOrData), info->length, layout);
        return CopyPCMSample(sound, *source, layout);
    }

    std::unique_ptr<Decoder> decoder = DecoderFor(type, std::move(source), mode, system.rate, system.trackerSeconds, info, result);
    if (!decoder)
        return result;
    if (stream && !IsTracker(type))
        return MakeStream(sound, std::move(decoder), info, system.blockFrames);
    sound.mode = (mode & ~kModeCreateStream) | kModeCreateSample;
    if ((mode & kModeDecodeOnFirstPlay) != 0 && (type == kTypeOggVorbis || type == kTypeMPEG))
    {
        // What DecodeWhole would give, but the frames.
        sound.format = kFormatPCM16;
        sound.bits = 16;
        sound.channels = decoder->Channels();
        sound.frequency = decoder->Frequency();
        sound.undecoded = decoder->ReleaseSource();
        if (sound.undecoded)
            return kResultOK;
    }
    return DecodeWhole(sound, *decoder);
}

Result DecodePendingSample(SoundImpl& sound)
{
    if (!sound.undecoded)
        return kResultOK;
    Result result = kResultOK;
    const std::unique_ptr<Decoder> decoder =
        DecoderFor(sound.type, std::move(sound.undecoded), sound.mode, 0, 0, nullptr, result);
    if (!decoder)
        return result;
    return DecodeWhole(sound, *decoder);
}

Result ReserveStreamWindow(SoundImpl& sound)
{
    if (sound.unplayedStream)
    {
        // The same decoder as at the load, over the same bytes.
        Result result = kResultOK;
        sound.decoder = DecoderFor(sound.type, std::move(sound.unplayedStream), sound.mode, 0, 0, nullptr, result);
        if (!sound.decoder)
            return result != kResultOK ? result : kResultUnsupportedFormat;
    }
    StreamWindow& window = sound.window;
    if (!sound.IsStream() || window.frames.Data() != nullptr)
        return kResultOK;
    // Only the frames the window holds are read, each written first: zeroing
    // it would touch pages the stream may never fill.
    if (!window.frames.AllocateUninitialized(window.capacity * static_cast<size_t>(sound.channels),
                                             kMemoryStreamDecode))
        return kResultMemory;
    return kResultOK;
}
} // namespace AudioKit
