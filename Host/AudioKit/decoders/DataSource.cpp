/*
 * Gives parsers and decoders one way to read bytes, whether they lie in memory, in a stretch of a
 * file or behind the program's callbacks. Each source keeps its own position, starting at 0, which
 * reads advance and seeks set. The Make functions check and open what is needed first, so a source
 * that exists already has its file or handle and gives it up in its destructor.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <cstdio>
#include <cstring>

namespace AudioKit
{
namespace
{
class MemorySource : public DataSource
{
public:
    MemorySource(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Read(void* buffer, size_t bytes, Result& result) override
    {
        result = kResultOK;
        const size_t left = m_Position < m_Size ? m_Size - m_Position : 0;
        const size_t count = bytes < left ? bytes : left;
        // An empty source may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (count > 0)
            std::memcpy(buffer, m_Data + m_Position, count);
        m_Position += count;
        return count;
    }
    Result Seek(uint64_t position) override
    {
        if (position > m_Size)
            return kResultCannotSeek;
        m_Position = static_cast<size_t>(position);
        return kResultOK;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

protected:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// The base is built before m_Bytes exists, so it starts out empty and is pointed at the vector in
// the constructor body. The vector must not change afterwards, or m_Data would dangle.
class OwnedMemorySource : public MemorySource
{
public:
    explicit OwnedMemorySource(std::vector<uint8_t> bytes) : MemorySource(nullptr, 0), m_Bytes(std::move(bytes))
    {
        m_Data = m_Bytes.data();
        m_Size = m_Bytes.size();
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// A window onto a file, which it owns and closes. Positions count from the window's start: with
// offset 1000 and size 500, position 100 reads from file byte 1100 and gets at most 400 bytes.
class FileSource : public DataSource
{
public:
    FileSource(std::FILE* file, uint64_t offset, uint64_t size) : m_File(file), m_Offset(offset), m_Size(size) {}
    ~FileSource() override { std::fclose(m_File); }
    size_t Read(void* buffer, size_t bytes, Result& result) override
    {
        result = kResultOK;
        const uint64_t left = m_Position < m_Size ? m_Size - m_Position : 0;
        const size_t want = bytes < left ? bytes : static_cast<size_t>(left);
        if (want == 0)
            return 0;
        // Seek only records a position, so the file itself is moved here before each read.
        if (std::fseek(m_File, static_cast<long>(m_Offset + m_Position), SEEK_SET) != 0)
        {
            result = kResultCannotSeek;
            return 0;
        }
        const size_t got = std::fread(buffer, 1, want, m_File);
        // A short count alone is not a failure; only the stream's error flag makes it one. Bytes
        // that did arrive are still counted and returned.
        if (got < want && std::ferror(m_File))
            result = 19;
        m_Position += got;
        return got;
    }
    Result Seek(uint64_t position) override
    {
        if (position > m_Size)
            return kResultCannotSeek;
        m_Position = position;
        return kResultOK;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    std::FILE* m_File;
    uint64_t m_Offset;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};

// Keeps its own copy of the info, since the callbacks are called long after creation. Closing is
// optional, and so is seeking, without which each Seek fails.
class CallbackSource : public DataSource
{
public:
    CallbackSource(const CreateSoundInfo& info, void* handle, void* userData, uint64_t size)
        : m_Info(info), m_Handle(handle), m_UserData(userData), m_Size(size)
    {
    }
    ~CallbackSource() override
    {
        if (m_Info.fileClose != nullptr)
            m_Info.fileClose(m_Handle, m_UserData);
    }
    size_t Read(void* buffer, size_t bytes, Result& result) override
    {
        unsigned got = 0;
        result = m_Info.fileRead(m_Handle, buffer, static_cast<unsigned>(bytes), &got, m_UserData);
        // The end of the file is no failure for a reader of what there is.
        if (result == kResultEndOfFile)
            result = kResultOK;
        m_Position += got;
        return got;
    }
    Result Seek(uint64_t position) override
    {
        if (m_Info.fileSeek == nullptr)
            return kResultCannotSeek;
        // The position follows only when the callback succeeds, so Tell still gives the old place
        // after a refused seek.
        const Result result = m_Info.fileSeek(m_Handle, static_cast<unsigned>(position), m_UserData);
        if (result == kResultOK)
            m_Position = position;
        return result;
    }
    uint64_t Tell() const override { return m_Position; }
    uint64_t Size() const override { return m_Size; }

private:
    CreateSoundInfo m_Info;
    void* m_Handle;
    void* m_UserData;
    uint64_t m_Size;
    uint64_t m_Position = 0;
};
} // namespace

// Asks once and does not retry, so a source that hands over less than asked counts as failed. The
// bytes it did give are consumed, and the caller must seek to read them again.
bool ReadExact(DataSource& source, void* buffer, size_t bytes)
{
    Result result = kResultOK;
    return source.Read(buffer, bytes, result) == bytes && result == kResultOK;
}

int BytesOf(SoundFormat format)
{
    switch (format)
    {
    case kFormatPCM8: return 1;
    case kFormatPCM16: return 2;
    case kFormatPCM24: return 3;
    case kFormatPCM32:
    case kFormatPCMFloat: return 4;
    default: return 0;
    }
}

std::unique_ptr<DataSource> MakeMemorySource(const uint8_t* data, size_t size)
{
    return std::make_unique<MemorySource>(data, size);
}

std::unique_ptr<DataSource> MakeOwnedMemorySource(std::vector<uint8_t> bytes)
{
    return std::make_unique<OwnedMemorySource>(std::move(bytes));
}

std::unique_ptr<DataSource> MakeFileSource(const std::string& path, uint64_t offset, uint64_t size, Result& result)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        result = kResultFileNotFound;
        return nullptr;
    }
    // The end position gives the file's size; a failed ftell counts as 0. There is no need to
    // rewind, as FileSource seeks before it reads.
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    const uint64_t fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
    if (offset > fileSize)
    {
        std::fclose(file);
        result = kResultCannotSeek;
        return nullptr;
    }
    // The window is cut to the file: with 1000 bytes, offset 900 and size 200 leave 100. An offset
    // exactly at the end gives an empty source.
    if (size == 0 || offset + size > fileSize)
        size = fileSize - offset;
    result = kResultOK;
    return std::make_unique<FileSource>(file, offset, size);
}

std::unique_ptr<DataSource> MakeCallbackSource(const std::string& name, const CreateSoundInfo& info, Result& result)
{
    if (info.fileOpen == nullptr || info.fileRead == nullptr)
    {
        result = kResultInvalidParameter;
        return nullptr;
    }
    unsigned size = 0;
    void* handle = nullptr;
    void* userData = info.userData;
    // The open callback gets the address of a local userData and may replace it; the later
    // callbacks receive that value, not the one in info. If opening fails, no source is made and
    // the close callback is not called.
    result = info.fileOpen(name.c_str(), 0, &size, &handle, &userData);
    if (result != kResultOK)
        return nullptr;
    return std::make_unique<CallbackSource>(info, handle, userData, size);
}
} // namespace AudioKit
