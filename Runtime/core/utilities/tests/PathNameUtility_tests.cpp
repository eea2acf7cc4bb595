/*
 * Checks the path helpers, mostly with tables of inputs and expected results. The string functions
 * are tried at their edges: empty parts, doubled separators, dots in folder names and embedded
 * NULs. JoinPathSafe runs under a LogCapture, because a refusal must also report its reason. The
 * directory test works on the real file system inside a TempFolder, which is removed when the test
 * ends.
 */
#include "Runtime/core/utilities/PathNameUtility.h"

#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PathNameUtility, JoinPathPutsExactlyOneSeparator)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* joined;
    };
    // Where two separators meet one is dropped, and where there is none one is added. An empty
    // side adds nothing, so "a" and "" stay "a" without a trailing slash.
    const Case cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"},
        {"", "b", "b"},      {"a", "", "a"},    {"", "", ""},       {"/", "/", "/"},
        {"a//", "b", "a//b"}, // only the meeting point is looked at
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(PathNameUtility, JoinPathSafeAcceptsPlainRelativeParts)
{
    struct Case
    {
        const char* base;
        const char* relative;
        const char* joined;
    };
    // Empty and "." components vanish from the relative part, as does a trailing slash:
    // "sub//./file.dat" becomes "sub/file.dat".
    const Case cases[] = {
        {"/cache", "file.dat", "/cache/file.dat"},
        {"/cache/", "sub/file.dat", "/cache/sub/file.dat"},
        {"/cache", "sub//./file.dat", "/cache/sub/file.dat"},
        {"/cache", "dir/", "/cache/dir"},
        {"/cache", "..name", "/cache/..name"},  // only a whole ".." component climbs
        {"/cache", "name..", "/cache/name.."},
        {"", "file", "file"},
    };
    testsupport::LogCapture log;
    for (const Case& c : cases)
    {
        std::string result;
        EXPECT_TRUE(JoinPathSafe(c.base, c.relative, result)) << c.relative;
        EXPECT_EQ(result, c.joined);
    }
    EXPECT_EQ(log.Count(), 0u);
}

TEST(PathNameUtility, JoinPathSafeRefusesPartsThatLeaveTheBase)
{
    using namespace std::string_literals;
    struct Case
    {
        // A std::string and not a char pointer, so that a NUL in the middle and what follows it
        // reach the function.
        std::string base;
        std::string relative;
        const char* reason;
    };
    // A ".." component is refused even where the path would not climb above the base: "a/.." only
    // gets back to it. The reasons also have an order: "//" counts as absolute rather than empty,
    // and "a\0/../../x" is reported for its NUL, not for climbing.
    const Case cases[] = {
        {"/cache", "..", "leaves its folder"},
        {"/cache", "../etc/passwd", "leaves its folder"},
        {"/cache", "a/../../b", "leaves its folder"},
        {"/cache", "a/..", "leaves its folder"},
        {"/cache", "/etc/passwd", "absolute"},
        {"/cache", "//x", "absolute"},
        {"/cache", "a\0/../../x"s, "NUL"},
        {"/cache", "file\0"s, "NUL"},
        {"/ca\0che"s, "file", "NUL"},
        {"/cache", "", "empty"},
        {"/cache", ".", "empty"},
        {"/cache", "./", "empty"},
        {"/cache", "//", "absolute"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case: its constructor empties the shared list, so the count of one
        // below belongs to this case alone.
        testsupport::LogCapture log;
        // A refused join must not touch the caller's string, and this text would show it.
        std::string result = "untouched";
        EXPECT_FALSE(JoinPathSafe(c.base, c.relative, result)) << c.relative;
        EXPECT_EQ(result, "untouched");
        ASSERT_EQ(log.Count(), 1u) << c.relative;
        EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Entries()[0].message;
    }
}

TEST(PathNameUtility, ExtensionsAndParts)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* stripped;
        const char* directory;
        const char* fileName;
    };
    // Only a dot after the last slash starts an extension, so "dir.old/file" has none. "trailing."
    // has an empty extension yet loses its dot when stripped. The directory of "/root.bin" is
    // empty, not "/".
    const Case cases[] = {
        {"dir.old/file", "", "dir.old/file", "dir.old", "file"},
        {"file.tar.gz", "gz", "file.tar", "", "file.tar.gz"},
        {"a/b/c.txt", "txt", "a/b/c", "a/b", "c.txt"},
        {"noext", "", "noext", "", "noext"},
        {"trailing.", "", "trailing", "", "trailing."},
        {"dir/", "", "dir/", "dir", ""},
        {"/root.bin", "bin", "/root", "", "root.bin"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(GetDirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path), c.fileName) << c.path;
        const char* begin = c.path;
        const char* end = begin + std::strlen(begin);
        // This overload returns a pointer into the given range. It can be compared as a C string
        // here because the range ends at the terminator.
        EXPECT_STREQ(GetFileNamePart(begin, end), c.fileName) << c.path;
    }
    EXPECT_EQ(JoinExtension("level", "assets"), "level.assets");
    EXPECT_EQ(JoinExtension("level", ""), "level");

    // The range form stops at the range's end, not at the terminator.
    const char text[] = "a/bc/de";
    // The range covers "a/bc", whose last slash is at index 1, so the name starts at index 2.
    // Reading on to the terminator would find "de" at index 5.
    EXPECT_EQ(GetFileNamePart(text, text + 4), text + 2);
}

TEST(PathNameUtility, SeparatedComponentsSkipEmptyPieces)
{
    const char text[] = "//Assets//Sub/file.png/";
    EXPECT_EQ(FindSeparatedPathComponents(text, sizeof(text) - 1, '/'),
              (std::vector<std::string>{"Assets", "Sub", "file.png"}));
    EXPECT_EQ(FindSeparatedPathComponents("a;b", 3, ';'), (std::vector<std::string>{"a", "b"}));
    // The length ends the text inside the first piece, before the separator is reached.
    EXPECT_EQ(FindSeparatedPathComponents("abc;d", 2, ';'), (std::vector<std::string>{"ab"}));
    EXPECT_TRUE(FindSeparatedPathComponents("", 0, '/').empty());
}

TEST(PathNameUtility, StartsWithPathMatchesWholeComponentsWithoutCase)
{
    struct Case
    {
        const char* path;
        const char* prefix;
        bool expected;
    };
    // A prefix must end where a component ends: "AssetsX" goes on with a letter and "Assets/F"
    // stops inside "Foo", so both fail. An empty prefix matches.
    const Case cases[] = {
        {"Assets/Foo", "assets", true}, {"AssetsX", "Assets", false}, {"Assets", "ASSETS", true},
        {"Assets/Foo", "Assets/", true}, {"As", "Assets", false},     {"anything", "", true},
        {"Assets/Foo", "Assets/F", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartsWithPath(c.path, c.prefix), c.expected) << c.path << " / " << c.prefix;
}

TEST(PathNameUtility, CreateDirectoryRecursiveMakesEveryMissingParent)
{
    testsupport::TempFolder temp;
    // The path is empty when the folder could not be made. Then temp / "a/b/c" would be "/a/b/c",
    // and the test would work at the root of the file system.
    ASSERT_FALSE(temp.Path().empty());
    EXPECT_TRUE(CreateDirectoryRecursive(temp / "a/b/c"));
    EXPECT_TRUE(DirectoryExists(temp / "a/b/c"));
    EXPECT_TRUE(CreateDirectoryRecursive(temp / "a/b/c")); // already there

    testsupport::WriteText(temp / "file", "x");
    // An existing plain file is a failure both as the last component and as a parent, and it must
    // survive the attempt.
    EXPECT_FALSE(CreateDirectoryRecursive(temp / "file"));
    EXPECT_FALSE(CreateDirectoryRecursive(temp / "file/sub"));
    EXPECT_TRUE(FileExists(temp / "file"));

    // Relative paths hang below the engine's current directory.
    SetCurrentDirectory(temp.Path());
    EXPECT_TRUE(CreateDirectoryRecursive("rel/inner"));
    EXPECT_TRUE(DirectoryExists(temp / "rel/inner"));
    // The current directory is shared by the whole program. It is put back before temp is
    // destroyed, so later relative paths do not point into a removed folder.
    ResetCurrentDirectory();
}
