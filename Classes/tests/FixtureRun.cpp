/*
 * Lays out a fresh folder for a fixture and runs two shell commands over it, the data builder and
 * then the player. BuildFixture fills the paths that RunFixture reads, so it must run first. Paths
 * are quoted for the shell, while the extra options are appended as they are, so one string can
 * carry several.
 */
#include "Classes/tests/FixtureRun.h"

#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <filesystem>

namespace ShellTests
{
RunResult BuildFixture(const std::string& fixture, const std::string& name, FixtureRun& run)
{
    run.root = HostUIKitTests::TestFolder() + "/" + name;
    run.data = run.root + "/Data";
    // This clears the player's sandbox too, since it lies under the same root.
    std::filesystem::remove_all(run.root);
    std::filesystem::create_directories(run.data);
    std::filesystem::copy(VELTO_MANAGED_DIR, run.data + "/Managed", std::filesystem::copy_options::recursive);
    return RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(fixture) + " " + Quoted(run.data));
}

RunResult RunFixture(const FixtureRun& run, int frames, int timeoutSeconds, const std::string& options)
{
    return RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(run.root + "/sandbox") + " timeout " +
                      std::to_string(timeoutSeconds) + " " + Quoted(VELTO_PLAYER) + " -headless -frames " +
                      std::to_string(frames) + " -datafolder " + Quoted(run.data) +
                      (options.empty() ? "" : " " + options));
}

std::string OutputTail(const std::string& output)
{
    const size_t kept = 20000;
    return output.size() > kept ? output.substr(output.size() - kept) : output;
}
} // namespace ShellTests
