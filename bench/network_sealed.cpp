// Sealed traffic: 10,000 reliable ordered packets of 100 bytes from a client
// to a server on loopback, through the transport kit with the server's
// secure connections on against the same kit without them. Processor time
// of the whole process, so the kit's threads count.

#include "bench/BenchKitPair.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_Sealed(benchmark::State& state)
{
    static benchkit::KitPair pair(true);
    for (auto _ : state)
        pair.SendAndReceive();
}

void BM_Plain(benchmark::State& state)
{
    static benchkit::KitPair pair(false);
    for (auto _ : state)
        pair.SendAndReceive();
}

BENCHMARK(BM_Sealed)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("network_sealed_packets_vs_plain", reporter.Time("BM_Sealed/process_time"),
               reporter.Time("BM_Plain/process_time"), reporter.Unit("BM_Sealed/process_time"), "<= 1.3");
    return 0;
}
