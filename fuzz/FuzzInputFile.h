#pragma once
// For readers that take a path: the input written as a file of the given name
// in a folder of this process's own under the temporary folder (TMPDIR, else
// the memory file system /dev/shm when there is one, else /tmp), removed when
// the process exits. In memory, writing and removing an input's files costs
// a fraction of what a disk's file system takes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct FuzzTempFolder
{
    std::string path;
    bool made = false;
    FuzzTempFolder()
    {
        const char* temp = std::getenv("TMPDIR");
        std::error_code ignored;
        const std::string base = temp != nullptr && *temp != '\0'                ? temp
                                 : std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm"
                                                                                     : "/tmp";
        std::string pattern = base + "/velto-fuzz-XXXXXX";
        made = mkdtemp(pattern.data()) != nullptr;
        path = made ? pattern : base;
    }
    // A folder that cannot be removed at exit is litter only: nothing reads it again.
    ~FuzzTempFolder()
    {
        std::error_code ignored;
        if (made)
            std::filesystem::remove_all(path, ignored);
    }
};

inline const std::string& FuzzInputFolder()
{
    static const FuzzTempFolder folder;
    return folder.path;
}

inline std::string WriteFuzzInputFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}
