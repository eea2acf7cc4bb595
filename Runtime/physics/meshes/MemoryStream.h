#pragma once
// The kit's stream over memory: cooking writes into it, the SDK reads its
// meshes back from it. A stream made with no data owns a buffer that grows
// as it is written; one made over data reads that data without owning it.
// Reads past the written bytes copy nothing and leave the position; a write
// whose size would overflow is refused (reported) and marks the stream bad.

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/utilities/BaseTypes.h"

class MemoryStream : public NxStream
{
public:
    /// Reads the data as written bytes; not owned, never written.
    MemoryStream(const UInt8* data, UInt32 size);
    /// An owned buffer of that capacity (none for 0).
    explicit MemoryStream(UInt32 capacity = 0);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    NxU8 readByte() const override;
    NxU16 readWord() const override;
    NxU32 readDword() const override;
    float readFloat() const override;
    double readDouble() const override;
    void readBuffer(void* buffer, NxU32 size) const override;
    NxStream& storeByte(NxU8 value) override;
    NxStream& storeWord(NxU16 value) override;
    NxStream& storeDword(NxU32 value) override;
    NxStream& storeFloat(float value) override;
    NxStream& storeDouble(double value) override;
    NxStream& storeBuffer(const void* buffer, NxU32 size) override;

    const UInt8* GetData() const { return m_Data; }
    UInt32 GetSize() const { return m_Size; }
    UInt32 GetCapacity() const { return m_Capacity; }
    UInt32 GetReadPosition() const { return m_ReadPosition; }
    /// False after a refused write.
    bool IsGood() const { return m_Good; }

    /// The most a stream holds.
    static constexpr UInt32 kMaxSize = 0x7FFFFFFFu;

private:
    UInt8* m_Data;
    bool m_OwnsData;
    bool m_Good = true;
    mutable UInt32 m_ReadPosition = 0;
    UInt32 m_Size;
    UInt32 m_Capacity;
};
