// The engine's heap calls over whole runs, too dear for the tests' windows:
// the planned bot's rides of 11 and 44 at the player's own 60 refreshes a
// second (the tests ride them at ten), and the tour's first phase to its
// end (the test stops at the settings, refresh 2899). Each is a run of the
// race's steady-frame counter (bench/steady_frame_counts.cpp), whose heap
// lines this passes on under the run's name; it fails when a run fails.

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
struct WholeRun
{
    const char* label;
    std::string arguments;
};

bool Run(const WholeRun& run)
{
    const std::string command = std::string("\"") + STEADY_FRAME_COUNTER + "\" --label=" + run.label + " " +
                                run.arguments + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        return false;
    char line[8192];
    while (std::fgets(line, sizeof(line), output) != nullptr)
        if (std::strncmp(line, "ratio engine_heap_calls", 23) == 0 ||
            std::strncmp(line, "ratio script_requested_heap_calls", 33) == 0)
            std::fputs(line, stdout);
    return pclose(output) == 0;
}
} // namespace

int main()
{
    const std::string planned = std::string("--bundle=") + PLANNED_RIDE_BUNDLE + " --scenario= --env=" +
                                PLANNED_RIDE_BUNDLE + "/planned-";
    // From the countdown's end to the refresh before the finish (the probe's frame less four).
    const WholeRun runs[] = {
        {"planned_ride_11", planned + "11.env --settle=239 --heap-refreshes=2220"},
        {"planned_ride_44", planned + "44.env --settle=239 --heap-refreshes=5511"},
        {"tour_first_phase", std::string("--settle=100 --heap-refreshes=11720 --steady --scenario=") + TOUR_SCENARIO},
    };
    bool ok = true;
    for (const WholeRun& run : runs)
    {
        std::fflush(stdout);
        ok = Run(run) && ok;
    }
    return ok ? 0 : 1;
}
