#pragma once
// The options of this port's player, given like "-batchmode" ("-" and the
// name, any case): -datafolder DIR, -headless, -realclock, -scenario FILE, -frames N,
// -screenshot FILE, -shownlog, -memoryoverview, -stats, -gles2, -audiowav FILE, -sdlaudio,
// -fmoddebuglevel N, -fmodprofiler, -skipunread, -jobworkers N, -seed N, -batchmode, -automated, -help
// (also "--help"). Read from the recorded command line (ParseCommandLine).

#include <cstdint>
#include <string>

/// The most job workers -jobworkers takes.
constexpr int kMaxPlayerJobWorkers = 64;

struct PlayerOptions
{
    /// The folder named "Data" the engine loads; empty: DefaultPlayerBundleFolder's.
    std::string dataFolder;
    /// No window, and the virtual clock. Also chosen without a display.
    bool headless = false;
    /// Headless on the real clock: two processes that talk over the network
    /// keep pace with each other's packets.
    bool realClock = false;
    std::string scenarioPath;
    /// Loop steps before the application terminates; 0: no limit.
    uint64_t frameLimit = 0;
    /// Where the main display's last presented frame goes as PNG at exit.
    std::string screenshotPath;
    /// Beside each screenshot, its frame's drawn renderers, a JSON line each.
    bool shownLog = false;
    /// When the frame limit ends the run, the memory overview of every
    /// allocator is printed before the engine shuts down.
    bool memoryOverview = false;
    /// When the frame limit ends the run, the device's counters of the last
    /// presented frame are logged before the engine shuts down.
    bool frameStats = false;
    /// Draw through the OpenGL ES 2 device whatever the context offers.
    bool gles2 = false;
    /// Where every mixed audio sample goes as a float32 stereo WAV; empty: nowhere.
    std::string audioWavPath;
    /// Headless: the draws of frames no screenshot may read are discarded.
    bool skipUnreadFrames = false;
    /// The video-sharing stand-in records nothing, as on a device that
    /// cannot record (its screens still show): a recording reads back, and
    /// so draws, every frame of a race.
    bool noRecording = false;
    /// SDL's audio device even headless (tests point SDL's disk driver at a file).
    bool sdlAudio = false;
    /// Worker threads of the job scheduler; 0 runs every job on the main
    /// thread, -1 (no option) leaves the scheduler's own choice.
    int jobWorkers = -1;
    /// With -seed, the scripts' random generator starts from this seed
    /// before any script runs, so a run replays; without, the calendar seed stays.
    bool seedGiven = false;
    uint32_t seed = 0;
};

/// Empty when every argument after the program's name is a known option or
/// the value of one that takes a value; otherwise the first that is neither.
std::string FindUnknownPlayerArgument(int argc, const char* const* argv);
/// Whether the arguments ask for the options' list (-help, --help).
bool WantsPlayerHelp(int argc, const char* const* argv);
/// The usage line and one line per option.
std::string PlayerOptionsHelp();

/// False with the reason in `error` for an option without its value, a
/// frame count that is not a positive whole number, or a data folder not
/// called "Data" (the engine finds it by that name in its bundle), or a
/// worker count that is not a whole number from 0 to kMaxPlayerJobWorkers.
bool ReadPlayerOptions(PlayerOptions& options, std::string& error);

/// The bundle folder (the folder holding "Data") the player runs without
/// -datafolder: programFolder when it holds a Data folder, else its parent
/// when that does (a build puts the player in bin/ and the game's Data folder
/// beside bin/), else programFolder, where the start-up reports the missing
/// Data folder.
std::string DefaultPlayerBundleFolder(const std::string& programFolder);

/// Neither $DISPLAY nor $WAYLAND_DISPLAY names a display.
bool HasNoDisplay();
