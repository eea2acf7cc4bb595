// The compact forms: two or three marker bits, then the fields right-aligned.
//   0 0 prefix:4 id:10          scene ID, 16 bits
//   0 1 id:14                   allocated ID, 16 bits
//   1 0 0 prefix:15 id:14       scene ID, 32 bits
//   1 0 1 id:29                 allocated ID, 32 bits

#include "Runtime/network/viewids/NetworkViewID.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"

#include <cstdio>

namespace
{

// Only the low bits of value are sent, so the caller must have checked the range: higher bits
// would be dropped without a report. With bits = 10, 777 (0x309) goes out as the whole byte 0x09
// and then the low two bits of 0x03.
void WriteField(TransportKit::BitStream& stream, uint32_t value, uint32_t bits)
{
    // The field is the value's low bits, least significant byte first.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream.WriteBits(bytes, bits);
}

bool ReadField(TransportKit::BitStream& stream, uint32_t& value, uint32_t bits)
{
    // Zeroed because a field shorter than 32 bits does not fill every byte, yet all four go into
    // value.
    unsigned char bytes[4] = {};
    if (!stream.ReadBits(bytes, bits))
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

} // namespace

bool NetworkViewID::IsEncodable() const
{
    // 14 and 15 bits are the widest scene fields. The allocated forms have no prefix field, so an
    // allocated ID with a prefix is refused rather than sent without it.
    if (m_Type == 1)
        return m_ID < 16384 && m_LevelPrefix < 32768;
    return m_Type == 0 && m_LevelPrefix == 0 && m_ID < kAllocatedViewIDLimit;
}

std::string NetworkViewID::ToString() const
{
    char text[64];
    if (m_Type == 1)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", m_ID);
    return text;
}

bool NetworkViewID::Write(TransportKit::BitStream& stream) const
{
    if (!IsEncodable())
        return false;
    if (m_Type == 1)
    {
        // Both fields must fit: ID 1023 with prefix 15 takes 2 + 4 + 10 = 16 bits, while ID 1024
        // or prefix 16 needs the form of 3 + 15 + 14 = 32.
        if (m_ID < 1024 && m_LevelPrefix < 16)
        {
            stream.Write0();
            stream.Write0();
            WriteField(stream, m_LevelPrefix, 4);
            WriteField(stream, m_ID, 10);
        }
        else
        {
            stream.Write1();
            stream.Write0();
            stream.Write0();
            WriteField(stream, m_LevelPrefix, 15);
            WriteField(stream, m_ID, 14);
        }
    }
    else if (m_ID < 16384)
    {
        stream.Write0();
        stream.Write1();
        WriteField(stream, m_ID, 14);
    }
    else
    {
        stream.Write1();
        stream.Write0();
        stream.Write1();
        WriteField(stream, m_ID, 29);
    }
    return true;
}

bool NetworkViewID::Read(TransportKit::BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool wide = false;
    stream.ReadBit(wide);
    if (wide)
    {
        bool sixtyFour = false;
        stream.ReadBit(sixtyFour);
        // Two marker bits are already read, so a 32-bit form has 30 left: the type bit and 29 bits
        // of fields.
        if (sixtyFour || stream.GetNumberOfUnreadBits() < 30)
            return false;
    }
    // The type bit comes second in the 16-bit forms and third in the 32-bit ones; in both cases it
    // is the next bit here.
    bool allocated = false;
    stream.ReadBit(allocated);
    bool ok;
    if (allocated)
    {
        m_Type = 0;
        ok = ReadField(stream, m_ID, wide ? 29 : 14);
    }
    else
    {
        m_Type = 1;
        ok = ReadField(stream, m_LevelPrefix, wide ? 15 : 4) && ReadField(stream, m_ID, wide ? 14 : 10);
    }
    // Drops the type and any prefix already stored, so a failed read leaves the unassigned ID.
    if (!ok)
        *this = NetworkViewID();
    return ok;
}
