#include "Classes/Velto/VeltoWWWConnectionDelegate.h"

#include "Classes/Velto/VeltoWWWRequestProvider.h"
#include "Classes/Velto/WWWConnectionClasses.h"
#include "Classes/Velto/iPhoneWWW.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/DownloadTimeEstimate.h"

#include <algorithm>

namespace
{
// A server's announced length sizes the first buffer only up to this; more
// room is made as the bytes really arrive.
constexpr size_t kMaximumInitialCapacity = 16 * 1024 * 1024;
constexpr size_t kCapacityWithoutLength = 1024;
} // namespace

VeltoWWWConnectionDelegate* VeltoWWWConnectionDelegate::NewDelegateWithURL(const std::optional<URL>& url,
                                                                           iPhoneWWW* udata)
{
    return FindWWWConnectionDelegateFactory()(url, udata);
}

VeltoWWWConnectionDelegate* VeltoWWWConnectionDelegate::NewDelegateWithCStringURL(const char* url, iPhoneWWW* udata)
{
    return NewDelegateWithURL(url ? URL::FromString(url) : std::nullopt, udata);
}

std::unique_ptr<URLRequest> VeltoWWWConnectionDelegate::NewRequestForHTTPMethod(
    const std::string& method, const std::optional<URL>& url, const URLRequest::HeaderFields& headers)
{
    return FindWWWRequestProvider().AllocRequestForHTTPMethod(method, url, headers);
}

VeltoWWWConnectionDelegate::VeltoWWWConnectionDelegate(const std::optional<URL>& url, iPhoneWWW* udata)
    : m_Udata(udata), m_Data(kMemNetwork)
{
    m_URL = url;
    if (url && url->HasUser())
        m_URL = ExtractUserPassFromUrl(*url);
}

VeltoWWWConnectionDelegate::~VeltoWWWConnectionDelegate()
{
    Cleanup();
}

std::optional<URL> VeltoWWWConnectionDelegate::ExtractUserPassFromUrl(const URL& url)
{
    m_User = url.User();
    m_Password = url.Password();
    std::string text = url.Scheme() + "://" + url.HostForAuthority();
    if (url.Port())
        text += ":" + std::to_string(*url.Port());
    text += url.Path();
    if (url.HasFragment())
        text += "#" + url.Fragment();
    return URL::FromString(text);
}

void VeltoWWWConnectionDelegate::Cleanup()
{
    if (m_Connection)
    {
        m_Connection->Cancel();
        m_Connection.reset();
    }
    m_Data.clear_dealloc();
}

void VeltoWWWConnectionDelegate::DidReceiveResponse(URLConnection& connection, const URLResponse& response)
{
    m_Status = 200;
    if (const auto* http = dynamic_cast<const HTTPURLResponse*>(&response))
    {
        std::string header;
        header.reserve(1024);
        for (const auto& [name, value] : http->AllHeaderFields())
            header += name + ": " + value + "\n";
        m_ResponseHeader = header;
        m_Status = http->StatusCode();
        const int64_t expected = http->ExpectedContentLength();
        m_EstimatedLength = expected > 0 ? static_cast<UInt32>(expected & 0xFFFFFFFF) : 0;
        if (m_Status < 200 || m_Status > 299)
        {
            if (m_Udata)
            {
                m_Udata->MarkDone();
                const std::string prefix = FormatString("%d: ", static_cast<int>(m_Status)).substr(0, 8);
                m_Udata->SetError(prefix + HTTPURLResponse::LocalizedStringForStatusCode(m_Status));
            }
            connection.Cancel();
        }
    }
    if (m_Udata)
        m_Udata->MarkResponseReceived(m_EstimatedLength, m_ResponseHeader);
}

void VeltoWWWConnectionDelegate::DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t length)
{
    if (m_Data.capacity() == 0)
    {
        const size_t wanted = m_EstimatedLength != 0 ? std::min<size_t>(m_EstimatedLength, kMaximumInitialCapacity)
                                                     : kCapacityWithoutLength;
        m_Data.reserve(std::max(wanted, length));
    }
    const size_t needed = m_Data.size() + length;
    if (needed > m_Data.capacity() && !m_Data.reserve(std::max(needed, m_Data.capacity() * 2)) &&
        !m_Data.reserve(needed))
    {
        FailRequest(connection, "Out of memory while downloading.");
        return;
    }
    const size_t at = m_Data.size();
    m_Data.resize_uninitialized(needed);
    std::copy(bytes, bytes + length, m_Data.data() + at);

    if (m_Udata)
    {
        m_Udata->SetRemainingTime(EstimateDownloadTimeRemaining(static_cast<int>(m_Data.size()),
                                                                static_cast<int>(m_Udata->GetExpectedSize()),
                                                                m_Udata->GetStartTime()));
        m_Udata->FeedWebStream(false);
    }
    if (m_ShouldAbort)
        connection.Cancel();
}

void VeltoWWWConnectionDelegate::FailRequest(URLConnection& connection, const std::string& error)
{
    connection.Cancel();
    if (m_Udata)
    {
        m_Udata->MarkDone();
        m_Udata->SetError(error);
        m_Udata->FeedWebStream(true);
    }
}

void VeltoWWWConnectionDelegate::DidFailWithError(URLConnection&, const URLError& error)
{
    if (!m_Udata)
        return;
    m_Udata->MarkDone();
    m_Udata->SetError(error.localizedDescription);
    m_Udata->FeedWebStream(true);
}

void VeltoWWWConnectionDelegate::DidFinishLoading(URLConnection&)
{
    m_Connection.reset();
    if (!m_Udata)
        return;
    m_Udata->MarkDone();
    m_Udata->FeedWebStream(true);
}

void VeltoWWWConnectionDelegate::DidSendBodyData(URLConnection&, int64_t, int64_t totalBytesWritten,
                                                 int64_t totalBytesExpectedToWrite)
{
    if (!m_Udata)
        return;
    const float progress = totalBytesExpectedToWrite > 0
                               ? static_cast<float>(totalBytesWritten) / static_cast<float>(totalBytesExpectedToWrite)
                               : 1.0F;
    m_Udata->SetUploadProgress(progress);
}

bool VeltoWWWConnectionDelegate::HandleAuthenticationChallenge(URLConnection&, URLAuthenticationChallenge&)
{
    return false;
}

void VeltoWWWConnectionDelegate::DidReceiveAuthenticationChallenge(URLConnection& connection,
                                                                   URLAuthenticationChallenge& challenge)
{
    if (HandleAuthenticationChallenge(connection, challenge))
        return;
    const URLProtectionSpace& space = challenge.ProtectionSpace();
    const bool firstChallenge = m_RetryCount++ == 0;
    // The URL's credentials cross the network only encrypted, and only for
    // an HTTP realm (never as the answer to a server's certificate).
    const bool mayAnswer = firstChallenge && !m_User.empty() && !m_Password.empty() && space.protocol == "https" &&
                           space.authenticationMethod != kURLAuthenticationMethodServerTrust;
    if (mayAnswer)
        challenge.Sender().UseCredential(
            URLCredential::CredentialWithUser(m_User, m_Password, URLCredentialPersistence::None), challenge);
    else
        challenge.Sender().CancelAuthenticationChallenge(challenge);
}
