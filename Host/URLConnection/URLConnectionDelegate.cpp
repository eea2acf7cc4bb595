#include "Host/URLConnection/URLConnection.h"

void URLConnectionDelegate::DidReceiveResponse(URLConnection&, const URLResponse&)
{
}

void URLConnectionDelegate::DidReceiveData(URLConnection&, const uint8_t*, size_t)
{
}

void URLConnectionDelegate::DidFailWithError(URLConnection&, const URLError&)
{
}

void URLConnectionDelegate::DidFinishLoading(URLConnection&)
{
}

void URLConnectionDelegate::DidSendBodyData(URLConnection&, int64_t, int64_t, int64_t)
{
}

bool URLConnectionDelegate::CanAuthenticateAgainstProtectionSpace(URLConnection&, const URLProtectionSpace& space)
{
    return space.authenticationMethod != kURLAuthenticationMethodServerTrust;
}

void URLConnectionDelegate::DidReceiveAuthenticationChallenge(URLConnection&, URLAuthenticationChallenge& challenge)
{
    challenge.Sender().ContinueWithoutCredential(challenge);
}
