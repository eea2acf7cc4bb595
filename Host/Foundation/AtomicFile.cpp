/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * writer works out the folder and the name pattern once; each write then makes the folder, creates
 * a unique file, fills, flushes and closes it, renames it and flushes the folder. The cleanup
 * function finds leftovers through the same prefix, so both depend on one naming rule. A write
 * changes the writer's own name buffer, so one writer must not be used by two threads at once.
 */
#include "Host/Foundation/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostFoundation
{
namespace
{
// mkstemp's six random characters follow the prefix.
constexpr size_t kUniqueLength = 6;

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& path)
{
    return "." + NameOf(path) + ".";
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Makes missing parents first by calling itself on the parent. The recursion ends at a folder that
// exists, at "." or at "/", which is its own parent.
bool EnsureFolder(const std::string& folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::string parent = FolderOf(folder);
    if (parent != folder && parent != "." && !EnsureFolder(parent))
        return false;
    // EEXIST is no failure, as another process may have made the folder since the first stat; the
    // last stat confirms that it is one.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the rename itself durable; a folder that cannot be flushed is not an
// error of the write (the new file is complete either way).
void FlushFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)fsync(fd);
    close(fd);
}
} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : m_Path(path), m_Folder(FolderOf(path)),
      m_Temporary(m_Folder + "/" + TemporaryPrefix(path) + std::string(kUniqueLength, 'X'))
{
}

bool AtomicFileWriter::Write(const std::string& bytes, std::string& error,
                             const std::function<void(const std::string&)>& beforeReplace)
{
    if (!EnsureFolder(m_Folder))
    {
        error = "cannot make the folder '" + m_Folder + "': " + std::strerror(errno);
        return false;
    }
    // mkstemp opens with O_CREAT|O_EXCL under a name no one chose beforehand,
    // so neither an existing file nor a link planted there is written through.
    std::fill(m_Temporary.end() - kUniqueLength, m_Temporary.end(), 'X');
    const std::string& temporary = m_Temporary;
    // mkostemp needs the six X's and replaces them inside m_Temporary, so from here on the string
    // holds the real file name.
    const int fd = mkostemp(m_Temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    // Takes the error number as an argument because unlink may change errno before the message is
    // built.
    auto fail = [&](const char* step, int cause) {
        unlink(temporary.c_str());
        error = std::string(step) + " failed: " + std::strerror(cause);
        return false;
    };
    // mkostemp creates the file for its owner only, so the mode is widened to 0644. The fsync must
    // come before the rename, or a power loss could leave the target's name on content that never
    // reached the disk.
    if (fchmod(fd, 0644) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0)
    {
        const int cause = errno;
        close(fd);
        return fail("write", cause);
    }
    // close can still report a late write error, so the rename waits for its result.
    if (close(fd) != 0)
        return fail("close", errno);
    if (beforeReplace)
        beforeReplace(temporary);
    // Both names are in the same folder, and rename swaps the target in one step: a reader opens
    // either the old file or the new one.
    if (rename(temporary.c_str(), m_Path.c_str()) != 0)
        return fail("replace", errno);
    FlushFolder(m_Folder);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         const std::function<void(const std::string&)>& beforeReplace)
{
    return AtomicFileWriter(path).Write(bytes, error, beforeReplace);
}

// The file of a write still in progress matches the same pattern, so call this only when nothing
// is writing path.
int RemoveStaleAtomicTemporaries(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string prefix = TemporaryPrefix(path);
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        // For "a.txt" the prefix ".a.txt." has 7 characters, so only names of exactly 13 that
        // start with it qualify.
        if (name.size() != prefix.size() + kUniqueLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string candidate = folder + "/" + name;
        struct stat info;
        // lstat looks at a link itself and not at its target, so a link to a folder is removed
        // like a file.
        if (lstat(candidate.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            continue;
        if (unlink(candidate.c_str()) == 0)
            ++removed;
    }
    closedir(directory);
    return removed;
}
} // namespace HostFoundation
