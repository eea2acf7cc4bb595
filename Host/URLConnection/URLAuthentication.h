#pragma once
// Authentication on a connection: the protection space that asks (a server's
// certificate, or an HTTP realm with its method), the credential that
// answers, and the challenge the connection hands its delegate.

#include <memory>
#include <string>

/// Methods of a protection space; the texts are the platform's own.
extern const char* const kURLAuthenticationMethodDefault;
extern const char* const kURLAuthenticationMethodHTTPBasic;
extern const char* const kURLAuthenticationMethodHTTPDigest;
extern const char* const kURLAuthenticationMethodServerTrust;

/// The certificate a server showed that could not be verified.
struct URLServerTrust
{
    std::string host;
    int port = 0;
    /// Why verification failed, from the TLS library.
    std::string verificationError;
};

struct URLProtectionSpace
{
    std::string host;
    int port = 0;
    /// "http" or "https" (the URL's scheme, lower case).
    std::string protocol;
    std::string realm;
    std::string authenticationMethod;
    /// Only for server-trust spaces.
    std::shared_ptr<const URLServerTrust> serverTrust;
};

enum class URLCredentialPersistence
{
    None,
    ForSession,
};

class URLCredential
{
public:
    static URLCredential CredentialWithUser(const std::string& user, const std::string& password,
                                            URLCredentialPersistence persistence);
    /// Accepts the server's certificate as it is.
    static URLCredential CredentialForTrust(std::shared_ptr<const URLServerTrust> trust);

    bool IsServerTrust() const { return m_Trust != nullptr; }
    const std::string& User() const { return m_User; }
    const std::string& Password() const { return m_Password; }
    URLCredentialPersistence Persistence() const { return m_Persistence; }
    const std::shared_ptr<const URLServerTrust>& ServerTrust() const { return m_Trust; }

private:
    std::string m_User;
    std::string m_Password;
    URLCredentialPersistence m_Persistence = URLCredentialPersistence::None;
    std::shared_ptr<const URLServerTrust> m_Trust;
};

class URLAuthenticationChallenge;

/// The side of a connection that takes the answer to a challenge.
class URLAuthenticationChallengeSender
{
public:
    virtual ~URLAuthenticationChallengeSender() = default;
    virtual void UseCredential(const URLCredential& credential, const URLAuthenticationChallenge& challenge) = 0;
    /// Gives up: a server-trust challenge fails the connection, an HTTP
    /// challenge delivers the response that asked for credentials, without
    /// its body.
    virtual void CancelAuthenticationChallenge(const URLAuthenticationChallenge& challenge) = 0;
    virtual void ContinueWithoutCredential(const URLAuthenticationChallenge& challenge) = 0;
};

class URLAuthenticationChallenge
{
public:
    URLAuthenticationChallenge(URLProtectionSpace space, int previousFailureCount,
                               URLAuthenticationChallengeSender& sender)
        : m_Space(std::move(space)), m_PreviousFailureCount(previousFailureCount), m_Sender(&sender)
    {
    }

    const URLProtectionSpace& ProtectionSpace() const { return m_Space; }
    /// Credentials already refused in this space on this connection.
    int PreviousFailureCount() const { return m_PreviousFailureCount; }
    URLAuthenticationChallengeSender& Sender() const { return *m_Sender; }

private:
    URLProtectionSpace m_Space;
    int m_PreviousFailureCount;
    URLAuthenticationChallengeSender* m_Sender;
};
