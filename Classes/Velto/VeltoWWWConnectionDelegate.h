#pragma once
// The delegate of one web request's URL connection. It collects the body,
// reports response, progress, failure and completion to its iPhoneWWW, and
// answers an HTTP authentication challenge with the user and password taken
// from the request's URL: once, and only over HTTPS. The URL it keeps (and
// that the request shows) has neither user nor password.

#include "Host/URLConnection/URLConnection.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <memory>
#include <optional>
#include <string>

class iPhoneWWW;

class VeltoWWWConnectionDelegate : public URLConnectionDelegate
{
public:
    /// A delegate of the class named by the delegate class-name setting
    /// (WWWConnectionClasses.h), made for url (may be invalid) and udata.
    static VeltoWWWConnectionDelegate* NewDelegateWithURL(const std::optional<URL>& url, iPhoneWWW* udata);
    static VeltoWWWConnectionDelegate* NewDelegateWithCStringURL(const char* url, iPhoneWWW* udata);
    /// A request from the provider named by the provider class-name setting.
    static std::unique_ptr<URLRequest> NewRequestForHTTPMethod(const std::string& method,
                                                               const std::optional<URL>& url,
                                                               const URLRequest::HeaderFields& headers);

    /// A URL with a user is kept without its user and password (they are
    /// kept aside for a challenge).
    VeltoWWWConnectionDelegate(const std::optional<URL>& url, iPhoneWWW* udata);
    ~VeltoWWWConnectionDelegate() override;
    VeltoWWWConnectionDelegate(const VeltoWWWConnectionDelegate&) = delete;
    VeltoWWWConnectionDelegate& operator=(const VeltoWWWConnectionDelegate&) = delete;

    /// Keeps the URL's user and password and gives the URL rebuilt from its
    /// scheme, host, port, path and fragment (the query is not carried over).
    std::optional<URL> ExtractUserPassFromUrl(const URL& url);
    /// Cancels the connection and forgets it; releases the body.
    void Cleanup();

    iPhoneWWW* GetUdata() const { return m_Udata; }
    void SetUdata(iPhoneWWW* udata) { m_Udata = udata; }
    const std::shared_ptr<URLConnection>& GetConnection() const { return m_Connection; }
    void SetConnection(std::shared_ptr<URLConnection> connection) { m_Connection = std::move(connection); }
    const std::optional<URL>& GetURL() const { return m_URL; }
    const std::string& GetUser() const { return m_User; }
    const std::string& GetPassword() const { return m_Password; }
    const dynamic_array<UInt8>& GetData() const { return m_Data; }
    int GetStatus() const { return m_Status; }
    bool GetShouldAbort() const { return m_ShouldAbort; }
    /// The connection is cancelled at the next data chunk.
    void SetShouldAbort(bool shouldAbort) { m_ShouldAbort = shouldAbort; }

    // URLConnectionDelegate
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t length) override;
    void DidFailWithError(URLConnection& connection, const URLError& error) override;
    void DidFinishLoading(URLConnection& connection) override;
    void DidSendBodyData(URLConnection& connection, int64_t bytesWritten, int64_t totalBytesWritten,
                         int64_t totalBytesExpectedToWrite) override;
    void DidReceiveAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge) override;

protected:
    /// A subclass's own answer to a challenge; true when it answered. The
    /// base answers nothing here.
    virtual bool HandleAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge);

private:
    /// Stops the request with an error of its own (the body could not be kept).
    void FailRequest(URLConnection& connection, const std::string& error);

    iPhoneWWW* m_Udata = nullptr;
    std::shared_ptr<URLConnection> m_Connection;
    std::optional<URL> m_URL;
    std::string m_User;
    std::string m_Password;
    std::string m_ResponseHeader;
    SInt32 m_Status = 0;
    UInt32 m_EstimatedLength = 0;
    SInt32 m_RetryCount = 0;
    dynamic_array<UInt8> m_Data;
    bool m_ShouldAbort = false;
};
