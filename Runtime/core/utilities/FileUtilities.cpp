/*
 * Reads, writes, maps, lists, renames and removes files by path, for callers that want a result
 * and not a stream. The buffer and string readers check the kind of file, open a C stream, measure
 * it by seeking and then read. ReadRegularFile and MappedFile share a helper that opens a
 * descriptor and checks that same descriptor, and they hand the reason for a failure back as text.
 * A mapping belongs to its MappedFile until Close unmaps it or KeepForTheProcess gives it up.
 * IsPathLocked walks folders through ListDirectory and probes each file with a File.
 */
#include "Runtime/core/utilities/FileUtilities.h"

#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/MappedFile.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Opens for reading; a folder given where a file belongs is the caller's
// mistake and is reported, a missing file is an answer and is not. Nor is a
// device or a pipe read: opening a pipe no one writes would wait for ever.
FILE* OpenForReading(const std::string& path)
{
    // A folder opens for reading here, and measures as a huge file.
    struct stat info;
    // stat follows links, so a link to a regular file passes. A missing file fails the stat, falls
    // through and gives null from the open without a report.
    if (stat(MakeAbsolutePath(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    {
        ErrorString("Cannot read " + path +
                    (S_ISDIR(info.st_mode) ? ": it is a folder, not a file" : ": it is not a regular file"));
        return nullptr;
    }
    return OpenFileWithMode(path, kFileModeRead);
}

// The size by seeking to the end; -1 when the stream cannot tell. Leaves the
// stream at the start.
int64_t MeasureAndRewind(FILE* handle)
{
    if (fseeko(handle, 0, SEEK_END) != 0)
        return -1;
    int64_t size = ftello(handle);
    if (fseeko(handle, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

bool StatAbsolute(const std::string& path, struct stat& info)
{
    return stat(MakeAbsolutePath(path).c_str(), &info) == 0;
}

// RemovePathRecursive would otherwise descend into the folder itself and its parent. Names such as
// ".x" and "..x" do not match.
bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
} // namespace

// A missing file and an empty one both give 0; -1 means the file opened but could not be measured.
int64_t FileSizeOf(const std::string& path)
{
    FILE* handle = OpenForReading(path);
    if (!handle)
        return 0;
    int64_t size = fseeko(handle, 0, SEEK_END) == 0 ? ftello(handle) : -1;
    std::fclose(handle);
    return size;
}

bool ReadFileIntoBuffer(const std::string& path, void* buffer, size_t length)
{
    FILE* handle = OpenForReading(path);
    if (!handle)
        return false;
    int64_t size = MeasureAndRewind(handle);
    bool ok = false;
    // The sign is tested before the cast, since -1 as an unsigned number would pass for a huge
    // size. A file that is too short is refused before buffer is touched.
    if (size < 0 || static_cast<uint64_t>(size) < length)
    {
        ErrorString(FormatString("File %s holds %lld bytes, fewer than the %zu asked for", path.c_str(),
                                 static_cast<long long>(size), length));
    }
    else
    {
        size_t count = std::fread(buffer, 1, length, handle);
        ok = count == length;
        if (!ok)
            ErrorString(FormatString("Reading file %s stopped after %zu of %zu bytes", path.c_str(), count, length));
    }
    std::fclose(handle);
    return ok;
}

bool ReadFileToString(const std::string& path, std::string& text)
{
    FILE* handle = OpenForReading(path);
    if (!handle)
    {
        text.clear();
        return false;
    }
    int64_t size = MeasureAndRewind(handle);
    bool ok = false;
    if (size < 0)
    {
        ErrorString("Cannot measure file " + path);
        text.clear();
    }
    else
    {
        // Only the measured bytes are read: what is appended meanwhile is left out, and a file
        // that shrank gives a short count and fails. An empty file succeeds with empty text and no
        // fread.
        text.resize(static_cast<size_t>(size));
        size_t count = size > 0 ? std::fread(text.data(), 1, text.size(), handle) : 0;
        ok = count == text.size();
        if (!ok)
        {
            ErrorString(FormatString("Reading file %s stopped after %zu of %lld bytes", path.c_str(), count,
                                     static_cast<long long>(size)));
            text.clear();
        }
    }
    std::fclose(handle);
    return ok;
}

namespace
{
/// The path opened read-only (a pipe without waiting for a writer) when it
/// is a regular file: its descriptor, with its size; -1, with the reason in
/// error, otherwise.
int OpenRegularFile(const std::string& path, int64_t& size, std::string& error)
{
    const int descriptor = open(MakeAbsolutePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = errno == ENOENT ? "there is no such file" : std::strerror(errno);
        return -1;
    }
    struct stat info;
    // The check is made on the open descriptor, so a path that is replaced afterwards cannot
    // change which file was checked.
    if (fstat(descriptor, &info) != 0)
        error = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        error = "it is a folder, not a file";
    else if (!S_ISREG(info.st_mode))
        error = "it is not a regular file (a pipe, a device or a socket)";
    else
    {
        size = info.st_size;
        return descriptor;
    }
    close(descriptor);
    return -1;
}
} // namespace

bool ReadRegularFile(const std::string& path, int64_t limit, std::string& bytes, std::string& error)
{
    bytes.clear();
    int64_t size = 0;
    const int descriptor = OpenRegularFile(path, size, error);
    if (descriptor < 0)
        return false;
    bool ok = false;
    if (size > limit)
        error = FormatString("it holds %lld bytes, more than the %lld allowed", static_cast<long long>(size),
                             static_cast<long long>(limit));
    else
    {
        // A file that grows while it is read is read up to one byte past the limit.
        bytes.resize(static_cast<size_t>(size));
        size_t done = 0;
        for (;;)
        {
            // A full buffer does not prove the end of the file, so room for one more byte is
            // offered. A 4 byte file with a limit of 10 fills 4 bytes, gets a buffer of 5, reads 0
            // and is cut back to 4. With a limit of 4, a fifth byte that appears meanwhile makes
            // the size 5 and stops the loop.
            if (done == bytes.size())
            {
                if (static_cast<int64_t>(bytes.size()) > limit)
                    break;
                bytes.resize(bytes.size() + 1);
            }
            const ssize_t count = read(descriptor, bytes.data() + done, bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
            {
                error = std::strerror(errno);
                break;
            }
            if (count == 0)
            {
                bytes.resize(done);
                ok = true;
                break;
            }
            done += static_cast<size_t>(count);
        }
        if (!ok && error.empty())
            error = FormatString("it grew past the %lld bytes allowed while it was read", static_cast<long long>(limit));
    }
    close(descriptor);
    if (!ok)
        bytes.clear();
    return ok;
}

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(const std::string& path, std::string& error)
{
    return OpenRange(path, 0, kWholeFile, error);
}

bool MappedFile::OpenRange(const std::string& path, size_t offset, size_t count, std::string& error, bool writable)
{
    Close();
    int64_t size = 0;
    const int descriptor = OpenRegularFile(path, size, error);
    if (descriptor < 0)
        return false;
    const size_t fileSize = static_cast<size_t>(size);
    // kWholeFile means from offset to the end. The guard keeps the subtraction from wrapping when
    // offset lies past the end; the check below then refuses the range.
    if (count == kWholeFile && offset <= fileSize)
        count = fileSize - offset;
    // Written as a subtraction because offset + count could overflow and pass the test.
    bool ok = offset <= fileSize && count <= fileSize - offset;
    if (!ok)
        error = FormatString("bytes %zu to %zu lie past its end (%zu bytes)", offset, offset + count, fileSize);
    else if (count > 0)
    {
        // The mapping starts at the page holding the first byte.
        const size_t pageStart = offset - offset % static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // With 4096 byte pages, offset 5000 and count 100, pageStart is 4096, length is 904 + 100
        // = 1004 and m_Data points 904 bytes into the mapping. mmap accepts only file offsets that
        // are multiples of the page size.
        const size_t length = offset - pageStart + count;
        // MAP_PRIVATE lets a descriptor opened read-only back a writable mapping: writes go to
        // this process's own copy of the page and never reach the file.
        void* mapped = mmap(nullptr, length, PROT_READ | (writable ? PROT_WRITE : 0), MAP_PRIVATE, descriptor,
                            static_cast<off_t>(pageStart));
        if (mapped == MAP_FAILED)
        {
            error = std::strerror(errno);
            ok = false;
        }
        else
        {
            m_Mapping = static_cast<uint8_t*>(mapped);
            m_MappingSize = length;
            m_Data = m_Mapping + (offset - pageStart);
            m_Size = count;
            m_Writable = writable;
        }
    }
    // The mapping holds the file; the descriptor is not needed for it.
    close(descriptor);
    // An empty range succeeds without a mapping, since mmap refuses a length of 0; m_Data then
    // stays null.
    return ok;
}

void MappedFile::DropReadPages()
{
    // The mapping is private and never written, so its pages are the file's.
    if (m_Mapping != nullptr)
        madvise(m_Mapping, m_MappingSize, MADV_DONTNEED);
}

void MappedFile::Close()
{
    if (m_Mapping != nullptr)
        munmap(m_Mapping, m_MappingSize);
    KeepForTheProcess();
}

// Forgets the mapping without unmapping it. Called on its own it leaves the memory mapped, so
// pointers into it stay valid after this object is gone; Close calls it after munmap just to clear
// the fields.
void MappedFile::KeepForTheProcess()
{
    m_Mapping = nullptr;
    m_MappingSize = 0;
    m_Data = nullptr;
    m_Size = 0;
    m_Writable = false;
}

bool ResolvesInsideFolder(const std::string& path, const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(MakeAbsolutePath(path), error);
    if (error || folder.empty())
        return false;
    const std::filesystem::path allowed = std::filesystem::weakly_canonical(MakeAbsolutePath(folder), error);
    if (error)
        return false;
    // Component by component: "/data-other" is not inside "/data".
    auto inside = target.begin();
    // For the folder /data/logs and the path /data/logs/a.txt the parts "/", "data" and "logs"
    // match and the walk ends with true. The path /data runs out at "logs" and gives false.
    for (auto part = allowed.begin(); part != allowed.end(); ++part, ++inside)
    {
        if (part->empty() && std::next(part) == allowed.end())
            return true; // a trailing separator
        if (inside == target.end() || *inside != *part)
            return false;
    }
    return true;
}

bool WriteBytesToFile(const void* bytes, size_t length, const std::string& path)
{
    File file;
    if (!file.Open(path, kFileModeWrite, 0))
        return false;
    bool ok = file.Write(bytes, length);
    // The destructor of File leaves the handle open, so this close is needed after a failed write
    // too.
    file.Close();
    return ok;
}

bool WriteBytesToFileReplacing(const void* bytes, size_t length, const std::string& path)
{
    const std::string absolute = MakeAbsolutePath(path);
    // The temporary lies in the same folder so that the rename stays within one file system, where
    // it replaces the target in one step.
    std::string pattern = absolute + ".XXXXXX";
    // mkstemp opens with O_CREAT | O_EXCL under a fresh name: no planted file
    // or link is ever written through, and no other writer shares it.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
    {
        ErrorString("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* data = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < length)
    {
        const ssize_t wrote = ::write(fd, data + done, length - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += static_cast<size_t>(wrote);
    }
    const bool complete = done == length;
    // The descriptor is closed whatever happened, and before the rename: a write error may surface
    // only at close, and then the old file must stay in place.
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed || std::rename(pattern.c_str(), absolute.c_str()) != 0)
    {
        ErrorString("Cannot write " + path + ": " + std::strerror(errno));
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return StatAbsolute(path, info) && S_ISREG(info.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat info;
    return StatAbsolute(path, info) && S_ISDIR(info.st_mode);
}

bool MakeDirectory(const std::string& path)
{
    std::string absolute = MakeAbsolutePath(path);
    struct stat info;
    if (stat(absolute.c_str(), &info) == 0)
    {
        if (S_ISREG(info.st_mode))
            return false;
        if (S_ISDIR(info.st_mode))
            return true;
    }
    return mkdir(absolute.c_str(), 0755) == 0;
}

bool IsIgnoredDirectoryEntry(const char* name, size_t length)
{
    if (length == 0 || name[0] == '.')
        return true;
    if (length == 3 && StrICmp(name, "cvs") == 0)
        return true;
    if (name[length - 1] == '~')
        return true;
    // The suffix is compared from 4 characters before the end, so "a.TMP" matches, and the length
    // test keeps the pointer inside the name. length must be the full length of name.
    return length >= 4 && StrICmp(name + length - 4, ".tmp") == 0;
}

bool ListDirectory(const std::string& path, std::set<std::string>& entries)
{
    DIR* directory = opendir(MakeAbsolutePath(path).c_str());
    if (!directory)
        return false;
    while (dirent* entry = readdir(directory))
    {
        const char* name = entry->d_name;
        if (IsDotOrDotDot(name) || IsIgnoredDirectoryEntry(name, std::strlen(name)))
            continue;
        entries.insert(JoinPath(path, name));
    }
    closedir(directory);
    return true;
}

int RemovePathRecursive(const std::string& path)
{
    struct stat info;
    if (int result = lstat(path.c_str(), &info); result != 0)
        return result;
    if (!S_ISDIR(info.st_mode))
        return unlink(path.c_str());
    DIR* directory = opendir(path.c_str());
    if (!directory)
        return -1;
    // The contents go first, since rmdir takes only empty folders. The recursion keeps one
    // directory stream open per level.
    while (dirent* entry = readdir(directory))
    {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        if (int result = RemovePathRecursive(JoinPath(path, entry->d_name)); result != 0)
        {
            closedir(directory);
            return result;
        }
    }
    closedir(directory);
    return rmdir(path.c_str());
}

bool RemovePath(const std::string& path)
{
    if (path.empty())
    {
        ErrorString("Refusing to remove an empty path");
        return false;
    }
    return RemovePathRecursive(MakeAbsolutePath(path)) == 0;
}

bool RenamePath(const std::string& from, const std::string& to)
{
    // rename replaces an existing file at the target and fails when the two paths are on different
    // file systems.
    return std::rename(MakeAbsolutePath(from).c_str(), MakeAbsolutePath(to).c_str()) == 0;
}

bool IsPathLocked(const std::string& path)
{
    if (DirectoryExists(path))
    {
        std::set<std::string> entries;
        if (!ListDirectory(path, entries))
            return false;
        for (const std::string& entry : entries)
        {
            if (IsPathLocked(entry))
                return true;
        }
        return false;
    }
    if (!FileExists(path))
        return false;
    File file;
    if (!file.Open(path, kFileModeRead, 0))
        return true;
    // Tries for the exclusive lock without waiting; another holder makes it fail, even one with a
    // shared lock. flock ties a lock to the open file, so a File elsewhere in this process counts
    // as another holder.
    bool locked = !file.Lock(true, false);
    if (!locked)
        file.Unlock();
    file.Close();
    return locked;
}
