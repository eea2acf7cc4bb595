/*
 * Runs measurements on a single thread and holds the rest in a queue that Update drains. The
 * reference taken in Add travels with the ping: MeasurePing releases it on the thread, the
 * destructor releases it for pings that never started.
 */
#include "Runtime/network/ping/PingQueue.h"

#include "Runtime/network/ping/PingTime.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
int32_t PingThreadEntry(void* userData)
{
    MeasurePing(*static_cast<PingTime*>(userData));
    return 0;
}
} // namespace

PingQueue::~PingQueue()
{
    m_Thread.Join(false);
    for (PingTime* ping : m_Waiting)
        ping->Release();
}

void PingQueue::Add(PingTime& ping)
{
    ping.Retain();
    if (m_Thread.IsRunning())
        m_Waiting.push_back(&ping);
    else
        Start(ping);
}

void PingQueue::Update()
{
    if (m_Waiting.empty() || m_Thread.IsRunning())
        return;
    PingTime* next = m_Waiting.front();
    m_Waiting.pop_front();
    Start(*next);
}

void PingQueue::Start(PingTime& ping)
{
    // The last measurement's thread has ended (or there was none): joining
    // frees it before the next starts.
    m_Thread.Join(false);
    m_Thread.SetName("Ping");
    m_Thread.Start(&PingThreadEntry, &ping);
    // No thread means MeasurePing will not run, so its ending is done here: the ping is finished
    // with -1 and the reference from Add is released.
    if (!m_Thread.GetHandle().m_HasThread)
    {
        ErrorString("Ping: the ping thread could not start");
        ping.Finish(-1);
        ping.Release();
    }
}
