#pragma once
// One serializer for both directions over the kit's bit stream. In delta
// mode each value is compared with the same value of the previous state
// record and costs one bit when unchanged; the new record is built as the
// values pass. A record holds each value in its in-memory little-endian form
// (a view ID as three 32-bit fields, text as a 32-bit length and its bytes)
// and never travels.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/network/viewids/NetworkViewID.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"

#include <cstdint>
#include <string>
#include <vector>

/// The longest text a stream carries, in bytes, with its terminator.
constexpr int kMaximumSerializedStringLength = 4096;

class DeltaBitStream
{
public:
    /// Plain mode: every value in full.
    DeltaBitStream(TransportKit::BitStream& stream, bool reading);
    /// Delta mode over previous (previousSize bytes, may be null), appending
    /// to newRecord. Neither is owned.
    DeltaBitStream(TransportKit::BitStream& stream, std::vector<uint8_t>& newRecord, const uint8_t* previous,
                   int previousSize, bool reading);

    void Serialize(bool& value);
    void Serialize(char& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    /// Delta mode sends the value only when it moved by maxDelta or more
    /// from the last value sent.
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    /// An ID with no wire form is not written, and clears the no-error flag.
    void Serialize(NetworkViewID& value);
    void Serialize(std::string& value);
    /// Plain mode only: length bytes, the length itself not written.
    void Serialize(char* buffer, int length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    /// Writing: true once any value went out new or changed.
    bool GetIsDataWritten() const { return m_Written; }
    /// Reading: false once a value found too few bits.
    bool GetNoErrorOccurred() const { return m_NoError; }
    bool IsDeltaMode() const { return m_NewRecord != nullptr; }

private:
    template <typename T>
    T ReadPrevious();
    std::string ReadPreviousString();
    template <typename T>
    void AppendRecord(const T& value);
    void AppendRecord(const std::string& value);
    template <typename T>
    void SerializeNumber(T& value);
    template <typename T, typename ReadValue>
    void ReadDelta(T& value, const T& previous, ReadValue readValue);
    template <typename T>
    void WriteDelta(const T& value, const T& previous, bool unchanged);
    void SerializeFloat(float& value, float maxDelta);

    TransportKit::BitStream& m_Stream;
    int m_RecordReadPosition = 0;
    const uint8_t* m_Previous = nullptr;
    int m_PreviousSize = 0;
    std::vector<uint8_t>* m_NewRecord = nullptr;
    bool m_Written = false;
    bool m_Reading;
    bool m_NoError = true;
};
