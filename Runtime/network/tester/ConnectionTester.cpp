#include "Runtime/network/tester/ConnectionTester.h"

#include "Runtime/network/addresses/LocalAddresses.h"
#include "Runtime/network/addresses/ServiceAddresses.h"
#include "Runtime/network/clock/NetworkClock.h"
#include "Runtime/network/manager/NetworkLog.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <algorithm>
#include <vector>

using TransportKit::SystemAddress;

namespace
{
// A running test gives up after this long without a result.
constexpr double kTestTimeout = 60.0;
// A failure blocks new tests for this long after the failed test started.
constexpr double kRetryBlock = 61.0;
constexpr unsigned kShutdownWait = 200;

// The kit's NAT types 0-4 as results.
int StatusOfNATType(uint8_t type)
{
    static const int kStatus[] = {kTesterPublicIPIsConnectable, kTesterNATPunchthroughFullCone,
                                  kTesterNATPunchthroughAddressRestrictedCone,
                                  kTesterLimitedNATPunchthroughPortRestricted, kTesterLimitedNATPunchthroughSymmetric};
    return type < sizeof(kStatus) / sizeof(kStatus[0]) ? kStatus[type] : kTesterError;
}
} // namespace

ConnectionTester::ConnectionTester(const SystemAddress& testerAddress, const Object* context)
    : m_Address(testerAddress), m_Peer(TransportKit::RakPeerInterface::GetInstance()), m_Context(context)
{
    m_NatTypeDetection.OnAttach(*m_Peer);
}

ConnectionTester::~ConnectionTester()
{
    m_NatTypeDetection.OnDetach();
    TransportKit::RakPeerInterface::DestroyInstance(m_Peer);
}

void ConnectionTester::SetAddress(const SystemAddress& address)
{
    m_Address = address;
    m_Status = kTesterUndetermined;
    m_TestState = kIdle;
    m_Peer->Shutdown(kShutdownWait, 0, TransportKit::LOW_PRIORITY);
}

int ConnectionTester::Run(bool forceNAT, bool isServer, int gamePort)
{
    if (m_Status == kTesterError)
    {
        if (GetNetworkClockSeconds() - m_StartTime < kRetryBlock)
            return kTesterError;
        m_StartTime = GetNetworkClockSeconds();
        m_Status = kTesterUndetermined;
    }
    if (m_TestState != kIdle)
        return kTesterUndetermined;
    if (!m_Peer->IsActive())
    {
        TransportKit::SocketDescriptor any(0, "");
        if (!m_Peer->Startup(2, 1, &any, 1))
        {
            NetworkError(m_Context, "Failed to initialize network connection before NAT test.");
            return kTesterError;
        }
    }
    m_StartTime = GetNetworkClockSeconds();
    m_GamePort = gamePort;
    const std::string address = m_Address.ToString(false);
    if (forceNAT || !CheckForPublicAddress())
    {
        std::vector<SystemAddress> connected;
        m_Peer->GetConnectionList(&connected);
        if (std::find(connected.begin(), connected.end(), m_Address) == connected.end())
        {
            NetworkLogInfo(m_Context, "Connecting to connection tester at %s", m_Address.ToString().c_str());
            if (!m_Peer->Connect(address.c_str(), m_Address.port, nullptr, 0, kServiceConnectAttempts, kServiceConnectInterval))
            {
                NetworkError(m_Context, "Failed to connect to connection tester during NAT test.");
                return kTesterError;
            }
        }
        m_TestState = kNATTest;
    }
    else
    {
        NetworkLogInfo(m_Context, "Starting public address connection test.");
        if (!isServer)
        {
            m_Status = kTesterPublicIPNoServerStarted;
            m_TestState = kIdle;
            m_Peer->Shutdown(kShutdownWait, 0, TransportKit::LOW_PRIORITY);
            return m_Status;
        }
        if (!m_Peer->Connect(address.c_str(), m_Address.port, nullptr, 0, kServiceConnectAttempts, kServiceConnectInterval))
        {
            NetworkError(m_Context, "Failed to connect the connection tester.");
            return kTesterError;
        }
        m_TestState = kPublicTest;
    }
    m_Status = kTesterUndetermined;
    return m_Status;
}

int ConnectionTester::Update()
{
    if (m_TestState != kIdle && GetNetworkClockSeconds() - m_StartTime > kTestTimeout)
    {
        NetworkLogInfo(m_Context, "Timeout during connection test");
        m_TestState = kIdle;
        return kTesterError;
    }
    if (!m_Peer->IsActive() || m_TestState == kIdle)
        return m_Status;
    while (m_TestState != kIdle)
    {
        TransportKit::Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        HandlePacket(packet->data, packet->length, packet->systemAddress);
        m_Peer->DeallocatePacket(packet);
    }
    return m_Status;
}

void ConnectionTester::HandlePacket(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    if (length == 0)
        return;
    const std::string from = sender.ToString();
    switch (data[0])
    {
        case TransportKit::ID_CONNECTION_REQUEST_ACCEPTED:
            SendTestRequest();
            break;
        case TransportKit::ID_ALREADY_CONNECTED:
            NetworkLogInfo(m_Context, "Already connected to connection tester, attempting to trigger new test.");
            SendTestRequest();
            break;
        case TransportKit::ID_CONNECTION_ATTEMPT_FAILED:
            NetworkLogInfo(m_Context, "Failed to connect to connection tester at %s", from.c_str());
            Finish(kTesterError);
            break;
        case TransportKit::ID_NO_FREE_INCOMING_CONNECTIONS:
            NetworkError(m_Context, "The connection tester is not accepting new connections, test finished.");
            Finish(kTesterError);
            break;
        case TransportKit::ID_DISCONNECTION_NOTIFICATION:
            NetworkLogInfo(m_Context, "Disconnected from connection tester.");
            Finish(kTesterError);
            break;
        case TransportKit::ID_CONNECTION_LOST:
            NetworkError(m_Context, "Lost connection to connection tester.");
            Finish(kTesterError);
            break;
        case TransportKit::ID_CONNECTION_BANNED:
            NetworkLogInfo(m_Context, "The connection tester has banned this connection.");
            Finish(kTesterError);
            break;
        case TransportKit::ID_NAT_TYPE_DETECTION_RESULT:
        {
            // A result cut before its type byte is no type either.
            const int status = length >= 2 ? StatusOfNATType(data[1]) : kTesterError;
            if (status == kTesterError)
                NetworkError(m_Context, "Connection Tester returned invalid NAT type.");
            Finish(status);
            break;
        }
        case kTesterPortBlockedMessage:
            Finish(kTesterPublicIPPortBlocked);
            break;
        default:
            NetworkLogInfo(m_Context, "Received invalid message type %d from connection tester at %s", data[0],
                           from.c_str());
            break;
    }
}

void ConnectionTester::ReportConnectedBack()
{
    Finish(kTesterPublicIPIsConnectable);
}

void ConnectionTester::SendTestRequest()
{
    if (m_TestState == kNATTest)
    {
        NetworkLogInfo(m_Context, "Starting NAT connection test.");
        m_NatTypeDetection.DetectNATType(m_Address);
        return;
    }
    TransportKit::BitStream request;
    request.Write(kTesterRequestMessage);
    request.Write(static_cast<int32_t>(m_GamePort));
    m_Peer->Send(&request, TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE, 0, m_Address, false);
    NetworkLogInfo(m_Context, "Connection Tester requesting test on external IP and port %d", m_GamePort);
}

void ConnectionTester::Finish(int status)
{
    m_Status = status;
    m_TestState = kIdle;
    m_Peer->Shutdown(kShutdownWait, 0, TransportKit::LOW_PRIORITY);
}
