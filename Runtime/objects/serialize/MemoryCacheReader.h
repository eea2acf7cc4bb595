#pragma once
// Reads a byte array in 256-byte blocks; the array is the caller's and must
// not change while a cursor reads it.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/CacheReaderBase.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit MemoryCacheReader(dynamic_array<UInt8>& data) : m_Data(data) {}

    void DirectRead(void* destination, size_t position, size_t count) override;
    void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) override;
    void UnlockBlock(size_t) override { m_LockCount--; }
    size_t GetBlockSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    unsigned char* GetAddressOfMemory() override { return m_Data.data(); }

    /// Locks not yet matched by an unlock.
    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<UInt8>& m_Data;
    int m_LockCount = 0;
};
