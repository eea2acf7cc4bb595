#pragma once
// Whether other players can reach this device: the connection tester
// service connects back to this device's server (the public-address test),
// or tells the kind of NAT in between (the NAT test). The test runs on a
// transport peer of its own, so the game's peer may be idle or serving.
// Main thread only; its timers run on the network clock.

#include "Host/TransportKit/include/TransportKit/KitTypes.h"
#include "Host/TransportKit/include/TransportKit/NatTypeDetectionClient.h"

class Object;

namespace TransportKit
{
class RakPeerInterface;
}

/// The results scripts see.
enum ConnectionTesterStatus
{
    kTesterError = -2,
    kTesterUndetermined = -1,
    kTesterPublicIPIsConnectable = 2,
    kTesterPublicIPPortBlocked = 3,
    kTesterPublicIPNoServerStarted = 4,
    kTesterLimitedNATPunchthroughPortRestricted = 5,
    kTesterLimitedNATPunchthroughSymmetric = 6,
    kTesterNATPunchthroughFullCone = 7,
    kTesterNATPunchthroughAddressRestrictedCone = 8,
};

/// What the service answers when it could not reach the server's port.
constexpr uint8_t kTesterPortBlockedMessage = 254;
/// The public-address test's request: this byte and the game port (32 bits).
constexpr uint8_t kTesterRequestMessage = 253;

class ConnectionTester
{
public:
    /// context: the manager whose debug level the lines follow.
    ConnectionTester(const TransportKit::SystemAddress& testerAddress, const Object* context);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    /// Starts a test (or answers why not): the NAT test when forced or when
    /// this device has no public address, else the public-address one.
    int Run(bool forceNAT, bool isServer, int gamePort);
    /// Once a frame: the time-out and the tester peer's packets.
    int Update();
    /// One packet from the tester peer, by its first byte.
    void HandlePacket(const uint8_t* data, uint32_t length, const TransportKit::SystemAddress& sender);
    /// The service reached this device's server: result 2.
    void ReportConnectedBack();
    void SetAddress(const TransportKit::SystemAddress& address);
    const TransportKit::SystemAddress& GetAddress() const { return m_Address; }
    int GetStatus() const { return m_Status; }
    bool IsTestRunning() const { return m_TestState != kIdle; }

private:
    enum TestState
    {
        kIdle = 0,
        kNATTest = 1,
        kPublicTest = 2,
    };
    void SendTestRequest();
    /// The test ends with this status and the peer shuts down.
    void Finish(int status);

    int m_Status = kTesterUndetermined;
    TestState m_TestState = kIdle;
    int m_GamePort = 0;
    double m_StartTime = 0.0;
    TransportKit::SystemAddress m_Address;
    TransportKit::RakPeerInterface* m_Peer = nullptr;
    TransportKit::NatTypeDetectionClient m_NatTypeDetection;
    const Object* m_Context = nullptr;
};
