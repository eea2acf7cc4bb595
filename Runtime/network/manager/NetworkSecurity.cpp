// Secure connections: the transport seals every packet after the handshake
// once a server starts with them on.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"

void NetworkManager::InitializeSecurity()
{
    if (m_Peer->IsActive())
    {
        NetworkError(this, "You may not be connected when initializing security layer.");
        return;
    }
    m_Peer->InitializeSecurity();
}
