#pragma once
// One cached download known to a DownloadCache.

#include <cstdint>
#include <string>

struct CachedFolderRecord
{
    std::string path;      // absolute folder path
    uint32_t size = 0;     // bytes, as GetFolderSize measured them
    int32_t lastUsed = 0;  // seconds since 1970; 0 when the folder had no readable info file
};
