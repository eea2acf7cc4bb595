#pragma once
// A fresh sandbox per test for the download cache: the Library folder (and so
// the cache root) lives in a new folder below the test program's own
// temporary folder, and the manager and the cache index are dropped after
// each test.

#include "Runtime/objects/streaming/DownloadCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class CacheTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// root/<cache>/<folder> holding the files (name, size in bytes) and,
    /// when lastUsed is not null, an info file listing them with that time.
    std::string MakeCachedFolder(const std::string& cache, const std::string& folder,
                                 const std::vector<std::pair<std::string, size_t>>& files, const int32_t* lastUsed);
    /// Polls until the scan has finished; fails the test after 10 seconds.
    static void WaitUntilReady(DownloadCache& cache);

    std::string m_Sandbox;
    std::string m_Root;  // the cache root
};

/// Creates the file (and its missing folders) with the text.
void WriteTestFile(const std::string& path, const std::string& text);
std::string ReadTestFile(const std::string& path);
