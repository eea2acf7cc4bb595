#pragma once
// A URL connection over libcurl's multi interface, shaped like the platform's
// NSURLConnection: it starts at once and reports to its delegate the
// response, the body in chunks, upload progress, authentication challenges
// and the end (finished or failed).
//
// Nothing runs on its own: RunURLConnections, called by the main loop once
// per frame, moves every connection on, and every delegate call happens on
// that calling thread, inside RunURLConnections. Connections are made,
// cancelled and pumped on that one thread.
//
// Policies: TLS certificates are always verified, against the system store
// or, when the setting VELTO_CA_FILE names a PEM bundle, against that bundle
// alone; a server-trust challenge lets a delegate accept one server's
// certificate for one connection. User
// and password written in a URL are never sent by the connection itself:
// credentials go only through a challenge's answer. Redirects are followed
// only to http and https URLs, at most 16 times. Supported schemes: http,
// https, ftp and file.

#include "Host/URLConnection/URLAuthentication.h"
#include "Host/URLConnection/URLRequest.h"
#include "Host/URLConnection/URLResponse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

/// Error codes of a failed connection (the platform's numbers).
enum URLErrorCode
{
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorUnsupportedURL = -1002,
    kURLErrorCannotFindHost = -1003,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorNetworkConnectionLost = -1005,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorResourceUnavailable = -1008,
    kURLErrorBadServerResponse = -1011,
    kURLErrorUserCancelledAuthentication = -1012,
    kURLErrorFileDoesNotExist = -1100,
    kURLErrorNoPermissionsToReadFile = -1102,
    kURLErrorSecureConnectionFailed = -1200,
    kURLErrorServerCertificateUntrusted = -1202,
};

struct URLError
{
    int code = kURLErrorUnknown;
    std::string localizedDescription;
};

class URLConnection;

/// Every operation has a default, as an optional delegate method would.
class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() = default;

    virtual void DidReceiveResponse(URLConnection& connection, const URLResponse& response);
    virtual void DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t length);
    virtual void DidFailWithError(URLConnection& connection, const URLError& error);
    virtual void DidFinishLoading(URLConnection& connection);
    virtual void DidSendBodyData(URLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten,
                                 int64_t totalBytesExpectedToWrite);
    /// Default: HTTP realms yes, server trust no (the certificate is then
    /// judged by verification alone).
    virtual bool CanAuthenticateAgainstProtectionSpace(URLConnection& connection, const URLProtectionSpace& space);
    /// Default: continue without a credential. The answer may also come
    /// later, through the challenge's sender; the connection waits for it.
    virtual void DidReceiveAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge);
};

class URLConnection : public std::enable_shared_from_this<URLConnection>
{
public:
    /// Starts loading the request at once. The delegate is not owned; it must
    /// outlive the connection or cancel it first. Never null: a request that
    /// cannot start fails at the next RunURLConnections.
    static std::shared_ptr<URLConnection> ConnectionWithRequest(const URLRequest& request,
                                                                URLConnectionDelegate* delegate);

    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    /// Stops the connection; its delegate hears nothing more. Safe to call
    /// from a delegate call and more than once.
    void Cancel();
    /// Neither finished, failed nor cancelled.
    bool IsActive() const;
    const URLRequest& OriginalRequest() const;
    /// A held connection keeps transferring but tells its delegate nothing
    /// until released: its caller picks the refresh its news arrives at.
    void SetHeld(bool held);
    /// Waiting on its delegate's answer to a challenge: running the
    /// connections cannot move it on.
    bool IsWaitingForAnswer() const;

    struct Transfer;

private:
    URLConnection();
    friend bool RunURLConnections(double timeoutSeconds);
    std::unique_ptr<Transfer> m_Transfer;
};

/// Moves every connection on, waiting at most timeoutSeconds for network
/// activity when nothing is ready; returns at once when no connection is
/// active. Delegate calls run inside. Returns false, doing nothing, when
/// called from inside a delegate call.
bool RunURLConnections(double timeoutSeconds);
/// Connections started and neither finished, failed nor cancelled.
int GetActiveURLConnectionCount();
/// Cancels every connection and frees the transfer machinery (end of
/// program, tests); the next connection starts it again.
void ShutdownURLConnections();
