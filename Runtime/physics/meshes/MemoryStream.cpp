/*
 * Keeps a flat run of bytes: stores append at m_Size, reads advance m_ReadPosition from zero. The
 * typed reads and stores funnel into readBuffer and storeBuffer, so bounds, growth and failure are
 * handled there. Values pass as raw memory, in the machine's own byte order and without type tags,
 * so they must be read back in the order and sizes in which they were stored.
 */
#include "Runtime/physics/meshes/MemoryStream.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kStreamAlignment = 16;
constexpr UInt32 kGrowthStep = 4096;

template <class T>
T ReadValue(const MemoryStream& stream)
{
    // Zeroed first, because readBuffer leaves the target alone when too few bytes remain: a
    // readDword with 3 bytes left gives 0.
    T value{};
    stream.readBuffer(&value, sizeof(T));
    return value;
}
} // namespace

MemoryStream::MemoryStream(const UInt8* data, UInt32 size)
    : m_Data(const_cast<UInt8*>(data)), m_OwnsData(false), m_Size(size), m_Capacity(size)
{
}

MemoryStream::MemoryStream(UInt32 capacity)
    : m_Data(capacity > 0 ? static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(kMemFile, capacity, kStreamAlignment)) : nullptr),
      m_OwnsData(true),
      m_Size(0),
      m_Capacity(m_Data != nullptr ? capacity : 0)
{
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsData && m_Data != nullptr)
        VELTO_FREE(kMemFile, m_Data);
}

NxU8 MemoryStream::readByte() const { return ReadValue<NxU8>(*this); }
NxU16 MemoryStream::readWord() const { return ReadValue<NxU16>(*this); }
NxU32 MemoryStream::readDword() const { return ReadValue<NxU32>(*this); }
float MemoryStream::readFloat() const { return ReadValue<float>(*this); }
double MemoryStream::readDouble() const { return ReadValue<double>(*this); }

// The first test keeps m_Size - size from wrapping. With 10 bytes written and the position at 8, a
// 4-byte read is refused because 8 > 6.
void MemoryStream::readBuffer(void* buffer, NxU32 size) const
{
    // Against the written bytes, not the capacity: the rest was never written.
    if (size > m_Size || m_ReadPosition > m_Size - size)
        return;
    if (size > 0)
        std::memcpy(buffer, m_Data + m_ReadPosition, size);
    m_ReadPosition += size;
}

NxStream& MemoryStream::storeByte(NxU8 value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeWord(NxU16 value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDword(NxU32 value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeFloat(float value) { return storeBuffer(&value, sizeof(value)); }
NxStream& MemoryStream::storeDouble(double value) { return storeBuffer(&value, sizeof(value)); }

NxStream& MemoryStream::storeBuffer(const void* buffer, NxU32 size)
{
    if (!m_Good || size == 0)
        return *this;
    if (!m_OwnsData || size > kMaxSize - m_Size)
    {
        ErrorString(m_OwnsData ? "A memory stream cannot grow beyond 2 GB; the write is refused."
                               : "A memory stream over borrowed data cannot be written.");
        m_Good = false;
        return *this;
    }
    if (m_Size + size >= m_Capacity)
    {
        // From an empty stream a 1-byte write gives 0 + 4096 bytes; a 5000-byte write after it
        // gives 4096 + 10000 = 14096. The sum is 64-bit so that it cannot wrap before the clamp,
        // and the clamped size still holds the write because of the size check above.
        const UInt64 wanted = size <= kGrowthStep ? UInt64(m_Capacity) + kGrowthStep : UInt64(m_Capacity) + 2 * UInt64(size);
        const UInt32 capacity = static_cast<UInt32>(std::min<UInt64>(wanted, kMaxSize));
        UInt8* grown = static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(kMemFile, capacity, kStreamAlignment));
        // Nothing has been changed yet, so a failed growth leaves the earlier bytes readable.
        if (grown == nullptr)
        {
            ErrorString("A memory stream could not grow; the write is refused.");
            m_Good = false;
            return *this;
        }
        if (m_Size > 0)
            std::memcpy(grown, m_Data, m_Size);
        if (m_Data != nullptr)
            VELTO_FREE(kMemFile, m_Data);
        m_Data = grown;
        m_Capacity = capacity;
    }
    std::memcpy(m_Data + m_Size, buffer, size);
    m_Size += size;
    return *this;
}
