// Decoding throughput of a web stream: a container of one ~8 MiB text-like
// (compressible) file, fed in one call to a VeltoWebStream that keeps the
// decoded data in memory, until its worker has decoded everything. The
// baseline is liblzma called directly in the same process, decoding the same
// LZMA data (the container's data area as the encoder wrote it) from memory
// into one buffer made before the timing: no process start, no file, a new
// decoder each time as the stream makes. The stream also pays for starting
// its worker thread.
//
// Also timed: the producer's (main thread's) cost of one FeedData call with a
// 128 KiB piece, on a stored container of the same payload, so the worker
// never holds the producer back.
//
// Processor time throughout: the whole process's for the stream (its worker
// decodes) and for liblzma, the main thread's for FeedData.

#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/tests/ContainerTestSupport.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr size_t kPayloadSize = 8 * 1024 * 1024;
constexpr size_t kFeedPiece = 128 * 1024;

std::string g_Folder;
std::vector<UInt8> g_Compressed;
std::vector<UInt8> g_Stored;
/// The LZMA data alone, as the encoder wrote it.
std::vector<UInt8> g_Payload;

double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string PayloadPath()
{
    return g_Folder + "/payload.lzma";
}

// Words in random order: compresses about as well as serialized assets do.
std::vector<UInt8> PayloadBytes()
{
    static const char* const kWords[] = {"m_Name ", "m_GameObject ", "Transform ", "m_LocalPosition ", "0.5 ",
                                         "1 ",      "MeshRenderer ", "m_Materials ", "PPtr ",           "\n"};
    std::mt19937 random(7);
    std::string text;
    text.reserve(kPayloadSize);
    while (text.size() < kPayloadSize)
        text += kWords[random() % 10];
    text.resize(kPayloadSize);
    return std::vector<UInt8>(text.begin(), text.end());
}

bool MakeContainers()
{
    const std::vector<ContainerFile> files = {{"CAB-bench", PayloadBytes()}};
    ContainerOptions web;
    web.payloadOut = PayloadPath();
    ContainerOptions raw;
    raw.compressed = false;
    EncodedContainer compressed;
    EncodedContainer stored;
    std::string error;
    if (!EncodeContainer(g_Folder + "/web.velto3d", files, web, compressed, error) ||
        !EncodeContainer(g_Folder + "/raw.velto3d", files, raw, stored, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    g_Compressed = std::move(compressed.bytes);
    g_Stored = std::move(stored.bytes);
    std::ifstream payload(PayloadPath(), std::ios::binary);
    g_Payload.assign(std::istreambuf_iterator<char>(payload), std::istreambuf_iterator<char>());
    return !g_Compressed.empty() && !g_Stored.empty() && !g_Payload.empty();
}

void BM_WebStreamDecode(benchmark::State& state)
{
    for (auto _ : state)
    {
        VeltoWebStream* stream = new VeltoWebStream(nullptr, 0, 0);
        stream->Retain();
        stream->FeedData(g_Compressed.data(), g_Compressed.size(), VeltoWebStream::kFeedLastBytes);
        stream->WaitForCompletion();
        if (stream->HasFailed() || !stream->IsDone())
            state.SkipWithError(stream->GetError().c_str());
        stream->Release();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPayloadSize));
}

void BM_LiblzmaDecode(benchmark::State& state)
{
    std::vector<uint8_t> decoded(kPayloadSize);
    for (auto _ : state)
    {
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        {
            state.SkipWithError("lzma_alone_decoder failed");
            break;
        }
        stream.next_in = g_Payload.data();
        stream.avail_in = g_Payload.size();
        stream.next_out = decoded.data();
        stream.avail_out = decoded.size();
        lzma_ret result = LZMA_OK;
        while (result == LZMA_OK && stream.avail_out > 0)
            result = lzma_code(&stream, LZMA_FINISH);
        const size_t written = decoded.size() - stream.avail_out;
        lzma_end(&stream);
        if ((result != LZMA_OK && result != LZMA_STREAM_END) || written != kPayloadSize)
            state.SkipWithError("liblzma did not decode the payload");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kPayloadSize));
}

// Only the FeedData calls are timed; the worker's copying runs beside them.
void BM_FeedData128K(benchmark::State& state)
{
    size_t calls = 0;
    for (auto _ : state)
    {
        VeltoWebStream* stream = new VeltoWebStream(nullptr, 0, 0);
        stream->Retain();
        double seconds = 0.0;
        for (size_t at = 0; at < g_Stored.size(); at += kFeedPiece)
        {
            const size_t count = std::min(kFeedPiece, g_Stored.size() - at);
            const int status =
                at + count == g_Stored.size() ? VeltoWebStream::kFeedLastBytes : VeltoWebStream::kFeedMoreToCome;
            const double start = ThreadProcessorSeconds();
            stream->FeedData(g_Stored.data() + at, count, status);
            seconds += ThreadProcessorSeconds() - start;
            ++calls;
        }
        stream->WaitForCompletion();
        if (stream->HasFailed())
            state.SkipWithError(stream->GetError().c_str());
        stream->Release();
        state.SetIterationTime(seconds);
    }
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_WebStreamDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LiblzmaDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FeedData128K)->Unit(benchmark::kMicrosecond)->UseManualTime();
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();

    const BenchTemporaryFolder folder("webstream");
    if (folder.GetPath().empty())
        return 1;
    g_Folder = folder.GetPath();
    const bool made = MakeContainers();

    int result = 1;
    if (made)
    {
        if (InitializeBenchmarks(argc, argv))
        {
            RecordingReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            const double ours = reporter.Time("BM_WebStreamDecode/process_time/real_time");
            const double lzma = reporter.Time("BM_LiblzmaDecode/process_time/real_time");
            const double feed = reporter.WallTime("BM_FeedData128K/manual_time");
            if (ours > 0.0 && lzma > 0.0)
            {
                std::printf("decoding %zu MiB, processor time: web stream %.1f ms (%.0f MiB/s), liblzma %.1f ms "
                            "(%.0f MiB/s)\n",
                            kPayloadSize >> 20, ours, (kPayloadSize >> 20) * 1000.0 / ours, lzma,
                            (kPayloadSize >> 20) * 1000.0 / lzma);
                std::printf("ratio webstream_decode_vs_liblzma: %.2f (goal <= 1.20: time of decoding through "
                            "VeltoWebStream / time of liblzma decoding the same data in the same process)\n",
                            Ratio(ours, lzma));
            }
            if (feed > 0.0)
            {
                const double calls = static_cast<double>((g_Stored.size() + kFeedPiece - 1) / kFeedPiece);
                std::printf("FeedData, 128 KiB pieces: %.1f us per call on the producer's thread (no goal)\n",
                            feed / calls);
            }
            result = 0;
        }
        benchmark::Shutdown();
    }
    else
        std::fprintf(stderr, "could not make the benchmark's containers\n");
    return result;
}
