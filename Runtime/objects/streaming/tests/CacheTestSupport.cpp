/*
 * Gives each cache test an empty sandbox and fills it with files of known sizes. SetUp redirects
 * the sandbox root and confirms that the cache root follows it; TearDown drops the manager and the
 * index before the old root returns.
 */
#include "Runtime/objects/streaming/tests/CacheTestSupport.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/CacheIndex.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/tests/TestScratchFolder.h"

namespace
{
// Counts up over the whole run and is never reset, so tests get sandbox1, sandbox2 and so on and
// do not meet each other's files.
int g_SandboxCount = 0;
std::string g_PreviousSandbox;
} // namespace

void WriteTestFile(const std::string& path, const std::string& text)
{
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(CreateDirectoryRecursive(GetDirectoryPart(path)));
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), path));
}

std::string ReadTestFile(const std::string& path)
{
    std::string text;
    ReadFileToString(path, text);
    return text;
}

void CacheTest::SetUp()
{
    ASSERT_FALSE(TestScratchFolder().empty());
    g_PreviousSandbox = HostFoundation::GetSandboxRoot();
    m_Sandbox = JoinPath(TestScratchFolder(), "sandbox" + std::to_string(++g_SandboxCount));
    HostFoundation::SetSandboxRoot(m_Sandbox);
    ResetPlatformServicesForTests();
    m_Root = GetCacheRoot();
    // Stops the test if the root still points elsewhere, before anything is written to another
    // cache.
    ASSERT_EQ(m_Root, JoinPath(m_Sandbox, "Library/VeltoCache"));
}

void CacheTest::TearDown()
{
    DestroyCachingManagerForTests();
    DestroyCacheIndexList();
    HostFoundation::SetSandboxRoot(g_PreviousSandbox);
    ResetPlatformServicesForTests();
}

std::string CacheTest::MakeCachedFolder(const std::string& cache, const std::string& folder,
                                        const std::vector<std::pair<std::string, size_t>>& files,
                                        const int32_t* lastUsed)
{
    const std::string path = JoinPath(JoinPath(m_Root, cache), folder);
    EXPECT_TRUE(CreateDirectoryRecursive(path));
    std::vector<std::string> names;
    for (const auto& [name, size] : files)
    {
        WriteTestFile(JoinPath(path, name), std::string(size, 'x'));
        names.push_back(name);
    }
    // Without a time the folder gets no info file, which lets a test set up a folder that lacks
    // one.
    if (lastUsed)
    {
        EXPECT_GT(CachingManager::WriteInfoFile(path, names, *lastUsed), 0u);
    }
    return path;
}

void CacheTest::WaitUntilReady(DownloadCache& cache)
{
    for (int i = 0; i < 1000 && !cache.IsReady(); ++i)
        Thread::Sleep(0.01);
    // Asks once more after the loop, so a scan that ends during the last sleep still counts.
    ASSERT_TRUE(cache.IsReady()) << "the scan did not finish";
}
