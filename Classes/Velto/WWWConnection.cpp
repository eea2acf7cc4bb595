#include "Classes/Velto/WWWConnection.h"

#include "Classes/Velto/VeltoWWWConnectionDelegate.h"
#include "Host/URLConnection/URLConnection.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A request whose news waits for a given refresh (paced runs only).
struct PacedRequest
{
    std::weak_ptr<URLConnection> connection;
    uint64_t dueRefresh = 0;
};

int g_PacingRefreshes = 0;
std::vector<PacedRequest> g_PacedRequests;

// How long a due refresh waits for a server. One that has not finished by
// then counts as silent: its request goes on unpaced, so a script's own
// time-out, on the virtual clock, still sees a server that never answers.
constexpr double kDueWaitSeconds = 5.0;

bool IsStillRunning(const std::shared_ptr<URLConnection>& connection)
{
    return connection && connection->IsActive() && !connection->IsWaitingForAnswer();
}

// Releases the requests and runs the connections until each has finished,
// failed, or waits on an answer: all their news arrives now.
void DeliverWhole(const std::vector<std::shared_ptr<URLConnection>>& due)
{
    for (const auto& connection : due)
        connection->SetHeld(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDueWaitSeconds);
    while (std::any_of(due.begin(), due.end(), IsStillRunning))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            WarningString(FormatString("A web request's server has not finished its answer in %.0f s; its news now "
                                       "arrives when the network brings it, so this run may not replay.",
                                       kDueWaitSeconds));
            return;
        }
        if (!RunURLConnections(0.01))
            return;
    }
}

void DeliverDueRequests(uint64_t refresh)
{
    std::vector<std::shared_ptr<URLConnection>> due;
    std::erase_if(g_PacedRequests, [&](const PacedRequest& paced) {
        std::shared_ptr<URLConnection> connection = paced.connection.lock();
        if (!connection || !connection->IsActive())
            return true;
        if (paced.dueRefresh > refresh)
            return false;
        due.push_back(std::move(connection));
        return true;
    });
    if (!due.empty())
        DeliverWhole(due);
}

// Web requests' connections are scheduled on the main run loop: each refresh
// moves them on, so a request completes while the game runs frames. Paced,
// a request's news arrives whole at a fixed refresh after it started, however
// fast the server is: the refresh waits for the server if it must.
class ConnectionPump : public HostUIKit::EventSource
{
public:
    void PumpEvents(uint64_t refresh) override
    {
        DeliverDueRequests(refresh);
        RunURLConnections(0.0);
    }
};

ConnectionPump g_ConnectionPump;

VeltoWWWConnectionDelegate* StartConnection(iPhoneWWW* udata, const URLRequest::HeaderFields& headers,
                                            const char* url, const char* method, const void* body, int bodyLength)
{
    VeltoWWWConnectionDelegate* delegate = VeltoWWWConnectionDelegate::NewDelegateWithCStringURL(url, udata);
    if (delegate == nullptr)
        return nullptr;
    std::unique_ptr<URLRequest> request =
        VeltoWWWConnectionDelegate::NewRequestForHTTPMethod(method, delegate->GetURL(), headers);
    if (!request)
        request = std::make_unique<URLRequest>();
    if (body != nullptr && bodyLength > 0)
    {
        const UInt8* bytes = static_cast<const UInt8*>(body);
        request->SetHTTPBody(std::vector<uint8_t>(bytes, bytes + bodyLength));
        request->SetValueForHTTPHeaderField(FormatString("%d", bodyLength), "Content-Length");
    }
    std::shared_ptr<URLConnection> connection = URLConnection::ConnectionWithRequest(*request, delegate);
    if (g_PacingRefreshes > 0)
    {
        connection->SetHeld(true);
        const uint64_t started = HostUIKit::RunLoop::Main().GetRefreshCount();
        g_PacedRequests.push_back({connection, started + static_cast<uint64_t>(g_PacingRefreshes)});
    }
    delegate->SetConnection(std::move(connection));
    // Added once; again after the run loop forgot its sources.
    HostUIKit::RunLoop::Main().AddEventSource(&g_ConnectionPump);
    return delegate;
}
} // namespace

VeltoWWWConnectionDelegate* WWWConnectionStartGet(iPhoneWWW* udata, const URLRequest::HeaderFields& headers,
                                                  const char* url)
{
    return StartConnection(udata, headers, url, "GET", nullptr, 0);
}

VeltoWWWConnectionDelegate* WWWConnectionStartPost(iPhoneWWW* udata, const URLRequest::HeaderFields& headers,
                                                   const char* url, const void* body, int bodyLength)
{
    return StartConnection(udata, headers, url, "POST", body, bodyLength);
}

void WWWConnectionDestroy(VeltoWWWConnectionDelegate* delegate)
{
    if (delegate == nullptr)
        return;
    delegate->Cleanup();
    VELTO_DELETE(delegate, kMemNetwork);
}

const UInt8* WWWConnectionGetData(VeltoWWWConnectionDelegate* delegate)
{
    return delegate && !delegate->GetData().empty() ? delegate->GetData().data() : nullptr;
}

size_t WWWConnectionGetDataLength(VeltoWWWConnectionDelegate* delegate)
{
    return delegate ? delegate->GetData().size() : 0;
}

std::string WWWConnectionGetURL(VeltoWWWConnectionDelegate* delegate)
{
    return delegate && delegate->GetURL() ? delegate->GetURL()->AbsoluteString() : std::string();
}

void WWWConnectionAbort(VeltoWWWConnectionDelegate* delegate)
{
    if (delegate)
        delegate->SetShouldAbort(true);
}

bool WWWConnectionWaitForActivity(VeltoWWWConnectionDelegate* delegate, double timeoutSeconds)
{
    if (delegate == nullptr || !delegate->GetConnection() || !delegate->GetConnection()->IsActive())
        return false;
    // Whoever waits for a request wants its news now, paced or not.
    delegate->GetConnection()->SetHeld(false);
    return RunURLConnections(timeoutSeconds);
}

void SetWWWRequestPacing(int refreshes)
{
    g_PacingRefreshes = std::max(refreshes, 0);
    if (g_PacingRefreshes == 0)
    {
        for (const PacedRequest& paced : g_PacedRequests)
            if (std::shared_ptr<URLConnection> connection = paced.connection.lock())
                connection->SetHeld(false);
        g_PacedRequests.clear();
    }
}

int WebRequestPacingFromSetting(const char* setting)
{
    constexpr int kDefaultPacingRefreshes = 6;
    constexpr long kMostPacingRefreshes = 3600;
    if (setting == nullptr || *setting == '\0')
        return kDefaultPacingRefreshes;
    if (std::strcmp(setting, "clock") == 0)
        return 0;
    char* end = nullptr;
    const long refreshes = std::strtol(setting, &end, 10);
    if (*end != '\0' || refreshes < 1 || refreshes > kMostPacingRefreshes)
    {
        ErrorString(FormatString("VELTO_WEB_PACING is \"%s\": neither \"clock\" nor a number of refreshes from 1 to "
                                 "%ld; web requests arrive %d refreshes after they start.",
                                 setting, kMostPacingRefreshes, kDefaultPacingRefreshes));
        return kDefaultPacingRefreshes;
    }
    return static_cast<int>(refreshes);
}

void FinishWWWConnectionsAtQuit()
{
    constexpr double kQuitBoundSeconds = 1.0;
    SetWWWRequestPacing(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitBoundSeconds);
    while (GetActiveURLConnectionCount() > 0 && std::chrono::steady_clock::now() < deadline)
        RunURLConnections(0.01);
}
