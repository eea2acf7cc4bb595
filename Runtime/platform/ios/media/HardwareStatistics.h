#pragma once
// The hardware statistics report: once per installation a short form that
// describes the device (system, processor, graphics, memory, screen,
// identifiers, versions) is posted as an ordinary engine web request. It
// carries the device's identifier, so it is off unless the application
// turns it on: the switch, the address and the salt of the hash are
// settings (the bundle's "VeltoHardwareStatistics" dictionary, or
// SetHardwareStatisticsSettings); without an address nothing is sent. The
// player settings' "enableHWStatistics" must allow it too, the session must
// be interactive, and the preference "StatsDone" must still be false; it
// becomes true before anything is sent. The answer is never read. Main
// thread only.

#include <string>

class WWW;

/// The salt reports are checked with; 28 ASCII characters.
inline constexpr const char* kDefaultHardwareStatisticsSalt = "VeltoHardwareReportSalt-2026";

struct HardwareStatisticsSettings
{
    bool enabled = false;
    /// Where the form is posted; empty sends nothing.
    std::string url;
    std::string salt = kDefaultHardwareStatisticsSalt;
};

/// Replaces the settings (tests, or an application that configures in code).
void SetHardwareStatisticsSettings(const HardwareStatisticsSettings& settings);
const HardwareStatisticsSettings& GetHardwareStatisticsSettings();
/// Reads the bundle's "VeltoHardwareStatistics" dictionary ("enabled",
/// "url", "salt"); missing keys keep their defaults, values of another type
/// are reported and ignored.
void LoadHardwareStatisticsSettingsFromBundle();

/// The graphics device as the report describes it.
struct HardwareReportGraphics
{
    std::string renderer;
    std::string vendor;
    std::string version;
    std::string driver;
    int videoMemoryMB = 0;
    bool hasDepthTexture = false;
    bool hasShadowComparison = false;
};
/// Fills the description; the default reads the current GL context's
/// strings and extensions (all empty without a context). The graphics
/// device replaces it once it keeps its own capabilities.
using HardwareReportGraphicsProvider = void (*)(HardwareReportGraphics& graphics);
void SetHardwareReportGraphicsProvider(HardwareReportGraphicsProvider provider);

/// Everything the form holds, gathered.
struct HardwareReportValues
{
    std::string os, cpu;
    HardwareReportGraphics graphics;
    int cpuCount = 0, ram = 0;
    std::string screen;
    int platform = 0;
    std::string appId, uuid, model, engineVersion, build;
};

/// Builds and starts the report when everything allows it; the request goes
/// into the holder.
void SendHardwareStatisticsReport(WWW** holder);
/// Releases the holder's request and clears it.
void ReleaseHardwareStatisticsReport(WWW** holder);
/// Puts the two functions above, over one process-wide holder, into the
/// player's start and quit hooks.
void InstallHardwareStatisticsHooks();

/// Form encoding of one value: a space is "+", bytes outside 0x20..0x7E
/// and the 16 reserved characters are "%" and two lower-case hex digits.
std::string EncodeFormValue(const std::string& text);
/// The graphics version without the driver text (and the character before
/// it) when the driver text occurs in it after position 1.
std::string CleanGraphicsVersion(const std::string& version, const std::string& driver);
/// The flags word of the report.
int HardwareReportFlags(const HardwareReportGraphics& graphics);
/// The form body of the values, hashed with the salt.
std::string BuildHardwareStatisticsForm(const HardwareReportValues& values, const std::string& salt);
/// What the device reports now.
HardwareReportValues GatherHardwareReportValues();
