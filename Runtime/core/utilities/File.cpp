#include "Runtime/core/utilities/File.h"

#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>

namespace
{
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
    for (int attempt = 1;; ++attempt)
    {
        m_Handle = OpenFileWithMode(path, mode);
        m_Position = 0;
        m_Direction = Direction::None;
        if (m_Handle)
        {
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
    if ((position != m_Position || m_Position < 0) && !SeekTo(position))
        return 0;
    return Read(buffer, size);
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
