/*
 * Tests a string that keeps its state in one word and stores text in one of three ways: as a
 * pointer to a shared common string, inside the word itself, or as a reference-counted copy made
 * under a memory label. The tests use text addresses, reference counts and labels to tell which
 * form was chosen, then check that copying, renaming and releasing keep the text right, also
 * across threads.
 */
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
    // "TextMesh2" begins with a common string but is not one itself, so the match must cover the
    // whole text.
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
    a.Set("Player one", kMemBaseObject);
    {
        PooledString b(a);
        PooledString c;
        c = b;
        EXPECT_EQ(b.c_str(), a.c_str());
        EXPECT_EQ(a.GetReferenceCount(), 3u);
        // Self-assignment must neither add nor lose a sharer: a, b and c still make three.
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
    // The argument points into the block being replaced, so the new copy has to be made before the
    // old block is released.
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
    name.Set("Bullet casing", kMemResource);
    // With the original this makes 70001 sharers. A 16-bit count would wrap to 70001 - 65536 =
    // 4465 or spill into a neighbouring label.
    std::vector<PooledString> copies(70000, name);
    EXPECT_EQ(name.GetReferenceCount(), 70001u);
    EXPECT_EQ(name.GetCopyLabel(), kMemResource);
    copies.clear();
    EXPECT_EQ(name.GetReferenceCount(), 1u);
}

// Each copy adds a sharer and drops it at the end of its loop round. With 80000 such pairs over
// four threads, a lost update would leave the final count off one.
TEST(PooledString, ThreadsCopyAndReleaseTheSameName)
{
    PooledString name;
    name.Set("Shared name", kMemBaseObject);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([&name] {
            for (int i = 0; i < 20000; ++i)
            {
                PooledString copy(name);
                ASSERT_STREQ(copy.c_str(), "Shared name");
            }
        });
    }
    // The threads hold name by reference, so they must be joined before it is read below or goes
    // out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(name.GetReferenceCount(), 1u);
}

namespace
{
// True when the text address lies within the object's own bytes, which neither a counted block nor
// a common string can satisfy.
bool HeldInTheString(const PooledString& name)
{
    const char* text = name.c_str();
    const char* word = reinterpret_cast<const char*>(&name);
    return text >= word && text < word + sizeof(name);
}
} // namespace

TEST(PooledString, ShortNamesAreHeldInTheWordAndLongerOnesCopied)
{
    struct Case
    {
        const char* text;
        bool inWord;
    };
    // Around the word's room, and characters whose bits would read as a copy's or a pointer's tag.
    const Case cases[] = {{"a", true},      {"box", true},     {"Player", true},   {"Player1", false},
                          {"\x01\x01", true}, {"\xff\xfe\xfd\xfc\xfb\xfa", true}, {"Main Camera", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        PooledString name;
        name.Set(c.text, kMemResource);
        EXPECT_STREQ(name.c_str(), c.text);
        EXPECT_EQ(HeldInTheString(name), c.inWord);
        EXPECT_EQ(name.IsOwnedCopy(), !c.inWord);
        // No copy means no label, reported as -1.
        EXPECT_EQ(name.GetCopyLabel(), c.inWord ? -1 : kMemResource);

        PooledString copy(name);
        // Overwriting the source shows that the copy has its own word, or its own share of the
        // block, and keeps its text.
        name.Set("x", kMemBaseObject);
        EXPECT_STREQ(copy.c_str(), c.text);
        EXPECT_EQ(HeldInTheString(copy), c.inWord);
        name = copy;
        EXPECT_STREQ(name.c_str(), c.text);
        name.Release();
        EXPECT_STREQ(name.c_str(), "");
        EXPECT_STREQ(copy.c_str(), c.text);
    }
}

TEST(PooledString, RenamingBetweenShortAndLongNamesKeepsEachText)
{
    PooledString name;
    // Moves between in-word text, counted copies and the empty string, so each change must drop
    // the old form properly.
    const char* names[] = {"Cube", "Cube (Clone)", "Cube", "Rider", "Rider's left wheel", "", "Wheel"};
    for (const char* text : names)
    {
        name.Set(text, kMemBaseObject);
        EXPECT_STREQ(name.c_str(), text);
    }
    // From its own text, held in the word: the new word is built before the old one goes.
    name.Set(name.c_str(), kMemResource);
    EXPECT_STREQ(name.c_str(), "Wheel");
    // Source and destination overlap inside the same word: skipping two characters of "Wheel" must
    // give "eel".
    name.Set(name.c_str() + 2, kMemResource);
    EXPECT_STREQ(name.c_str(), "eel");
    EXPECT_TRUE(HeldInTheString(name));
}
