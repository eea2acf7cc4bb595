// A library opened on first use: the pages its load read (the linker's
// symbol tables, the constructors' code) are not kept resident, while its
// code still runs; a library that cannot be opened says why. After start-up
// the libraries the program links let go of theirs too, but the C and C++
// runtime's.

#include "Runtime/core/utilities/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
/// Resident KB of the mappings of a file whose path holds `name`: the
/// file's own pages (clean, as read) apart from those the process wrote
/// (relocated data, read-only after its relocation or not).
struct Resident
{
    long cleanKiB = 0;
    long writtenKiB = 0;
    int mappings = 0;
};

Resident ResidentOf(const char* name)
{
    Resident resident;
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return resident;
    char line[4096];
    bool ours = false;
    while (std::fgets(line, sizeof line, smaps) != nullptr)
    {
        unsigned long start = 0, end = 0;
        long kib = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2)
        {
            ours = std::strstr(line, name) != nullptr;
            resident.mappings += ours ? 1 : 0;
        }
        else if (ours && (std::sscanf(line, "Shared_Clean: %ld kB", &kib) == 1 ||
                          std::sscanf(line, "Private_Clean: %ld kB", &kib) == 1))
            resident.cleanKiB += kib;
        else if (ours && (std::sscanf(line, "Shared_Dirty: %ld kB", &kib) == 1 ||
                          std::sscanf(line, "Private_Dirty: %ld kB", &kib) == 1))
            resident.writtenKiB += kib;
    }
    std::fclose(smaps);
    return resident;
}

using Tessellator = void* (*)();
using Callback = void (*)(void*, unsigned, void (*)());

TEST(DynamicLibrary, ALibraryOpenedKeepsNoneOfThePagesItsLoadReadAndStillRuns)
{
    // The tessellator's library, opened nowhere else in this program.
    ASSERT_EQ(ResidentOf("libGLU.so").mappings, 0);
    std::string error;
    void* library = OpenDynamicLibrary("libGLU.so.1", "the tessellator", error);
    ASSERT_NE(library, nullptr) << error;
    const Resident loaded = ResidentOf("libGLU.so");
    EXPECT_GT(loaded.mappings, 2);
    // At most the page a segment ends in, which may hold its neighbour's
    // data; the relocated data stays.
    EXPECT_LE(loaded.cleanKiB, 4L * loaded.mappings);
    EXPECT_GT(loaded.writtenKiB, 0);

    // Its code comes back from the file as it runs.
    Tessellator make = nullptr;
    void (*release)(void*) = nullptr;
    DynamicSymbols symbols(library);
    symbols.Resolve(make, "gluNewTess");
    symbols.Resolve(release, "gluDeleteTess");
    ASSERT_TRUE(symbols.AllFound("the tessellator", error)) << error;
    void* tessellator = make();
    EXPECT_NE(tessellator, nullptr);
    release(tessellator);
    EXPECT_GT(ResidentOf("libGLU.so").cleanKiB, loaded.cleanKiB);

    EXPECT_EQ(OpenDynamicLibrary("libvelto-no-such-library.so", "the missing library", error), nullptr);
    EXPECT_EQ(error.rfind("the missing library cannot be loaded: ", 0), 0u) << error;
}

TEST(DynamicLibrary, TheLinkedLibrariesLetGoOfTheirLoadsPagesButTheRuntimesKeepTheirs)
{
    // This program links the 2D physics library, which nothing here runs.
    const Resident physics = ResidentOf("libbox2d.so");
    ASSERT_GT(physics.mappings, 2);
    ASSERT_GT(physics.cleanKiB, 4L * physics.mappings) << "nothing to let go of";
    const Resident runtime = ResidentOf("libstdc++.so");
    DropReadOnlyPagesOfLinkedLibraries();
    const Resident dropped = ResidentOf("libbox2d.so");
    EXPECT_LE(dropped.cleanKiB, 4L * dropped.mappings);
    EXPECT_EQ(dropped.writtenKiB, physics.writtenKiB);
    EXPECT_GE(ResidentOf("libstdc++.so").cleanKiB, runtime.cleanKiB);
}
} // namespace
