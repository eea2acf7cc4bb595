#pragma once
// Writes into a byte array that grows block by block (256 bytes) as a cursor
// locks further blocks; completing trims it to the bytes written.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/CacheWriterBase.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<UInt8>& data) : m_Data(data) {}

    /// Sizes the array to count and trims owned storage to exactly that. Always true
    /// unless the array could not hold count bytes.
    bool CompleteWriting(size_t count) override;
    /// Null begin and end when the array cannot grow.
    void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) override;
    void UnlockBlock(size_t) override { m_LockCount--; }
    size_t GetBlockSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }

    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<UInt8>& m_Data;
    int m_LockCount = 0;
};
