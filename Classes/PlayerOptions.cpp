#include "Classes/PlayerOptions.h"

#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <cerrno>
#include <cstdlib>

namespace
{
/// The option's value; false (with the error) when the option is given without one.
bool ReadValue(const char* name, std::string& value, std::string& error)
{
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

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}
} // namespace

bool HasNoDisplay()
{
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

bool ReadPlayerOptions(PlayerOptions& options, std::string& error)
{
    std::string frames;
    if (!ReadValue("datafolder", options.dataFolder, error) || !ReadValue("scenario", options.scenarioPath, error) ||
        !ReadValue("frames", frames, error) || !ReadValue("screenshot", options.screenshotPath, error))
        return false;
    options.headless = HasCommandLineOption("headless") || HasNoDisplay();
    options.memoryOverview = HasCommandLineOption("memoryoverview");
    options.gles2 = HasCommandLineOption("gles2");

    if (!frames.empty())
    {
        const bool digitsOnly = frames.find_first_not_of("0123456789") == std::string::npos;
        errno = 0;
        const unsigned long long count = digitsOnly ? std::strtoull(frames.c_str(), nullptr, 10) : 0;
        if (!digitsOnly || errno != 0 || count == 0)
        {
            error = "-frames needs a positive whole number, not \"" + frames + "\"";
            return false;
        }
        options.frameLimit = count;
    }

    if (!options.dataFolder.empty())
    {
        std::string folder = options.dataFolder;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (GetFileNamePart(folder) != "Data")
        {
            error = "-datafolder must name a folder called Data, not \"" + options.dataFolder + "\"";
            return false;
        }
        options.dataFolder = folder;
    }
    return true;
}
