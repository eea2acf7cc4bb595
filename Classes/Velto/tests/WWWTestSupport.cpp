/*
 * Runs a Python HTTP(S) server as a child process for a test and moves downloads on frame by frame
 * against it. A global gtest environment makes the temporary folder before the first test, and the
 * sandbox and the servers' own folders lie under it. Start learns the port from the child's first
 * output line, Url builds addresses from that port, and Requests reads back the log the child was
 * told to write. RunFramesUntil repeats RunFrame until a condition holds or its time is up.
 */
#include "Classes/Velto/tests/WWWTestSupport.h"

#include "Classes/Velto/iPhoneWWW.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/URLConnection/URLConnection.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
std::string g_Folder;
std::atomic<int> g_ServerCount{0};

// The program's folder, the sandbox inside it, and the platform download.
class WWWTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array.
        char pattern[] = "/tmp/velto-www-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_Folder = pattern;
        HostFoundation::SetSandboxRoot(g_Folder + "/sandbox");
        ResetPlatformServicesForTests();
        RegisterPlatformWWW();
    }

    void TearDown() override
    {
        // Connections and preloading end before the folder goes, so nothing is deleted under a
        // running download.
        ShutdownURLConnections();
        DestroyPreloadManager();
        std::error_code ignored;
        std::filesystem::remove_all(g_Folder, ignored);
    }
};

// The variable exists for its initializer: registering during static initialization is early
// enough for gtest to run SetUp before the tests. gtest owns the object and deletes it.
const auto* g_Environment = ::testing::AddGlobalTestEnvironment(new WWWTestEnvironment);
} // namespace

const std::string& WWWTestFolder()
{
    return g_Folder;
}

bool LoopbackServer::Start(const Options& options)
{
    // fetch_add returns the old count, so the first server gets /server0 and the next /server1.
    // Two servers in one test therefore never share a log.
    const int index = g_ServerCount.fetch_add(1);
    const std::string base = g_Folder + "/server" + std::to_string(index);
    std::filesystem::create_directories(base + "/root");
    m_Root = options.root.empty() ? base + "/root" : options.root;
    m_Log = base + "/requests.log";
    m_Secure = !options.certificate.empty();

    int output[2];
    if (pipe(output) != 0)
    {
        ADD_FAILURE() << "no pipe for the loopback server";
        return false;
    }
    const char* python = VELTO_PYTHON;
    std::vector<std::string> arguments = {python, VELTO_WWW_TEST_SCRIPTS "/loopback_server.py", "--root", m_Root,
                                          "--log", m_Log};
    if (m_Secure)
    {
        arguments.insert(arguments.end(), {"--cert", options.certificate, "--key", options.key});
    }
    // These pointers lead into the strings of arguments, which must stay unchanged until the spawn
    // has returned. The null entry ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, python, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its copy of the write end; otherwise read could never report end of file
    // if the child died early.
    close(output[1]);
    if (spawned != 0)
    {
        close(output[0]);
        ADD_FAILURE() << python << " could not be started";
        return false;
    }
    m_Pid = pid;

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The line may come in pieces, so reading goes on until a newline. Each poll waits at most 100
    // ms, which keeps the 15 s deadline in view of a silent child.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
    {
        pollfd readable{output[0], POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0)
            continue;
        char buffer[128];
        const ssize_t got = read(output[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    close(output[0]);
    if (line.compare(0, 5, "PORT ") != 0)
    {
        ADD_FAILURE() << "the loopback server did not start: " << line;
        Stop();
        return false;
    }
    // For "PORT 8123" the number starts at index 5, and atoi stops at the newline.
    m_Port = std::atoi(line.c_str() + 5);
    return m_Port > 0;
}

void LoopbackServer::Stop()
{
    // Lets the destructor follow an explicit Stop without signalling a process that is already
    // gone.
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGTERM);
    int status = 0;
    // Reaping the child leaves no zombie and means that it has really exited when Stop returns.
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
}

std::string LoopbackServer::Url(const std::string& path) const
{
    return std::string(m_Secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackServer::AddFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(m_Root + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void LoopbackServer::AddFile(const std::string& name, const std::vector<unsigned char>& bytes) const
{
    AddFile(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<nlohmann::json> LoopbackServer::Requests() const
{
    std::vector<nlohmann::json> requests;
    std::ifstream in(m_Log);
    std::string line;
    // The log holds one JSON object per line. Without a log file the loop never runs and the
    // result is empty.
    while (std::getline(in, line))
    {
        if (!line.empty())
            requests.push_back(nlohmann::json::parse(line));
    }
    return requests;
}

void RunFrame()
{
    RunURLConnections(0.005);
    VeltoWebStream::UpdateAll();
    GetPreloadManager().Update();
    Thread::Sleep(0.001);
}

bool RunFramesUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // The condition is asked before the clock, so one that already holds runs no frame, and one
    // met in the last frame still counts.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunFrame();
    }
    return true;
}

bool MakeSelfSignedCertificate(const std::string& folder, std::string& certificate, std::string& key)
{
    certificate = folder + "/loopback-cert.pem";
    key = folder + "/loopback-key.pem";
    // An existing pair is used again, so the key is generated once per folder. Both paths are set
    // even when making the files fails.
    if (std::filesystem::exists(certificate) && std::filesystem::exists(key))
        return true;
    // The address is also given as subjectAltName because clients match an IP address there. With
    // -nodes the key has no passphrase that the server would have to ask for.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + certificate + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string PatternBytes(size_t length)
{
    std::string bytes(length, '\0');
    // 251 is prime, so the pattern does not line up with round chunk sizes: byte 1000 is 247 where
    // byte 0 is 0, and a lost or repeated chunk of 1000 shows up in a comparison.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}
