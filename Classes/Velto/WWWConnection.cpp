#include "Classes/Velto/WWWConnection.h"

#include "Classes/Velto/VeltoWWWConnectionDelegate.h"
#include "Host/URLConnection/URLConnection.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <chrono>

namespace
{
// Web requests' connections are scheduled on the main run loop: each refresh
// moves them on, so a request completes while the game runs frames.
class ConnectionPump : public HostUIKit::EventSource
{
public:
    void PumpEvents(uint64_t) override { RunURLConnections(0.0); }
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
    delegate->SetConnection(URLConnection::ConnectionWithRequest(*request, delegate));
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
    return RunURLConnections(timeoutSeconds);
}

void FinishWWWConnectionsAtQuit()
{
    constexpr double kQuitBoundSeconds = 1.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitBoundSeconds);
    while (GetActiveURLConnectionCount() > 0 && std::chrono::steady_clock::now() < deadline)
        RunURLConnections(0.01);
}
