#include "Runtime/objects/streaming/AssetBundleFileDirectory.h"

#include "Runtime/objects/streaming/WebStreamDirectory.h"

#include <set>

bool IsPlainBundleFileName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool ReadFileDirectory(AssetBundleFileDirectory& list, const UInt8* begin, const UInt8* end, UInt64 baseOffset,
                       UInt32 dataSize)
{
    list.clear();
    std::vector<WebStreamDirectoryEntry> entries;
    if (!ReadWebStreamDirectory(begin, end, dataSize, entries))
        return false;

    // The names become persistent-manager paths: one of them standing for
    // another folder, or for a file already listed, would open the wrong data.
    std::set<std::string> names;
    AssetBundleFileDirectory directory;
    directory.reserve(entries.size());
    for (WebStreamDirectoryEntry& entry : entries)
    {
        if (!IsPlainBundleFileName(entry.name) || !names.insert(entry.name).second)
            return false;
        directory.push_back(AssetBundleFileEntry{std::move(entry.name), baseOffset + entry.start,
                                                 static_cast<UInt64>(entry.end - entry.start)});
    }
    list.swap(directory);
    return true;
}
