/*
 * Passes values between the caller and a bit stream, with the same Serialize calls serving reading
 * and writing. Plain mode moves each value in full. Delta mode walks a cursor through the previous
 * record, puts a changed bit ahead of most values, and appends each accepted value to the new
 * record. Records carry no tags or field names, so a caller must serialize the same fields in the
 * same order every time, and both ends need matching previous records. Errors are gathered in one
 * flag and do not stop later calls.
 */
#include "Runtime/network/bitstream/DeltaBitStream.h"

#include "Runtime/core/utilities/LogReport.h"

#include "Host/TransportKit/include/TransportKit/StringCompressor.h"

#include <cmath>
#include <cstring>

DeltaBitStream::DeltaBitStream(TransportKit::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading)
{
}

// A null previous gets size 0 whatever size was passed, so every old value reads as zero or empty
// text. A first state is therefore a delta against zeros: an int32 of 0 costs one bit, an int32 of
// 7 costs the bit and its 32-bit value.
DeltaBitStream::DeltaBitStream(TransportKit::BitStream& stream, std::vector<uint8_t>& newRecord,
                               const uint8_t* previous, int previousSize, bool reading)
    : m_Stream(stream), m_Previous(previous), m_PreviousSize(previous ? previousSize : 0), m_NewRecord(&newRecord),
      m_Reading(reading)
{
}

template <typename T>
T DeltaBitStream::ReadPrevious()
{
    // A value past the end of the record counts as zero; the position moves
    // on by its size all the same.
    T value{};
    // The whole value must fit. With a 6-byte record and the cursor at 4, a 4-byte read would end
    // at 8, so it yields zero instead of two real bytes and two from beyond the end.
    if (m_RecordReadPosition >= 0 && m_RecordReadPosition + static_cast<int>(sizeof(T)) <= m_PreviousSize)
        std::memcpy(&value, m_Previous + m_RecordReadPosition, sizeof(T));
    m_RecordReadPosition += static_cast<int>(sizeof(T));
    return value;
}

std::string DeltaBitStream::ReadPreviousString()
{
    // The length comes out of the record, so it is checked before use. It is compared with the
    // record size first, and the end position is then computed in 64 bits so the sum cannot
    // overflow.
    const uint32_t length = ReadPrevious<uint32_t>();
    std::string value;
    if (m_RecordReadPosition >= 0 && length <= uint32_t(m_PreviousSize) &&
        m_RecordReadPosition + static_cast<int64_t>(length) <= m_PreviousSize)
        value.assign(reinterpret_cast<const char*>(m_Previous) + m_RecordReadPosition, length);
    // A length larger than the whole record parks the cursor one past the end, so every later
    // value reads as zero. Adding such a length as an int could wrap the cursor to a negative
    // position.
    m_RecordReadPosition = length > uint32_t(m_PreviousSize) ? m_PreviousSize + 1
                                                             : m_RecordReadPosition + static_cast<int>(length);
    return value;
}

template <typename T>
void DeltaBitStream::AppendRecord(const T& value)
{
    // Byte by byte: a range insert called memmove for each value.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i)
        m_NewRecord->push_back(bytes[i]);
}

void DeltaBitStream::AppendRecord(const std::string& value)
{
    // The length goes first as 32 bits, the form ReadPreviousString expects. The text "abc" takes
    // 7 bytes in the record.
    AppendRecord(static_cast<uint32_t>(value.size()));
    m_NewRecord->insert(m_NewRecord->end(), value.begin(), value.end());
}

template <typename T>
void DeltaBitStream::SerializeNumber(T& value)
{
    if (!IsDeltaMode())
    {
        // The read stands left of && so that it still runs after an earlier error; the other order
        // would skip it and leave this value unread.
        if (m_Reading)
            m_NoError = m_Stream.Read(value) && m_NoError;
        else
        {
            m_Stream.Write(value);
            m_Written = true;
        }
        return;
    }
    const T previous = ReadPrevious<T>();
    if (m_Reading)
    {
        ReadDelta(value, previous, [this](T& read) { return m_Stream.Read(read); });
        AppendRecord(value);
        return;
    }
    WriteDelta(value, previous, std::memcmp(&value, &previous, sizeof(T)) == 0);
}

// Gives value a result on every path: the one read, or the previous one. Callers append it to the
// record straight afterwards, so the record keeps its layout even when the stream ends early.
template <typename T, typename ReadValue>
void DeltaBitStream::ReadDelta(T& value, const T& previous, ReadValue readValue)
{
    // A changed bit or a value that is not there keeps the previous value.
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_NoError = false;
        value = previous;
    }
    else if (!changed)
        value = previous;
    else if (!readValue(value))
    {
        m_NoError = false;
        value = previous;
    }
}

// The caller decides what counts as unchanged, since numbers compare by their bytes and floats by
// a tolerance.
template <typename T>
void DeltaBitStream::WriteDelta(const T& value, const T& previous, bool unchanged)
{
    if (unchanged)
    {
        m_Stream.Write0();
        // The record takes the previous value, not the current one, because the receiver still
        // holds the previous one. Storing the current value would let small steps add up unsent.
        AppendRecord(previous);
    }
    else
    {
        m_Stream.Write1();
        m_Stream.Write(value);
        AppendRecord(value);
        m_Written = true;
    }
}

void DeltaBitStream::Serialize(bool& value)
{
    if (!IsDeltaMode())
    {
        if (m_Reading)
            m_NoError = m_Stream.ReadBit(value) && m_NoError;
        else
        {
            m_Stream.Write(value);
            m_Written = true;
        }
        return;
    }
    // The record holds a bool as one byte, 0 or 1, though the stream carries a single bit.
    const uint8_t previous = ReadPrevious<uint8_t>();
    if (m_Reading)
    {
        if (!m_Stream.ReadBit(value))
            m_NoError = false;
        AppendRecord(static_cast<uint8_t>(value ? 1 : 0));
        return;
    }
    // A bool costs its one bit whether or not it changed.
    m_Stream.Write(value);
    const uint8_t current = value ? 1 : 0;
    // The bit goes out either way, so only a real change marks data as written; otherwise
    // GetIsDataWritten would be true for every state that holds a bool.
    if (current != previous)
        m_Written = true;
    AppendRecord(current);
}

void DeltaBitStream::Serialize(char& value)
{
    SerializeNumber(value);
}

void DeltaBitStream::Serialize(int16_t& value)
{
    SerializeNumber(value);
}

void DeltaBitStream::Serialize(int32_t& value)
{
    SerializeNumber(value);
}

// Delta mode measures from the last value sent. With maxDelta 0.1 and 1.0 sent, 1.06 is held back
// and the record keeps 1.0; a following 1.12 differs by 0.12 and goes out. A maxDelta of 0 sends
// the value every time, since a difference of 0 is not below 0.
void DeltaBitStream::SerializeFloat(float& value, float maxDelta)
{
    if (!IsDeltaMode())
    {
        SerializeNumber(value);
        return;
    }
    const float previous = ReadPrevious<float>();
    if (m_Reading)
    {
        ReadDelta(value, previous, [this](float& read) { return m_Stream.Read(read); });
        AppendRecord(value);
        return;
    }
    // A NaN never compares within the delta, so it is always sent.
    WriteDelta(value, previous, std::fabs(value - previous) < maxDelta);
}

void DeltaBitStream::Serialize(float& value, float maxDelta)
{
    SerializeFloat(value, maxDelta);
}

void DeltaBitStream::Serialize(Vector3f& value, float maxDelta)
{
    // Each component has its own changed bit and tolerance, so a move along x alone sends one
    // float and three bits.
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
}

void DeltaBitStream::Serialize(Quaternionf& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
    SerializeFloat(value.w, maxDelta);
}

void DeltaBitStream::Serialize(NetworkViewID& value)
{
    if (!IsDeltaMode())
    {
        if (m_Reading)
            m_NoError = value.Read(m_Stream) && m_NoError;
        else if (value.Write(m_Stream))
            m_Written = true;
        else
            m_NoError = false;
        return;
    }
    NetworkViewID previous;
    // These three reads must keep the order in which append below writes the fields, as the record
    // is told apart by position only.
    previous.m_LevelPrefix = ReadPrevious<uint32_t>();
    previous.m_ID = ReadPrevious<uint32_t>();
    previous.m_Type = ReadPrevious<uint32_t>();
    const auto append = [this](const NetworkViewID& id) {
        AppendRecord(id.m_LevelPrefix);
        AppendRecord(id.m_ID);
        AppendRecord(id.m_Type);
    };
    if (m_Reading)
    {
        ReadDelta(value, previous, [this](NetworkViewID& read) { return read.Read(m_Stream); });
        append(value);
        return;
    }
    if (value == previous)
    {
        m_Stream.Write0();
        append(previous);
    }
    else if (value.IsEncodable())
    {
        // Encodability is settled before the changed bit goes out: once that bit is 1, the
        // receiver reads an ID next.
        m_Stream.Write1();
        value.Write(m_Stream);
        append(value);
        m_Written = true;
    }
    else
    {
        // Nothing can stand for it; the receiver keeps the previous ID.
        m_Stream.Write0();
        append(previous);
        m_NoError = false;
    }
}

void DeltaBitStream::Serialize(std::string& value)
{
    TransportKit::StringCompressor& compressor = *TransportKit::StringCompressor::Instance();
    if (!IsDeltaMode())
    {
        if (m_Reading)
            compressor.DecodeString(&value, kMaximumSerializedStringLength, &m_Stream);
        else
        {
            compressor.EncodeString(value.c_str(), kMaximumSerializedStringLength, &m_Stream);
            m_Written = true;
        }
        return;
    }
    // The previous text is read even when the stream turns out to hold no change, as this moves
    // the cursor on to the next field.
    const std::string previous = ReadPreviousString();
    if (m_Reading)
    {
        bool changed = false;
        // A missing bit, a bit of 0 and text that fails to decode all end in the previous text,
        // which replaces whatever a failed decode left in value.
        if (!m_Stream.ReadBit(changed) || !changed ||
            !compressor.DecodeString(&value, kMaximumSerializedStringLength, &m_Stream))
            value = previous;
        AppendRecord(value);
        return;
    }
    if (value == previous)
    {
        m_Stream.Write0();
    }
    else
    {
        m_Stream.Write1();
        compressor.EncodeString(value.c_str(), kMaximumSerializedStringLength, &m_Stream);
        m_Written = true;
    }
    // One append serves both branches, because an unchanged text equals the previous one exactly.
    AppendRecord(value);
}

void DeltaBitStream::Serialize(char* buffer, int length)
{
    // Raw buffers have no record form here, so delta mode refuses them before either the stream or
    // the record is touched. A negative length would become a huge unsigned one in the calls
    // below.
    if (IsDeltaMode() || length < 0)
    {
        ErrorString("Byte buffers are serialized in plain mode only, with a length of 0 or more");
        m_NoError = false;
        return;
    }
    if (m_Reading)
        m_NoError = m_Stream.Read(buffer, static_cast<uint32_t>(length)) && m_NoError;
    else
    {
        m_Stream.Write(buffer, static_cast<uint32_t>(length));
        m_Written = true;
    }
}
