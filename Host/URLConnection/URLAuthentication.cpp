/*
 * Holds the authentication method names and builds the two kinds of credential. A user credential
 * carries no trust object, and a trust credential carries neither name nor password.
 */
#include "Host/URLConnection/URLAuthentication.h"

const char* const kURLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";
const char* const kURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
const char* const kURLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
const char* const kURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

URLCredential URLCredential::CredentialWithUser(const std::string& user, const std::string& password,
                                                URLCredentialPersistence persistence)
{
    URLCredential credential;
    credential.m_User = user;
    credential.m_Password = password;
    credential.m_Persistence = persistence;
    return credential;
}

URLCredential URLCredential::CredentialForTrust(std::shared_ptr<const URLServerTrust> trust)
{
    URLCredential credential;
    // The stored pointer is what IsServerTrust tests, so a null trust gives a credential that does
    // not count as server trust.
    credential.m_Trust = std::move(trust);
    credential.m_Persistence = URLCredentialPersistence::ForSession;
    return credential;
}
