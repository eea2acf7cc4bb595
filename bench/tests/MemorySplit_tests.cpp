// The memory split, preloaded into a small program reading a fixture in
// place of its own smaps: each mapping's resident size lands in its class,
// and a mapping the kernel gives twice (it changed between two reads of the
// file, as the heap does while it grows) is counted once.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string Path(const std::string& name)
{
    return HostUIKitTests::TestFolder() + "/" + name;
}

std::string Mapping(const char* range, const std::string& path, int residentKiB)
{
    return std::string(range) + " r-xp 00000000 08:01 1234   " + path + "\nSize: 9999 kB\nRss: " +
           std::to_string(residentKiB) + " kB\nPss: 1 kB\n";
}

TEST(MemorySplit, CountsEachMappingOnceInItsClass)
{
    const char* const program = "/bin/true";
    char real[PATH_MAX] = {};
    ASSERT_NE(realpath(program, real), nullptr);
    const std::string smaps = Path("memory-split.smaps");
    std::ofstream(smaps) << Mapping("1000-2000", real, 100) << Mapping("2000-3000", "[heap]", 1000)
                         << Mapping("3000-4000", "", 50) << Mapping("4000-5000", "/data/Managed/Game.dll.so", 30)
                         << Mapping("5000-6000", "/data/Managed/Game.dll", 20)
                         << Mapping("6000-7000", "/usr/lib/libmonosgen-2.0.so.1", 10)
                         << Mapping("7000-8000", "/usr/lib/x86_64-linux-gnu/libgallium-22.so", 7)
                         << Mapping("8000-9000", "/data/resources.assets", 5)
                         // The heap again, grown between two reads, and what follows it once more.
                         << Mapping("2000-3800", "[heap]", 1200) << Mapping("3000-4000", "", 50)
                         << Mapping("9000-a000", "/usr/lib/libz.so.1", 3);
    const std::string mappings = Path("memory-split.maps");
    std::vector<std::string> environment = ShellTests::PreloadEnvironment(VELTO_MEMORY_SPLIT);
    environment.push_back("VELTO_MEMORY_SPLIT_SMAPS=" + smaps);
    environment.push_back("VELTO_MEMORY_SPLIT_MAPS=" + mappings);
    const ShellTests::RunResult run = ShellTests::RunProgram({program}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("memory split at peak: resident 1225 KB, program 100 KB, compiled images 30 KB, "
                              "assemblies 20 KB, runtime 10 KB, driver 7 KB, heap 1050 KB, other 8 KB\n"),
              std::string::npos)
        << run.output;
    std::ifstream written(mappings);
    std::stringstream lines;
    lines << written.rdbuf();
    EXPECT_EQ(lines.str(), "1000 heap 2000-3000 [heap]\n100 program 1000-2000 " + std::string(real) +
                               "\n50 heap 3000-4000 \n30 compiled images 4000-5000 /data/Managed/Game.dll.so\n"
                               "20 assemblies 5000-6000 /data/Managed/Game.dll\n10 runtime 6000-7000 "
                               "/usr/lib/libmonosgen-2.0.so.1\n7 driver 7000-8000 "
                               "/usr/lib/x86_64-linux-gnu/libgallium-22.so\n5 other 8000-9000 /data/resources.assets\n"
                               "3 other 9000-a000 /usr/lib/libz.so.1\n");
}
} // namespace
