#pragma once
// A connection delegate that accepts any server certificate: for development
// servers with self-signed certificates. Never the default: it runs only when
// the delegate class-name setting names it
// ("VeltoWWWConnectionSelfSignedCertDelegate").

#include "Classes/Velto/VeltoWWWConnectionDelegate.h"

class VeltoWWWConnectionSelfSignedCertDelegate : public VeltoWWWConnectionDelegate
{
public:
    using VeltoWWWConnectionDelegate::VeltoWWWConnectionDelegate;

    /// Every protection space, server trust included.
    bool CanAuthenticateAgainstProtectionSpace(URLConnection& connection, const URLProtectionSpace& space) override;

protected:
    /// Answers a server-trust challenge by trusting the certificate shown.
    bool HandleAuthenticationChallenge(URLConnection& connection, URLAuthenticationChallenge& challenge) override;
};
