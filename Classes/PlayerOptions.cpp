/*
 * Checks the player's arguments and turns them into a PlayerOptions. One table of known options
 * serves both the search for unknown arguments and the help text, working on the raw argv.
 * ReadPlayerOptions instead asks the recorded command line, so that must have been parsed before.
 * It checks numbers as text before it converts them, and stops at the first error with a message
 * that names the option. The remaining functions supply defaults from the surroundings: the bundle
 * folder and whether a display exists.
 */
#include "Classes/PlayerOptions.h"

#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include "Runtime/core/utilities/WordUtility.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace
{
struct KnownOption
{
    // Without the leading dash, which the lookup strips and the help puts back.
    const char* name;
    /// What follows the option as its value; null for a flag.
    const char* value;
    const char* does;
};

// An option missing from this table is reported as unknown. An entry here only makes the name
// known and listed: ReadPlayerOptions looks options up by its own strings, so a new option needs
// both.
const KnownOption kKnownOptions[] = {
    {"datafolder", "DIR", "runs the Data folder DIR (a folder named Data) instead of the one beside the player, or else beside its folder (a build's: the game)"},
    {"headless", nullptr, "no window, even with a display; the clock is virtual (each refresh is 1/60 s)"},
    {"realclock", nullptr, "headless on the real clock, as two players talking over the network need"},
    {"scenario", "FILE", "plays the scenario FILE on the main run loop"},
    {"frames", "N", "terminates the application after N loop steps"},
    {"screenshot", "FILE", "at exit, writes the last presented frame as PNG"},
    {"shownlog", nullptr, "beside every screenshot NAME.png, writes NAME.shown.jsonl: a JSON line per renderer its frame drew (see PlayerShownLog.h)"},
    {"memoryoverview", nullptr, "with -frames, prints every allocator's use before the engine shuts down, after a full managed collection"},
    {"stats", nullptr, "with -frames, logs the draws, batches, triangles and vertices of the last presented frame"},
    {"gles2", nullptr, "draws through the OpenGL ES 2 device whatever the context offers"},
    {"audiowav", "FILE", "writes every mixed audio sample to FILE, a float32 stereo WAV"},
    {"sdlaudio", nullptr, "plays audio through SDL's device even headless"},
    {"fmoddebuglevel", "N", "the audio kit's debug level (stored, no effect)"},
    {"fmodprofiler", nullptr, "turns the audio kit's counters on"},
    {"skipunread", nullptr, "headless: discards the draws of every frame no screenshot may read (see PlayerUnreadFrames.h)"},
    {"norecording", nullptr, "the video-sharing stand-in records nothing, as on a device that cannot record (its screens still show)"},
    {"jobworkers", "N", "runs the job scheduler with N worker threads (0: every job on the main thread)"},
    {"seed", "N", "seeds the scripts' random numbers with N (0 to 4294967295) before any script runs"},
    {"batchmode", nullptr, "a non-interactive session"},
    {"automated", nullptr, "a non-interactive session"},
    {"help", nullptr, "prints these options and exits (also --help)"},
};

/// The option an argument names ("-Frames" and "--help" name frames and
/// help), or null.
const KnownOption* FindKnownOption(const char* argument)
{
    // An empty argument fails this test too, since its first character is the terminator.
    if (argument[0] != '-')
        return nullptr;
    // Only one dash is skipped, so "--help" leaves "-help", which is mapped to the table's name.
    // Other options get no double-dash form: "--frames" leaves "-frames" and matches nothing.
    const char* name = argument + 1;
    if (StrICmp(name, "-help") == 0)
        name = "help";
    for (const KnownOption& option : kKnownOptions)
    {
        if (StrICmp(name, option.name) == 0)
            return &option;
    }
    return nullptr;
}

/// The option's value; false (with the error) when the option is given without one.
bool ReadValue(const char* name, std::string& value, std::string& error)
{
    // An option that was not given is no error and leaves the value as it was, so callers
    // recognise it by the string that is still empty.
    if (!HasCommandLineOption(name))
        return true;
    value = GetFirstCommandLineOptionValue(name);
    if (value.empty())
    {
        error = std::string("-") + name + " needs a value";
        return false;
    }
    return true;
}

// A variable set to an empty string counts as not set.
bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}
} // namespace

std::string FindUnknownPlayerArgument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        // An option's value is stepped over so that it is not taken for an unknown argument: in
        // "-frames 10" the 10 is never looked up. A next argument that starts with a dash is not
        // stepped over, so in "-frames -headless" the second is checked as an option of its own.
        const KnownOption* option = FindKnownOption(argv[i]);
        if (option == nullptr)
            return argv[i];
        // A missing value is ReadPlayerOptions' to report.
        if (option->value != nullptr && i + 1 < argc && argv[i + 1][0] != '-')
            ++i;
    }
    return std::string();
}

bool WantsPlayerHelp(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        // Unknown arguments are passed over here, so help is found even behind a mistyped option.
        const KnownOption* option = FindKnownOption(argv[i]);
        if (option != nullptr && std::string(option->name) == "help")
            return true;
    }
    return false;
}

std::string PlayerOptionsHelp()
{
    std::string help = "usage: player [options]\noptions:\n";
    for (const KnownOption& option : kKnownOptions)
    {
        std::string name = std::string("-") + option.name;
        if (option.value != nullptr)
            name += std::string(" ") + option.value;
        // Pads the name to 20 characters so that the descriptions line up: "-frames N" has 9 and
        // gets 11 spaces. A name of 19 or more would still keep two spaces before its description.
        name.resize(std::max<size_t>(name.size() + 2, 20), ' ');
        help += "  " + name + option.does + "\n";
    }
    return help;
}

std::string DefaultPlayerBundleFolder(const std::string& programFolder)
{
    std::error_code error;
    // With the error code passed in, a folder that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_directory(std::filesystem::path(programFolder) / "Data", error))
        return programFolder;
    const std::filesystem::path parent = std::filesystem::path(programFolder).parent_path();
    // A relative name such as "bin" has an empty parent, and the root is its own parent; neither
    // gives another folder to try.
    if (!parent.empty() && parent != programFolder && std::filesystem::is_directory(parent / "Data", error))
        return parent.string();
    return programFolder;
}

bool HasNoDisplay()
{
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

bool ReadPlayerOptions(PlayerOptions& options, std::string& error)
{
    // The numbers are read as text first, so a bad one is refused before it reaches the options.
    std::string frames;
    std::string jobWorkers;
    // The chain stops at the first option without its value, and that option's error is the one
    // returned. Fields read before it stay filled in, so after false the options are only partly
    // set.
    if (!ReadValue("datafolder", options.dataFolder, error) || !ReadValue("scenario", options.scenarioPath, error) ||
        !ReadValue("frames", frames, error) || !ReadValue("screenshot", options.screenshotPath, error) ||
        !ReadValue("audiowav", options.audioWavPath, error) || !ReadValue("jobworkers", jobWorkers, error))
        return false;
    std::string seed;
    if (!ReadValue("seed", seed, error))
        return false;
    if (!seed.empty())
    {
        // strtoull would take leading spaces and a sign, and turn "-1" into a huge number.
        // Requiring digits alone rules these out.
        const bool digitsOnly = seed.find_first_not_of("0123456789") == std::string::npos;
        // strtoull sets errno on overflow but does not clear it on success, so an older error
        // would otherwise look like a bad number.
        errno = 0;
        const unsigned long long value = digitsOnly ? std::strtoull(seed.c_str(), nullptr, 10) : 0;
        // 4294967295 passes and 4294967296 is refused, so the later cast to 32 bits loses nothing.
        if (!digitsOnly || errno != 0 || value > 0xFFFFFFFFull)
        {
            error = "-seed needs a whole number from 0 to 4294967295, not \"" + seed + "\"";
            return false;
        }
        // Tells "-seed 0" from no seed at all, as both leave the number 0.
        options.seedGiven = true;
        options.seed = static_cast<uint32_t>(value);
    }
    // Read only so that a missing value is refused; the level itself is not kept.
    std::string debugLevel;
    if (!ReadValue("fmoddebuglevel", debugLevel, error))
        return false;
    options.sdlAudio = HasCommandLineOption("sdlaudio");
    options.realClock = HasCommandLineOption("realclock");
    // The real clock implies headless, so realClock must be set before this line.
    options.headless = HasCommandLineOption("headless") || options.realClock || HasNoDisplay();
    options.memoryOverview = HasCommandLineOption("memoryoverview");
    options.frameStats = HasCommandLineOption("stats");
    options.gles2 = HasCommandLineOption("gles2");
    options.skipUnreadFrames = HasCommandLineOption("skipunread");
    options.noRecording = HasCommandLineOption("norecording");
    options.shownLog = HasCommandLineOption("shownlog");

    if (!frames.empty())
    {
        const bool digitsOnly = frames.find_first_not_of("0123456789") == std::string::npos;
        errno = 0;
        const unsigned long long count = digitsOnly ? std::strtoull(frames.c_str(), nullptr, 10) : 0;
        // Zero is refused because a frameLimit of 0 means no limit.
        if (!digitsOnly || errno != 0 || count == 0)
        {
            error = "-frames needs a positive whole number, not \"" + frames + "\"";
            return false;
        }
        options.frameLimit = count;
    }

    if (!jobWorkers.empty())
    {
        const bool digitsOnly = jobWorkers.find_first_not_of("0123456789") == std::string::npos;
        errno = 0;
        const unsigned long count = digitsOnly ? std::strtoul(jobWorkers.c_str(), nullptr, 10) : 0;
        // Zero is valid here, unlike for -frames. Without the option the field keeps its -1.
        if (!digitsOnly || errno != 0 || count > static_cast<unsigned long>(kMaxPlayerJobWorkers))
        {
            error = "-jobworkers needs a whole number from 0 to " + std::to_string(kMaxPlayerJobWorkers) +
                    ", not \"" + jobWorkers + "\"";
            return false;
        }
        options.jobWorkers = static_cast<int>(count);
    }

    if (!options.dataFolder.empty())
    {
        std::string folder = options.dataFolder;
        // Trailing slashes go first, so that "game/Data//" becomes "game/Data" and its last part
        // can be compared. A lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // The comparison is exact, so "data" is refused although option names may be in any case.
        if (GetFileNamePart(folder) != "Data")
        {
            error = "-datafolder must name a folder called Data, not \"" + options.dataFolder + "\"";
            return false;
        }
        // The folder is stored without its trailing slashes, while the error above quotes it as it
        // was typed.
        options.dataFolder = folder;
    }
    return true;
}
