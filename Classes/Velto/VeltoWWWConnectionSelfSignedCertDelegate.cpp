#include "Classes/Velto/VeltoWWWConnectionSelfSignedCertDelegate.h"

bool VeltoWWWConnectionSelfSignedCertDelegate::CanAuthenticateAgainstProtectionSpace(URLConnection&,
                                                                                   const URLProtectionSpace&)
{
    return true;
}

bool VeltoWWWConnectionSelfSignedCertDelegate::HandleAuthenticationChallenge(URLConnection&,
                                                                            URLAuthenticationChallenge& challenge)
{
    const URLProtectionSpace& space = challenge.ProtectionSpace();
    if (space.authenticationMethod != kURLAuthenticationMethodServerTrust)
        return false;
    challenge.Sender().UseCredential(URLCredential::CredentialForTrust(space.serverTrust), challenge);
    return true;
}
