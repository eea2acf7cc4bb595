#pragma once
// One ICMP round-trip measurement, shared by the script's Ping object and the
// manager's ping thread: each holds a reference, every field is read and
// written under the measurement's own lock, and the last release frees it.

#include "Runtime/core/threads/Mutex.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class PingTime
{
public:
    /// One reference, held by the creator; time -1 and not done.
    explicit PingTime(const std::string& ip);
    /// Only through the last Release.
    ~PingTime();
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    /// Measurements made and not yet freed, in the whole process.
    static int GetLiveCount() { return s_LiveCount.load(std::memory_order_acquire); }

    void Retain();
    /// Frees the measurement when the last reference goes.
    void Release();

    /// The round trip in milliseconds; -1 while unknown or after a failure.
    int GetTime();
    bool GetIsDone();
    std::string GetIP();
    /// Ends the measurement with this result (-1 for a failure).
    void Finish(int time);
    /// Back to time -1 and not done, as the measurement starts.
    void Restart();

private:
    Mutex m_Mutex;
    int m_Time = -1;
    bool m_IsDone = false;
    std::string m_IP;
    int m_References = 1;
    static inline std::atomic<int> s_LiveCount{0};
};

/// The bytes of an echo request.
constexpr size_t kEchoRequestSize = 64;
using EchoRequest = std::array<uint8_t, kEchoRequestSize>;

/// Type 8, code 0, the Internet checksum over the 64 bytes, identifier and
/// sequence 0, then 55 bytes of 'X' and a 0.
EchoRequest BuildEchoRequest();

/// The ping thread's measurement: one echo to the address, its reply awaited
/// for up to a second. Every failure ends the measurement done with -1 and a
/// report. Releases the thread's reference at the end.
void MeasurePing(PingTime& ping);
