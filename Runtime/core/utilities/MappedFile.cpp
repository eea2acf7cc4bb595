/*
 * Maps a whole regular file for reading and owns that mapping until Close, the destructor or the
 * next Open unmaps it, or KeepForTheProcess gives it up.
 */
#include "Runtime/core/utilities/MappedFile.h"

#include "Runtime/core/utilities/CurrentDirectory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(const std::string& path, std::string& error)
{
    Close();
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the file type is
    // checked afterwards.
    const int descriptor = open(MakeAbsolutePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = errno == ENOENT ? "there is no such file" : std::strerror(errno);
        return false;
    }
    struct stat info;
    bool ok = false;
    // Asks the open descriptor, so the checks apply to the very file being mapped. An empty file
    // succeeds without mmap, which refuses a zero length.
    if (fstat(descriptor, &info) != 0)
        error = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    else if (info.st_size == 0)
        ok = true;
    else
    {
        void* mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (mapped == MAP_FAILED)
            error = std::strerror(errno);
        else
        {
            m_Data = static_cast<uint8_t*>(mapped);
            m_Size = static_cast<size_t>(info.st_size);
            ok = true;
        }
    }
    // The mapping holds the file; the descriptor is not needed for it.
    close(descriptor);
    return ok;
}

void MappedFile::Close()
{
    if (m_Data != nullptr)
        munmap(m_Data, m_Size);
    m_Data = nullptr;
    m_Size = 0;
}

void MappedFile::KeepForTheProcess()
{
    // With the pointer forgotten, Close and the destructor find nothing to unmap.
    m_Data = nullptr;
    m_Size = 0;
}
