#pragma once
// A companion file of a serialized file ("<path>.resG", ".res", ".resS") whose
// bytes back large arrays of that file's objects. "resG" and "res" are read
// into memory whole; "resS" keeps only its path, its users stream from it.

#include <cstddef>
#include <string>

enum ResourceImageGroup
{
    kResourceImageGPU = 0,      // "resG"
    kResourceImageDefault = 1,  // "res"
    kResourceImageStreamed = 2, // "resS"
    kResourceImageGroupCount = 3,
};

/// Where data that stays in a resource image lies: for its user to stream later.
struct StreamedResourceInfo
{
    size_t offset = 0;
    size_t size = 0;
    std::string path;
};

class ResourceImage
{
public:
    /// Reads the file at path into memory (label Resource) unless loadData is
    /// false. A file that cannot be read completely is reported; the image then
    /// holds no data.
    ResourceImage(const std::string& path, bool loadData);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    /// "resG", "res" or "resS".
    static const char* GetExtension(ResourceImageGroup group);

    const unsigned char* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    unsigned char* m_Data = nullptr;
    size_t m_Size = 0;
    std::string m_Path;
};
