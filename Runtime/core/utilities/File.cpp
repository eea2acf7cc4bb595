/*
 * Opens, reads, writes and locks one file through a buffered C stream, keeping its own idea of the
 * offset so that positioned access can skip needless seeks. ReadAt and WriteAt seek only when the
 * tracked position differs or is unknown, then hand over to Read and Write, which first turn the
 * stream around if its last use went the other way. A failed transfer or seek sets the position to
 * -1, which makes the next positioned call seek again. ReadScatteredAt goes past the stream to the
 * descriptor and does not move the stream.
 */
#include "Runtime/core/utilities/File.h"

#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>

namespace
{
// Indexed by FileMode, so the order must follow that enum; OpenFileWithMode checks the range
// before the lookup.
const char* const kPlatformModes[] = {"rb", "wb", "r+b", "ab"};
const int kOpenAttempts = 5;
const double kRetryDelaySeconds = 0.2;
} // namespace

FILE* OpenFileWithMode(const std::string& path, int mode)
{
    if (mode < kFileModeRead || mode > kFileModeAppend)
    {
        ErrorString(FormatString("Invalid file mode %d for %s", mode, path.c_str()));
        return nullptr;
    }
    std::string absolute = MakeAbsolutePath(path);
    FILE* handle = std::fopen(absolute.c_str(), kPlatformModes[mode]);
    if (!handle)
        return nullptr;
    // The C library happily opens a folder for reading; every read would fail
    // later, far from the mistake.
    struct stat info;
    if (fstat(fileno(handle), &info) != 0 || S_ISDIR(info.st_mode))
    {
        std::fclose(handle);
        errno = EISDIR;
        return nullptr;
    }
    return handle;
}

bool File::Open(const std::string& path, int mode, int behavior)
{
    Close();
    m_Path = path;
    // With kFileOpenRetry a file that never opens costs five attempts and four sleeps, about 0.8 s
    // of blocking; without it the first failure ends the loop.
    for (int attempt = 1;; ++attempt)
    {
        m_Handle = OpenFileWithMode(path, mode);
        m_Position = 0;
        m_Direction = Direction::None;
        if (m_Handle)
        {
            // setvbuf has to come before any other operation on the stream, so this stays ahead of
            // the seek below.
            if (behavior & kFileOpenUnbuffered)
                std::setvbuf(m_Handle, nullptr, _IONBF, 0);
            if (mode == kFileModeAppend)
            {
                // Appends land at the end whatever the stream's offset says;
                // move there so the tracked position tells the truth.
                if (fseeko(m_Handle, 0, SEEK_END) == 0)
                    m_Position = ftello(m_Handle);
                else
                    m_Position = -1;
            }
            return true;
        }
        if (!(behavior & kFileOpenRetry) || attempt >= kOpenAttempts)
            break;
        Thread::Sleep(kRetryDelaySeconds);
    }
    if (!(behavior & kFileOpenSilent))
        ErrorString("Failed to open file at path: " + path);
    return false;
}

bool File::Close()
{
    if (m_Handle)
    {
        if (std::fclose(m_Handle) != 0)
            ErrorString("Closing file " + m_Path);
        m_Handle = nullptr;
    }
    m_Path.clear();
    m_Direction = Direction::None;
    return true;
}

void File::SwitchDirection(Direction direction)
{
    // The first transfer after an open or a SeekTo finds None and needs no extra seek.
    if (m_Direction != Direction::None && m_Direction != direction)
    {
        // A seek that does not move is the standard way to turn a stream
        // around; without it the bytes of the previous direction are misread.
        if (fseeko(m_Handle, 0, SEEK_CUR) != 0)
            m_Position = -1;
    }
    m_Direction = direction;
}

bool File::SeekTo(int64_t position)
{
    // A negative offset is refused before the stream is touched, and still leaves the position
    // unknown.
    if (position < 0 || fseeko(m_Handle, static_cast<off_t>(position), SEEK_SET) != 0)
    {
        ErrorString(FormatString("Seeking to %lld in file %s failed", static_cast<long long>(position), m_Path.c_str()));
        m_Position = -1;
        return false;
    }
    m_Position = position;
    m_Direction = Direction::None;
    return true;
}

bool File::Write(const void* bytes, size_t size)
{
    if (!m_Handle)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    SwitchDirection(Direction::Writing);
    size_t written = std::fwrite(bytes, 1, size, m_Handle);
    if (written != size)
    {
        ErrorString(FormatString("Writing %zu bytes to file %s failed: %s", size, m_Path.c_str(), std::strerror(errno)));
        // Some bytes may have gone out: where the file is, is unknown now.
        std::clearerr(m_Handle);
        m_Position = -1;
        return false;
    }
    // An unknown position stays unknown: adding to -1 would give an offset that looks valid.
    if (m_Position >= 0)
        m_Position += static_cast<int64_t>(size);
    return true;
}

size_t File::Read(void* buffer, size_t size)
{
    if (!m_Handle)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    SwitchDirection(Direction::Reading);
    size_t count = std::fread(buffer, 1, size, m_Handle);
    // A short count alone means the end of the file and is returned as it is; only with the
    // stream's error flag set is it a failure.
    if (count != size && std::ferror(m_Handle))
    {
        ErrorString(FormatString("Reading %zu bytes from file %s failed: %s", size, m_Path.c_str(), std::strerror(errno)));
        std::clearerr(m_Handle);
        m_Position = -1;
        return 0;
    }
    if (m_Position >= 0)
        m_Position += static_cast<int64_t>(count);
    return count;
}

size_t File::ReadAt(int64_t position, void* buffer, size_t size)
{
    if (!m_Handle)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    // The second test matters for a requested position of -1: it equals an unknown m_Position, and
    // without the test the read would go ahead from wherever the stream stands.
    if ((position != m_Position || m_Position < 0) && !SeekTo(position))
        return 0;
    return Read(buffer, size);
}

size_t File::ReadScatteredAt(int64_t position, const FileReadPiece* pieces, size_t count)
{
    if (!m_Handle)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    // The read goes past the stream: bytes it still holds for writing must be in the file first.
    if (m_Direction == Direction::Writing && std::fflush(m_Handle) != 0)
        m_Position = -1;
    constexpr size_t kPiecesPerCall = 16;
    iovec vectors[kPiecesPerCall];
    size_t total = 0;
    size_t piece = 0;
    size_t intoPiece = 0; // bytes of pieces[piece] already read
    while (piece < count)
    {
        // Each round builds up to 16 vectors from the first unfinished piece, whose start is moved
        // past the bytes it already has.
        size_t used = 0;
        for (size_t i = piece; i < count && used < kPiecesPerCall; ++i, ++used)
        {
            const size_t skip = i == piece ? intoPiece : 0;
            vectors[used].iov_base = static_cast<unsigned char*>(pieces[i].buffer) + skip;
            vectors[used].iov_len = pieces[i].size - skip;
        }
        // preadv takes its offset as an argument and does not move the descriptor, so the stream's
        // own offset stays right.
        const ssize_t got = preadv(fileno(m_Handle), vectors, static_cast<int>(used), static_cast<off_t>(position + total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            ErrorString(FormatString("Reading %zu bytes from file %s failed: %s", pieces[piece].size - intoPiece,
                                     m_Path.c_str(), std::strerror(errno)));
            return 0;
        }
        if (got == 0)
            break; // the end of the file
        total += static_cast<size_t>(got);
        // A short read (a signal, a pipe) goes on where it stopped.
        size_t left = static_cast<size_t>(got);
        // Take pieces of 100 and 50 bytes with 120 read: the first is finished with 100, the
        // remaining 20 are fewer than 50, so piece becomes 1 and intoPiece 20. The next call asks
        // for 30 bytes at position + 120.
        while (piece < count && left >= pieces[piece].size - intoPiece)
        {
            left -= pieces[piece].size - intoPiece;
            intoPiece = 0;
            ++piece;
        }
        intoPiece += left;
    }
    return total;
}

bool File::WriteAt(int64_t position, const void* bytes, size_t size)
{
    if (!m_Handle)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if ((position != m_Position || m_Position < 0) && !SeekTo(position))
        return false;
    return Write(bytes, size);
}

bool File::Lock(bool exclusive, bool wait)
{
    if (!m_Handle)
        return false;
    int operation = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int result;
    // A signal can interrupt a waiting flock; that is no refusal, so the call is repeated.
    do
        result = flock(fileno(m_Handle), operation);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void File::Unlock()
{
    if (m_Handle)
        flock(fileno(m_Handle), LOCK_UN);
}
