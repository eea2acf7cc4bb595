#include "Host/AudioKit/core/KitInternal.h"

#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/RunLoop.h"

#include <memory>

// The output without a device: the kit's own mixer thread, paced by the main
// run loop. At every refresh it mixes whole blocks until the blocks mixed
// times the block length reach the host time since Init times the rate,
// while the main thread waits; so on the virtual clock (735 samples a
// refresh at 44100 Hz) a run mixes the same samples every time, paused or
// not. The mix goes nowhere but the capture file, when there is one.

namespace AudioKit
{
namespace
{
uint64_t HostNanos()
{
    const HostFoundation::TimebaseInfo base = HostFoundation::GetTimebaseInfo();
    return static_cast<uint64_t>(static_cast<__uint128_t>(HostFoundation::AbsoluteTime()) * base.numer / base.denom);
}

class VirtualClockOutput : public Output, public HostUIKit::EventSource
{
public:
    explicit VirtualClockOutput(SystemImpl& system) : m_System(system) {}
    ~VirtualClockOutput() override { Stop(); }

    Result Start() override
    {
        if (!m_Block.Allocate(m_System.BlockSamples(), kMemoryGeneral))
            return kResultMemory;
        const OutputOptions options = GetOutputOptions();
        if (options.captureWavPath != nullptr)
            m_Capture = WavCapture::Acquire(options.captureWavPath, m_System.rate);
        m_Origin = HostNanos();
        m_Thread = std::thread(&VirtualClockOutput::Run, this);
        HostUIKit::RunLoop::Main().AddEventSource(this);
        m_Added = true;
        return kResultOK;
    }

    void Stop() override
    {
        if (m_Added)
            HostUIKit::RunLoop::Main().RemoveEventSource(this);
        m_Added = false;
        if (m_Thread.joinable())
        {
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Quit = true;
            }
            m_Wake.notify_all();
            m_Thread.join();
        }
        if (m_Capture != nullptr)
            m_Capture->Flush();
        m_Capture = nullptr;
    }

    void PumpEvents(uint64_t) override
    {
        const uint64_t elapsed = HostNanos() - m_Origin;
        const uint64_t target =
            static_cast<uint64_t>((static_cast<__uint128_t>(elapsed) * m_System.rate + 500000000u) / 1000000000u);
        const uint64_t block = m_System.blockFrames;
        uint64_t blocks = 0;
        while ((m_System.clock.load() / block + blocks) * block < target)
            ++blocks;
        if (blocks == 0)
            return;
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Pending = blocks;
        m_Wake.notify_all();
        m_Done.wait(lock, [this] { return m_Pending == 0; });
        if (m_Capture)
            m_Capture->Flush();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;)
        {
            m_Wake.wait(lock, [this] { return m_Quit || m_Pending > 0; });
            if (m_Quit)
            {
                lock.unlock();
                RunThreadEndCallback();
                return;
            }
            const uint64_t blocks = m_Pending;
            lock.unlock();
            for (uint64_t i = 0; i < blocks; ++i)
                MixForOutput(m_System, m_Block.Data(), m_System.blockFrames, m_Capture);
            lock.lock();
            m_Pending = 0;
            m_Done.notify_all();
        }
    }

    SystemImpl& m_System;
    KitArray<float> m_Block;
    WavCapture* m_Capture = nullptr;
    uint64_t m_Origin = 0;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    uint64_t m_Pending = 0;
    bool m_Quit = false;
    bool m_Added = false;
};
} // namespace

std::unique_ptr<Output> MakeVirtualClockOutput(SystemImpl& system)
{
    return std::make_unique<VirtualClockOutput>(system);
}
} // namespace AudioKit
