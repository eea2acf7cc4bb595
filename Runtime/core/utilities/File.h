#pragma once
// A thin object over the platform's buffered file that remembers where it
// believes the file is, so consecutive positioned reads cost no seek. Paths
// are resolved with MakeAbsolutePath. One thread at a time uses a File.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

/// The mode index every opening operation takes.
enum FileMode
{
    kFileModeRead = 0,      // "rb"
    kFileModeWrite = 1,     // "wb": create or truncate
    kFileModeReadWrite = 2, // "r+b": an existing file
    kFileModeAppend = 3,    // "ab"
};

/// Behaviour bits of File::Open.
enum FileOpenBehavior
{
    kFileOpenSilent = 1 << 0, // a failure is not reported
    kFileOpenRetry = 1 << 1,  // up to 4 further attempts, 0.2 s apart
    // No stream buffer: each read is one system call straight into the
    // caller's memory. For readers of large blocks, which the buffer would
    // only split and copy.
    kFileOpenUnbuffered = 1 << 2,
};

/// One buffer of a scattered read.
struct FileReadPiece
{
    void* buffer;
    size_t size;
};

/// Opens MakeAbsolutePath (path) with the mode of the index; null on failure,
/// for an invalid mode (reported) and for a folder.
FILE* OpenFileWithMode(const std::string& path, int mode);

class File
{
public:
    File() = default;
    /// Releases the path only: the owner closes the file first.
    ~File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Closes a file still open, then opens path. behavior holds FileOpenBehavior bits.
    bool Open(const std::string& path, int mode, int behavior = 0);
    /// Always true; a failing close is reported. Forgets the path.
    bool Close();

    /// True when every byte was written.
    bool Write(const void* bytes, size_t size);
    /// Bytes read: fewer than size only at the end of the file, 0 on an error.
    size_t Read(void* buffer, size_t size);
    /// Read at a byte offset from the start; seeks only when needed.
    size_t ReadAt(int64_t position, void* buffer, size_t size);
    bool WriteAt(int64_t position, const void* bytes, size_t size);
    /// Fills the pieces one after the other from a byte offset, in one system
    /// call where the kernel allows, straight into their buffers. The position
    /// the other reads and writes use stays where it is. Bytes read: fewer than
    /// the pieces hold only at the end of the file, 0 on an error (reported).
    size_t ReadScatteredAt(int64_t position, const FileReadPiece* pieces, size_t count);

    /// Takes an advisory lock (flock) on the open file: shared or exclusive,
    /// waiting for it or not. IsPathLocked sees exclusive locks taken here.
    /// False when not open or when the lock is held by someone else.
    bool Lock(bool exclusive, bool wait);
    void Unlock();

    bool IsOpen() const { return m_Handle != nullptr; }
    /// Where the file is believed to be; -1 after a failed read, write or seek.
    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    enum class Direction { None, Reading, Writing };

    bool SeekTo(int64_t position);
    void SwitchDirection(Direction direction);

    int64_t m_Position = 0;
    std::string m_Path;
    FILE* m_Handle = nullptr;
    // A buffered stream must be repositioned between reading and writing.
    Direction m_Direction = Direction::None;
};
