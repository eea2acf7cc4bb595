#pragma once
// For readers that take a path: the input written as a file of the given name
// in a folder of this process's own under the system's temporary folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

inline const std::string& FuzzInputFolder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/velto-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp");
    }();
    return folder;
}

inline std::string WriteFuzzInputFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}
