#pragma once
// A regular file's bytes mapped read-only into memory: the pages are read
// from the file as they are touched and count for nothing the process
// allocates, so a library that keeps a file's bytes (the scripting runtime's
// images) need not be handed a copy of them. It opens the file with the
// whole-file helpers' checks (FileUtilities.cpp).

#include <cstddef>
#include <cstdint>
#include <string>

class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// Maps the whole file (the path made absolute). False, with the reason
    /// in error and nothing reported, when it is missing, not a regular file
    /// or cannot be mapped; an empty file maps to no bytes.
    bool Open(const std::string& path, std::string& error);
    /// Maps count bytes of the file from offset (the rest of the file for
    /// kWholeFile): Data() is the byte at offset. False, with the reason in
    /// error, also when the bytes lie past the file's end. A writable mapping
    /// is private: a page written becomes the process's own copy.
    bool OpenRange(const std::string& path, size_t offset, size_t count, std::string& error, bool writable = false);
    /// The bytes to write into, for a writable mapping; null otherwise.
    uint8_t* WritableData() const { return m_Writable ? m_Data : nullptr; }
    static constexpr size_t kWholeFile = ~size_t(0);
    /// Null when empty; valid until the mapping is closed or dropped.
    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }
    /// Lets the pages read so far go from the process: they are read from
    /// the file again when touched. For a check that reads every byte
    /// before a reader that needs only some of them, or a writable mapping
    /// nobody wrote into (a written page would be lost).
    void DropReadPages();
    /// Unmaps the bytes now.
    void Close();
    /// Leaves the bytes mapped until the process ends, for a reader that
    /// keeps them and is never closed.
    void KeepForTheProcess();

private:
    /// The mapping from the page that holds the first byte.
    uint8_t* m_Mapping = nullptr;
    size_t m_MappingSize = 0;
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    bool m_Writable = false;
};
