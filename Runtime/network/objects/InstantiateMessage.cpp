/*
 * Carries an InstantiateMessage to and from the bit stream, with one DeltaBitStream set to write
 * and another set to read. Both functions visit the fields in the same order, so a change to one
 * needs the same change in the other. Serializer failures are gathered and looked at after the
 * fields, not after each call.
 */
#include "Runtime/network/objects/InstantiateMessage.h"

#include "Runtime/network/bitstream/DeltaBitStream.h"

namespace
{
// The shortest view ID on the wire.
constexpr uint64_t kViewIDMinimumBits = 16;
} // namespace

bool WriteInstantiateMessage(TransportKit::BitStream& stream, const InstantiateMessage& message)
{
    InstantiateMessage copy = message;
    DeltaBitStream writer(stream, false);
    writer.Serialize(copy.group);
    for (uint32_t& word : copy.guid.data)
    {
        int32_t value = static_cast<int32_t>(word);
        writer.Serialize(value);
    }
    stream.Write(copy.componentIndex);
    writer.Serialize(copy.position, 0.0f);
    writer.Serialize(copy.rotation, 0.0f);
    int32_t count = static_cast<int32_t>(copy.viewIDs.size());
    writer.Serialize(count);
    for (NetworkViewID& id : copy.viewIDs)
        writer.Serialize(id);
    return writer.GetNoErrorOccurred();
}

bool ReadInstantiateMessage(TransportKit::BitStream& stream, InstantiateMessage& message)
{
    DeltaBitStream reader(stream, true);
    reader.Serialize(message.group);
    for (uint32_t& word : message.guid.data)
    {
        int32_t value = 0;
        reader.Serialize(value);
        word = static_cast<uint32_t>(value);
    }
    // This byte goes straight through the stream, past the serializer, so its success is kept
    // separately for the check below.
    const bool index = stream.Read(message.componentIndex);
    reader.Serialize(message.position, 0.0f);
    reader.Serialize(message.rotation, 0.0f);
    int32_t count = -1;
    reader.Serialize(count);
    // The count is widened to 64 bits before multiplying, so it cannot wrap. With 40 bits left, a
    // count of 3 needs at least 48 and is refused.
    if (!index || !reader.GetNoErrorOccurred() || count < 0 ||
        uint64_t(count) * kViewIDMinimumBits > stream.GetNumberOfUnreadBits())
        return false;
    message.viewIDs.assign(static_cast<size_t>(count), NetworkViewID());
    for (NetworkViewID& id : message.viewIDs)
        reader.Serialize(id);
    return reader.GetNoErrorOccurred();
}
