// Copying and converting vertex channels between two layouts. Float narrows
// to Half (nearest, ties to even) and to signed normalised Byte, so a mesh
// whose device takes compressed streams keeps its values; Color converts to
// nothing else.

#include "Runtime/renderers/mesh/VertexData.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/mesh/HalfFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Copies the given bytes of one channel per vertex, stepping each side by its own stride.
// Destination components beyond those bytes keep what they held.
void CopySameFormat(UInt32 vertexCount, size_t bytes, const UInt8* source, size_t sourceStride, UInt8* destination,
                    size_t destinationStride)
{
    for (UInt32 v = 0; v < vertexCount; ++v)
        std::memcpy(destination + v * destinationStride, source + v * sourceStride, bytes);
}

// Reads each source component through convert, stepping by sourceComponentSize. Components the
// source lacks are set to 0: two halves widened to three floats give (x, y, 0). Surplus source
// components are dropped.
template <class Convert>
void WidenToFloat(UInt32 vertexCount, int sourceDimension, size_t sourceComponentSize, int destinationDimension,
                  const UInt8* source, size_t sourceStride, UInt8* destination, size_t destinationStride,
                  Convert convert)
{
    const int converted = std::min(sourceDimension, destinationDimension);
    for (UInt32 v = 0; v < vertexCount; ++v)
    {
        const UInt8* in = source + v * sourceStride;
        UInt8* out = destination + v * destinationStride;
        for (int k = 0; k < destinationDimension; ++k)
        {
            const float value = k < converted ? convert(in + k * sourceComponentSize) : 0.0f;
            // memcpy works whatever the channel's alignment.
            std::memcpy(out + k * sizeof(float), &value, sizeof(float));
        }
    }
}

// The device reads Byte channels as signed normalised: -128 and -127 are -1.
float SignedByteToFloat(const UInt8* byte)
{
    // The cast makes the byte signed: 0x81 becomes -127.
    const SInt8 value = static_cast<SInt8>(*byte);
    // -128 / 127 is about -1.008, so the result is held at -1.
    return std::max(static_cast<float>(value) / 127.0f, -1.0f);
}

// Counterpart of WidenToFloat, where the size of Component sets the destination step: 2 bytes for
// a half, 1 for a signed byte.
template <class Component, class Convert>
void NarrowFromFloat(UInt32 vertexCount, int sourceDimension, int destinationDimension, const UInt8* source,
                     size_t sourceStride, UInt8* destination, size_t destinationStride, Convert convert)
{
    const int converted = std::min(sourceDimension, destinationDimension);
    for (UInt32 v = 0; v < vertexCount; ++v)
    {
        const UInt8* in = source + v * sourceStride;
        UInt8* out = destination + v * destinationStride;
        for (int k = 0; k < destinationDimension; ++k)
        {
            float value = 0.0f;
            if (k < converted)
                std::memcpy(&value, in + k * sizeof(float), sizeof(float));
            // Missing components go through convert as 0.0f, so the padding is a zero in the
            // target format.
            const Component component = convert(value);
            std::memcpy(out + k * sizeof(Component), &component, sizeof(Component));
        }
    }
}

SInt8 FloatToSignedByte(float value)
{
    // NaN fails both tests and becomes 0.
    value = value > -1.0f ? std::min(value, 1.0f) : (value <= -1.0f ? -1.0f : 0.0f);
    // lround rounds halves away from zero: 0.5 gives 63.5 and stores 64, which reads back as about
    // 0.504. The clamp keeps the result within -127..127, so -128 is not produced.
    return static_cast<SInt8>(std::lround(value * 127.0f));
}

float HalfBytesToFloat(const UInt8* bytes)
{
    UInt16 half;
    std::memcpy(&half, bytes, sizeof(half));
    return HalfToFloat(half);
}
} // namespace

// Handles each channel in channelMask by itself, choosing the copy or conversion from the two
// formats. An unsupported pair is logged and the loop moves on, leaving that channel's destination
// bytes as they were. Both data blocks must hold vertexCount vertices in their layouts; nothing
// here checks their size.
void CopyVertexChannels(UInt32 vertexCount, UInt32 channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const UInt8* sourceData,
                        const StreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                        UInt8* destinationData)
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& in = sourceChannels[c];
        const ChannelInfo& out = destinationChannels[c];
        // A channel absent from either layout is skipped without an error, so a wanted channel the
        // source lacks stays unwritten.
        if (!in.IsValid() || !out.IsValid())
            continue;
        const StreamInfo& inStream = sourceStreams[in.stream];
        const StreamInfo& outStream = destinationStreams[out.stream];
        // Address of the channel in vertex 0; with stride 24 and the two offsets adding up to 12,
        // vertex 2 lies at byte 12 + 48 = 60.
        const UInt8* source = sourceData + inStream.offset + in.offset;
        UInt8* destination = destinationData + outStream.offset + out.offset;

        // Checked first, since formats with no conversion, such as Color, are supported only here.
        if (in.format == out.format)
        {
            // Never more than the destination channel holds.
            const size_t bytes = static_cast<size_t>(GetVertexFormatSize(in.format)) *
                                 std::min(in.dimension, out.dimension);
            CopySameFormat(vertexCount, bytes, source, inStream.stride, destination, outStream.stride);
        }
        else if (in.format == kChannelFormatFloat16 && out.format == kChannelFormatFloat)
            WidenToFloat(vertexCount, in.dimension, 2, out.dimension, source, inStream.stride, destination,
                         outStream.stride, HalfBytesToFloat);
        else if (in.format == kChannelFormatByte && out.format == kChannelFormatFloat)
            WidenToFloat(vertexCount, in.dimension, 1, out.dimension, source, inStream.stride, destination,
                         outStream.stride, SignedByteToFloat);
        else if (in.format == kChannelFormatFloat && out.format == kChannelFormatFloat16)
            NarrowFromFloat<UInt16>(vertexCount, in.dimension, out.dimension, source, inStream.stride, destination,
                                    outStream.stride, FloatToHalf);
        else if (in.format == kChannelFormatFloat && out.format == kChannelFormatByte)
            NarrowFromFloat<SInt8>(vertexCount, in.dimension, out.dimension, source, inStream.stride, destination,
                                   outStream.stride, FloatToSignedByte);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}
