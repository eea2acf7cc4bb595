// Texture IDs of a run: the first is 11, they only grow, and threads that
// allocate at once never get the same one. A program of its own, so that no
// other test allocates an ID first.

#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
TEST(TextureIDs, TheFirstIsElevenAndFreedOnesAreNotReused)
{
    GfxDeviceTests::RecordingGfxDevice device;
    const TextureID first = device.AllocTextureID();
    EXPECT_EQ(first.m_ID, 11);
    device.FreeTextureID(first);
    EXPECT_EQ(device.AllocTextureID().m_ID, 12);

    // Loading threads allocate too.
    std::vector<std::vector<int>> perThread(4);
    std::vector<std::thread> threads;
    for (std::vector<int>& ids : perThread)
        threads.emplace_back([&device, &ids] {
            for (int i = 0; i < 1000; ++i)
                ids.push_back(device.AllocTextureID().m_ID);
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<int> all;
    for (const std::vector<int>& ids : perThread)
        all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), 13);
    EXPECT_EQ(all.back(), 13 + 4000 - 1);
}
} // namespace
