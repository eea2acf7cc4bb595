#include "Host/UIKit/DisplayLink.h"

#include "Host/UIKit/RunLoop.h"

namespace HostUIKit
{
DisplayLink::DisplayLink(std::function<void(DisplayLink&)> callback) : m_Callback(std::move(callback)) {}

DisplayLink::~DisplayLink()
{
    Invalidate();
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_Interval = interval < 1 ? 1 : interval;
}

void DisplayLink::AddToRunLoop()
{
    if (m_Added)
        return;
    m_Added = true;
    m_Seen = 0;
    m_SinceFired = 0;
    RunLoop::Main().AddDisplayLink(this);
}

void DisplayLink::Invalidate()
{
    if (!m_Added)
        return;
    m_Added = false;
    RunLoop::Main().RemoveDisplayLink(this);
}

void DisplayLink::OnRefresh(double timestamp)
{
    if (!m_Added)
        return;
    ++m_Seen;
    if (m_Paused)
        return;
    if (++m_SinceFired < m_Interval)
        return;
    m_SinceFired = 0;
    m_Timestamp = timestamp;
    // The callback may invalidate or even destroy this link: it runs from a
    // copy, and nothing of the link is touched after it.
    if (m_Callback)
    {
        std::function<void(DisplayLink&)> callback = m_Callback;
        callback(*this);
    }
}
} // namespace HostUIKit
