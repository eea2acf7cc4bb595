// 1,000 (Vector3, Quaternion, Vector3) records through the bit stream
// serializer, plain and as deltas over the previous records, against a
// hand-written packer doing the same work on the same data.

#include "Runtime/network/bitstream/DeltaBitStream.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{

// Times four writers over one data set that GetData() builds once: the serializer and the hand
// packer, each in a plain and a delta form. Every pass starts a new stream or packer, so growing
// the output buffer is part of the time on both sides. main runs them all and pairs the results by
// name, one ratio for the plain form and one for the delta form.
constexpr int kRecords = 1000;
// A record is 3 + 4 + 3 floats, or 40 bytes, so record r starts at float 10r in current and at
// byte 40r in previous.
constexpr int kFloats = 10;
constexpr float kTolerance = 1e-5f;

// The input of all four benchmarks: the floats to send, and the earlier state as raw bytes, the
// form in which the delta serializer takes it. Both hold the same 10,000 values in the same order,
// 40,000 bytes' worth.
struct Data
{
    std::vector<float> current;
    std::vector<uint8_t> previous;
    Data() : current(kRecords * kFloats), previous(kRecords * kFloats * 4)
    {
        std::mt19937 engine(7);
        std::uniform_real_distribution<float> value(-100.0f, 100.0f);
        std::vector<float> before(kRecords * kFloats);
        for (size_t i = 0; i < current.size(); ++i)
        {
            before[i] = value(engine);
            // Half the values move, as for bodies that turn but stay put.
            current[i] = i % 2 ? before[i] + 1.0f : before[i];
        }
        std::memcpy(previous.data(), before.data(), previous.size());
    }
};

Data& GetData()
{
    // Built on the first call. The benchmarks call this ahead of their timed loops, so the random
    // filling is not measured.
    static Data data;
    return data;
}

// The baseline's writer: bits into bytes, most significant first.
struct HandPacker
{
    std::vector<uint8_t> bytes;
    // Bits written so far. bytes holds exactly enough bytes for them, and the unused low bits of
    // the last byte are zero, which lets both writers OR into it.
    uint32_t bits = 0;
    void Bit(bool bit)
    {
        if ((bits & 7) == 0)
            bytes.push_back(0);
        if (bit)
            bytes.back() |= static_cast<uint8_t>(0x80u >> (bits & 7));
        ++bits;
    }
    void Float(float value)
    {
        // The float's bits are copied out with memcpy and sent from the highest byte down, so the
        // output does not depend on the host's byte order.
        uint32_t raw;
        std::memcpy(&raw, &value, 4);
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            const uint8_t byte = static_cast<uint8_t>(raw >> shift);
            const unsigned offset = bits & 7;
            if (offset == 0)
                bytes.push_back(byte);
            else
            {
                // The byte is split over two: its high bits fill the rest of the last byte and its
                // low bits open a new one. After one set bit (0x80, offset 1), the byte 0x3F turns
                // the last byte into 0x80 | 0x1F = 0x9F and appends 0x80.
                bytes.back() |= static_cast<uint8_t>(byte >> offset);
                bytes.push_back(static_cast<uint8_t>(byte << (8 - offset)));
            }
            bits += 8;
        }
    }
};

void BM_Plain_Serializer(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        TransportKit::BitStream stream;
        DeltaBitStream serializer(stream, false);
        for (int r = 0; r < kRecords; ++r)
        {
            const float* f = &d.current[r * kFloats];
            Vector3f position(f[0], f[1], f[2]);
            Quaternionf rotation(f[3], f[4], f[5], f[6]);
            Vector3f scale(f[7], f[8], f[9]);
            serializer.Serialize(position, 0.0f);
            serializer.Serialize(rotation, 0.0f);
            serializer.Serialize(scale, 0.0f);
        }
        benchmark::DoNotOptimize(stream.GetData());
    }
}

void BM_Plain_HandPacker(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        HandPacker packer;
        for (float value : d.current)
            packer.Float(value);
        benchmark::DoNotOptimize(packer.bytes.data());
    }
}

void BM_Delta_Serializer(benchmark::State& state)
{
    Data& d = GetData();
    // Kept across passes: clear() leaves the capacity in place, so later passes need not grow it
    // again. The hand-written delta packer does the same.
    std::vector<uint8_t> record;
    for (auto _ : state)
    {
        TransportKit::BitStream stream;
        record.clear();
        DeltaBitStream serializer(stream, record, d.previous.data(), static_cast<int>(d.previous.size()), false);
        for (int r = 0; r < kRecords; ++r)
        {
            const float* f = &d.current[r * kFloats];
            Vector3f position(f[0], f[1], f[2]);
            Quaternionf rotation(f[3], f[4], f[5], f[6]);
            Vector3f scale(f[7], f[8], f[9]);
            serializer.Serialize(position, kTolerance);
            serializer.Serialize(rotation, kTolerance);
            serializer.Serialize(scale, kTolerance);
        }
        benchmark::DoNotOptimize(stream.GetData());
        benchmark::DoNotOptimize(record.data());
    }
}

void BM_Delta_HandPacker(benchmark::State& state)
{
    Data& d = GetData();
    std::vector<uint8_t> record;
    for (auto _ : state)
    {
        HandPacker packer;
        record.clear();
        for (size_t i = 0; i < d.current.size(); ++i)
        {
            float previous;
            std::memcpy(&previous, &d.previous[i * 4], 4);
            const float value = d.current[i];
            // The comparison is strict: a difference of exactly kTolerance counts as a change.
            const bool same = std::fabs(value - previous) < kTolerance;
            packer.Bit(!same);
            // The new record keeps the old value when nothing was sent, so it matches what a
            // receiver holds. With 1.0 before and 1.000004 now, a 0 bit goes out and 1.0 is
            // recorded; small drifts therefore add up against the last sent value until they are
            // sent. A full pass packs 10,000 flag bits and 5,000 floats, 170,000 bits or 21,250
            // bytes.
            const float kept = same ? previous : value;
            if (!same)
                packer.Float(value);
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&kept);
            record.insert(record.end(), bytes, bytes + 4);
        }
        benchmark::DoNotOptimize(packer.bytes.data());
        benchmark::DoNotOptimize(record.data());
    }
}

BENCHMARK(BM_Plain_Serializer);
BENCHMARK(BM_Plain_HandPacker);
BENCHMARK(BM_Delta_Serializer);
BENCHMARK(BM_Delta_HandPacker);

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The first string is built into the benchmark names, so it must match the registered
    // functions: "Plain" looks up BM_Plain_Serializer and BM_Plain_HandPacker. The second is the
    // limit printed beside the ratio.
    const char* modes[][2] = {{"Plain", "<= 1.5"}, {"Delta", "<= 2"}};
    for (const auto& mode : modes)
    {
        const std::string name = mode[0];
        PrintRatio("network_bitstream_" + name + "_vs_hand_packer", reporter.Time("BM_" + name + "_Serializer"),
                   reporter.Time("BM_" + name + "_HandPacker"), reporter.Unit("BM_" + name + "_Serializer"), mode[1]);
    }
    return 0;
}
