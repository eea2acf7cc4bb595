// The game's content build, as the build runs it: the generators
// (make_content.py) and then the data builder over their source folder,
// beside the data builder over the demo's sources. Both run as child
// processes; their figure is the processor time the children used (user
// and system), the median of three runs. Goal: the game's whole content
// build under 60 s.

#include "bench/BenchRatios.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

/// Runs the program with its arguments (output to /dev/null); the child's
/// processor time in seconds, or a negative number when it failed.
double ChildProcessorTime(const std::vector<std::string>& command)
{
    const pid_t child = fork();
    if (child < 0)
        return -1.0;
    if (child == 0)
    {
        std::vector<char*> arguments;
        for (const std::string& argument : command)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "game_content_build: %s failed (status %d)\n", command[0].c_str(), status);
        return -1.0;
    }
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

/// A fresh Data folder whose Managed holds the game's assemblies, as the build's copy does.
std::string FreshDataFolder(const std::string& work, const std::string& managedFrom)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::path(work) / "Data";
    fs::remove_all(data);
    fs::create_directories(data / "Managed");
    if (!managedFrom.empty())
        for (const fs::directory_entry& entry : fs::directory_iterator(managedFrom))
            if (entry.path().extension() == ".dll")
                fs::copy_file(entry.path(), data / "Managed" / entry.path().filename());
    return data.string();
}
} // namespace

int main()
{
    const std::string work = VELTO_BENCH_WORK_DIR;
    std::vector<double> generators, gameData, demoData;
    for (int run = 0; run < kBenchRepetitions; ++run)
    {
        const std::string source = work + "/source";
        generators.push_back(ChildProcessorTime(
            {VELTO_PYTHON, VELTO_GAME_DIR "/generators/make_content.py", VELTO_GAME_DIR, source, VELTO_GLYPH_REFERENCE,
             VELTO_ETC_ENCODE}));
        gameData.push_back(ChildProcessorTime(
            {VELTO_DATABUILD, source, FreshDataFolder(work + "/game", VELTO_GAME_DATA_DIR "/Managed")}));
        demoData.push_back(ChildProcessorTime({VELTO_DATABUILD, VELTO_DEMO_ASSETS, FreshDataFolder(work + "/demo", "")}));
    }
    for (const std::vector<double>* figures : {&generators, &gameData, &demoData})
        for (double figure : *figures)
            if (figure < 0.0)
                return 1;
    const double generate = MedianOf(generators), build = MedianOf(gameData), demo = MedianOf(demoData);
    std::printf("game content build: generators %.2f s, data builder %.2f s; the demo's data builder %.2f s "
                "(processor time, median of %d)\n", generate, build, demo, kBenchRepetitions);
    std::printf("ratio game_content_build_s: %.2f (goal under 60; generators and data builder, processor seconds)\n",
                generate + build);
    std::printf("ratio game_content_build_vs_demo: %.2f (reported; over the demo's data build)\n",
                Ratio(generate + build, demo));
    return 0;
}
