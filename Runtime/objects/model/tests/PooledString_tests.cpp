#include "Runtime/objects/model/PooledString.h"

#include "Runtime/core/memory/MemoryLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(PooledString, CommonStringsAreSharedAndOthersCopiedUnderTheirLabel)
{
    struct Case
    {
        const char* text;
        bool copied;
    };
    const Case cases[] = {{"", false}, {"TextMesh", false}, {"TextMesh2", true}, {"Main Camera", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PooledString name;
        name.Set(c.text, kMemBaseObject);
        EXPECT_STREQ(name.c_str(), c.text);
        EXPECT_EQ(name.IsOwnedCopy(), c.copied);
        if (c.copied)
        {
            EXPECT_NE(name.c_str(), c.text);
            EXPECT_EQ(name.GetReferenceCount(), 1u);
            EXPECT_EQ(name.GetCopyLabel(), kMemBaseObject);
        }
        else
        {
            EXPECT_EQ(name.c_str(), PooledString::FindCommonString(c.text));
            EXPECT_EQ(name.GetWord() & 1u, 0u);
        }
    }
    PooledString fresh;
    EXPECT_STREQ(fresh.c_str(), "");
    EXPECT_FALSE(fresh.IsOwnedCopy());
}

TEST(PooledString, CopiesShareOneCountedBlock)
{
    PooledString a;
    a.Set("Player", kMemBaseObject);
    {
        PooledString b(a);
        PooledString c;
        c = b;
        EXPECT_EQ(b.c_str(), a.c_str());
        EXPECT_EQ(a.GetReferenceCount(), 3u);
        c = c;
        EXPECT_EQ(a.GetReferenceCount(), 3u);
    }
    EXPECT_EQ(a.GetReferenceCount(), 1u);
    a.Release();
    EXPECT_EQ(a.GetWord(), 0u);
    EXPECT_STREQ(a.c_str(), "");
}

TEST(PooledString, SetFromItsOwnTextKeepsTheText)
{
    PooledString name;
    name.Set("Enemy (Clone)", kMemBaseObject);
    name.Set(name.c_str(), kMemResource);
    EXPECT_STREQ(name.c_str(), "Enemy (Clone)");
    EXPECT_EQ(name.GetCopyLabel(), kMemResource);
    name.Set(nullptr, kMemBaseObject);
    EXPECT_STREQ(name.c_str(), "");
    EXPECT_FALSE(name.IsOwnedCopy());
}

TEST(PooledString, MoreThan65535SharersKeepTheLabel)
{
    PooledString name;
    name.Set("Bullet", kMemResource);
    std::vector<PooledString> copies(70000, name);
    EXPECT_EQ(name.GetReferenceCount(), 70001u);
    EXPECT_EQ(name.GetCopyLabel(), kMemResource);
    copies.clear();
    EXPECT_EQ(name.GetReferenceCount(), 1u);
}

TEST(PooledString, ThreadsCopyAndReleaseTheSameName)
{
    PooledString name;
    name.Set("Shared", kMemBaseObject);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&name] {
            for (int i = 0; i < 20000; ++i)
            {
                PooledString copy(name);
                ASSERT_STREQ(copy.c_str(), "Shared");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(name.GetReferenceCount(), 1u);
}
