#include "Host/Foundation/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostFoundation
{
int ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info;
    const int statError = fstat(fd, &info) != 0 ? errno : (S_ISREG(info.st_mode) ? 0 : EINVAL);
    if (statError != 0)
    {
        close(fd);
        return statError;
    }
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            const int error = errno;
            close(fd);
            return error;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return 0;
}

std::string DescribeReadFailure(int error)
{
    if (error == EINVAL)
        return "it is not a regular file";
    return std::strerror(error);
}
} // namespace HostFoundation
