// The REST kit's round trip on the headless shell: a batch of 100 GETs to a
// loopback server through the kit's RestClient (a coroutine per request on
// its host object, the answer decoded as JSON), against the same batch
// through bare WWW requests. The figure that counts is the presented frames
// until the whole batch has answered (goal: at most 1.2 times bare WWW); the
// process's processor time per batch is printed beside it. Then the managed
// bytes of an idle steady refresh with the kit's objects alive (goal: 0).
// The loops are the scene's RestBench behaviour's static methods.

#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kRequests = 100;
constexpr int kFrameLimit = 20000;
MonoClass* g_Loops = nullptr;
int g_Port = 0;
std::vector<double> g_Frames[2];

/// A loopback HTTP server on 127.0.0.1: each connection's request is read
/// to its blank line and answered with one small JSON body, then closed.
class LoopbackServer
{
public:
    bool Start()
    {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_Listener, 128) != 0 ||
            getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
        return true;
    }

    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_Listener >= 0)
            close(m_Listener);
    }

    int Port() const { return m_Port; }

private:
    void Serve()
    {
        static const std::string kBody = "{\"id\":7,\"name\":\"Grey Peak\",\"times\":[61.5,62.25]}";
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                   std::to_string(kBody.size()) + "\r\nConnection: close\r\n\r\n" + kBody;
        while (!m_Stop)
        {
            pollfd waiting{m_Listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0)
                continue;
            const int connection = accept(m_Listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                pollfd readable{connection, POLLIN, 0};
                if (poll(&readable, 1, 2000) <= 0)
                    break;
                const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            if (request.find("\r\n\r\n") != std::string::npos)
                (void)send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

double ProcessProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// One batch per iteration, started by the loop start and refreshed until
/// every request has answered; timed by the process's processor time (the
/// requests run on the connection threads).
void RunBatches(benchmark::State& state, const char* start, int which)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Loops, start, 2);
    for (auto _ : state)
    {
        const double begin = ProcessProcessorSeconds();
        int port = g_Port;
        int count = kRequests;
        void* arguments[] = {&port, &count};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        int frames = 0;
        while (exception == nullptr && CallFixtureQuery(g_Loops, "Done", 0) < kRequests && frames < kFrameLimit)
        {
            RunRefreshesUntilPresent();
            ++frames;
        }
        state.SetIterationTime(ProcessProcessorSeconds() - begin);
        const int failed = CallFixtureQuery(g_Loops, "Failed", 0);
        if (exception != nullptr || frames >= kFrameLimit || failed != 0)
        {
            std::fprintf(stderr, "%s: %s, %d of %d answered after %d frames, %d failed\n", start,
                         exception != nullptr ? "the start threw" : "the batch did not answer in full",
                         CallFixtureQuery(g_Loops, "Done", 0), kRequests, frames, failed);
            state.SkipWithError("the batch did not answer in full");
            return;
        }
        g_Frames[which].push_back(frames);
    }
}

void BM_RestClientBatch(benchmark::State& state) { RunBatches(state, "StartRest", 0); }
BENCHMARK(BM_RestClientBatch)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_BareWWWBatch(benchmark::State& state) { RunBatches(state, "StartWww", 1); }
BENCHMARK(BM_BareWWWBatch)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-rest-roundtrip");
    LoopbackServer server;
    bool ok = server.Start();
    g_Port = server.Port();
    ok = ok && StartBenchShell(VELTO_REST_BENCH_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Loops = FindBehaviourClass("RestBench");
        ok = g_Loops != nullptr;
        if (!ok)
            std::fprintf(stderr, "the scene has no RestBench behaviour\n");
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double rest = MedianOf(g_Frames[0]);
        const double bare = MedianOf(g_Frames[1]);
        std::printf("presented frames until %d GETs answered: %.0f through RestClient, %.0f through bare WWW\n",
                    kRequests, rest, bare);
        std::printf("ratio rest_roundtrip_frames_vs_bare_www: %.2f (goal: at most 1.2)\n", Ratio(rest, bare));
        std::printf("rest_roundtrip processor time per batch: RestClient %.2f ms, bare WWW %.2f ms (ratio %.2f)\n",
                    reporter.Time("BM_RestClientBatch/manual_time"), reporter.Time("BM_BareWWWBatch/manual_time"),
                    Ratio(reporter.Time("BM_RestClientBatch/manual_time"), reporter.Time("BM_BareWWWBatch/manual_time")));
        std::printf("kits idle frame managed bytes per refresh: %.2f (goal: 0)\n", ManagedBytesPerRefresh(120));
    }
    StopBenchShell();
    server.Stop();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
