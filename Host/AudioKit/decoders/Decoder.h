#pragma once
// What a sound's bytes are read through (memory, a file piece, the program's
// file callbacks) and what turns them into frames. PCM files (WAV, AIFF,
// raw) are parsed by our own readers so samples keep their native format;
// compressed files decode through their libraries into floats.

#include "Host/AudioKit/AudioKit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AudioKit
{
class DataSource
{
public:
    virtual ~DataSource() = default;
    /// Bytes read (fewer at the end); `result` gets a kit result when reading fails.
    virtual size_t Read(void* buffer, size_t bytes, Result& result) = 0;
    virtual Result Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    /// 0 when unknown.
    virtual uint64_t Size() const = 0;
};

/// Over bytes the source does not own (they outlive it).
std::unique_ptr<DataSource> MakeMemorySource(const uint8_t* data, size_t size);
/// Over a copy of the bytes.
std::unique_ptr<DataSource> MakeOwnedMemorySource(std::vector<uint8_t> bytes);
/// A file, from `offset` for `size` bytes (0: to its end). Null with the result when it cannot be opened.
std::unique_ptr<DataSource> MakeFileSource(const std::string& path, uint64_t offset, uint64_t size, Result& result);
/// The program's open/read/seek/close callbacks.
std::unique_ptr<DataSource> MakeCallbackSource(const std::string& name, const CreateSoundInfo& info, Result& result);

/// What the PCM readers answer for bytes that are no sound file of theirs.
constexpr Result kResultNotASound = 24;
/// Reads exactly `bytes` or fails.
bool ReadExact(DataSource& source, void* buffer, size_t bytes);
/// Bytes a sample of a PCM format takes; 0 for the compressed ones.
int BytesOf(SoundFormat format);

/// A PCM file's layout: where its frames lie and how.
struct PCMLayout
{
    SoundFormat format = kFormatNone;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    bool bigEndian = false;
    /// 8-bit WAV data is unsigned.
    bool unsignedBytes = false;
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
    int BytesPerFrame() const { return channels * (bits / 8); }
};

/// `kResultUnsupportedFormat` for a compressed WAV coding, `kResultFormat`-like 24 for what is no WAV.
Result ParseWav(DataSource& source, PCMLayout& layout);
Result ParseAiff(DataSource& source, PCMLayout& layout);

/// Frames as floats, in order; what streams and decompression read.
class Decoder
{
public:
    virtual ~Decoder() = default;
    int Channels() const { return m_Channels; }
    int Frequency() const { return m_Frequency; }
    /// Frames in the whole sound; 0 when unknown.
    uint64_t LengthFrames() const { return m_Length; }
    SoundFormat NativeFormat() const { return m_NativeFormat; }
    /// Up to `frames` frames; fewer only at the end. `result` is set on failure.
    virtual size_t Read(float* out, size_t frames, Result& result) = 0;
    virtual Result SeekFrame(uint64_t frame) = 0;
    /// Ends the decoding, freeing its library's state, and hands back the
    /// source at its start; null for a decoder that keeps it.
    virtual std::unique_ptr<DataSource> ReleaseSource() { return nullptr; }

protected:
    int m_Channels = 0;
    int m_Frequency = 0;
    uint64_t m_Length = 0;
    SoundFormat m_NativeFormat = kFormatPCMFloat;
};

/// PCM frames of a known layout.
std::unique_ptr<Decoder> MakePCMDecoder(std::unique_ptr<DataSource> source, const PCMLayout& layout);
std::unique_ptr<Decoder> MakeOggDecoder(std::unique_ptr<DataSource> source, Result& result);
std::unique_ptr<Decoder> MakeMpegDecoder(std::unique_ptr<DataSource> source, bool search, Result& result);
/// A tracker module rendered as it is read, at `rate` (stereo, cut after `maxSeconds`).
std::unique_ptr<Decoder> MakeTrackerDecoder(std::unique_ptr<DataSource> source, int rate, unsigned maxSeconds,
                                            Result& result);
/// Frames from the program's PCM reader (stream thread), `format` samples.
std::unique_ptr<Decoder> MakeUserDecoder(Sound* sound, const CreateSoundInfo& info, Result& result);

/// The type a file's first bytes say it is (kTypeUnknown when none fits).
SoundType SniffType(const uint8_t* head, size_t size);

/// One PCM sample to float, as the mixer and the decoders read it.
float PCMSampleToFloat(const uint8_t* sample, SoundFormat format, bool bigEndian, bool unsignedBytes);
} // namespace AudioKit
