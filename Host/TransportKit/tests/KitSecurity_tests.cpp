// Secure connections between peers in one process on loopback: a secure
// server seals what it exchanges with each client on every channel and
// with every reliability, a broadcast reaches each client under its own
// keys, and the key a server serves with comes from its key file or is
// made fresh, a bad file stopping the start with a report. The handshake's
// messages carry a key after their plain layout, or none.

#include "../KitWire.h"
#include "TransportKit/RakPeerInterface.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace TransportKit;

namespace
{

struct SecurePeerDeleter
{
    void operator()(RakPeerInterface* peer) const { RakPeerInterface::DestroyInstance(peer); }
};
using SecurePeer = std::unique_ptr<RakPeerInterface, SecurePeerDeleter>;

// Security has to be switched on before Startup, because a running peer refuses it. The result is
// null when either step fails, so a caller that needs the reason looks in the log.
SecurePeer Started(unsigned connections, bool secure)
{
    SecurePeer peer(RakPeerInterface::GetInstance());
    if (secure && !peer->InitializeSecurity())
        return nullptr;
    SocketDescriptor descriptor(0, nullptr);
    if (!peer->Startup(connections, 1, &descriptor, 1))
        return nullptr;
    peer->SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    return peer;
}

/// The next packets' bytes until count have come, for up to 3 s.
std::vector<std::vector<unsigned char>> Take(RakPeerInterface& peer, size_t count)
{
    // Takes packets of any identifier in the order they come and stops at count, leaving later
    // ones queued. When time runs out the list is shorter, which callers notice by its size or
    // contents.
    std::vector<std::vector<unsigned char>> taken;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (taken.size() < count && std::chrono::steady_clock::now() < end)
    {
        if (Packet* packet = peer.Receive())
        {
            taken.emplace_back(packet->data, packet->data + packet->length);
            peer.DeallocatePacket(packet);
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return taken;
}

} // namespace

TEST(KitSecurity, ASecureServerExchangesEveryReliabilityWithEachClient)
{
    SecurePeer server = Started(4, true);
    ASSERT_TRUE(server);
    // The clients do not switch security on themselves; connecting to a secure server has to be
    // enough.
    SecurePeer first = Started(1, false), second = Started(1, false);
    ASSERT_TRUE(first && second);
    const uint16_t port = server->GetInternalID().port;
    for (RakPeerInterface* client : {first.get(), second.get()})
    {
        ASSERT_TRUE(client->Connect("127.0.0.1", port, nullptr, 0));
        const auto accepted = Take(*client, 1);
        ASSERT_EQ(accepted.size(), 1u);
        // One byte and no more: nothing of the key exchange is passed on with the notice.
        EXPECT_EQ(accepted[0], std::vector<unsigned char>{ID_CONNECTION_REQUEST_ACCEPTED});
    }
    // Removes the two notices of new connections, which would otherwise be taken for the clients'
    // packets at the end of the test.
    ASSERT_EQ(Take(*server, 2).size(), 2u);

    // Reliable ones in order; the unreliable ones on loopback too.
    std::vector<std::vector<unsigned char>> sent;
    for (int reliability = UNRELIABLE; reliability <= RELIABLE_ORDERED; ++reliability)
    {
        // The first byte, which is also the identifier, and the fill are 200 plus the reliability,
        // so each packet can be told from the others.
        std::vector<unsigned char> bytes(100, static_cast<unsigned char>(200 + reliability));
        bytes[1] = static_cast<unsigned char>(reliability);
        sent.push_back(bytes);
        // An unassigned address together with the last argument true sends to all connected
        // clients.
        ASSERT_TRUE(server->Send(reinterpret_cast<const char*>(bytes.data()), 100, HIGH_PRIORITY,
                                 static_cast<PacketReliability>(reliability), 0, UNASSIGNED_SYSTEM_ADDRESS, true));
        // The whole list is compared in order below, and packets of different reliabilities
        // promise no order among themselves; the pause keeps them apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (RakPeerInterface* client : {first.get(), second.get()})
    {
        // Both clients must get the same plain bytes, although each connection is sealed under its
        // own keys.
        EXPECT_EQ(Take(*client, sent.size()), sent);
        ASSERT_TRUE(client->Send(reinterpret_cast<const char*>(sent[3].data()), 100, HIGH_PRIORITY,
                                 RELIABLE_ORDERED, 0, client->GetSystemAddressFromGuid(server->GetMyGUID()), false));
    }
    // The clients send identical bytes, so it does not matter whose packet arrives first.
    EXPECT_EQ(Take(*server, 2), (std::vector<std::vector<unsigned char>>{sent[3], sent[3]}));
}

TEST(KitSecurity, SecurityIsSwitchedOnOnlyWhileStopped)
{
    testsupport::LogCapture log;
    SecurePeer server = Started(2, false);
    ASSERT_TRUE(server);
    // A refused call must also leave the peer as it was, so it is still not secure afterwards.
    EXPECT_FALSE(server->InitializeSecurity());
    EXPECT_TRUE(log.Contains("only while it is stopped"));
    EXPECT_FALSE(server->IsSecure());
    // Once stopped, the same peer accepts the switch; it need not be made anew.
    server->Shutdown(0);
    EXPECT_TRUE(server->InitializeSecurity());
    EXPECT_TRUE(server->IsSecure());
    server->DisableSecurity();
    EXPECT_FALSE(server->IsSecure());
}

TEST(KitSecurity, AKeyFileThatHoldsNoSecretStopsTheStart)
{
    const std::string path = testing::TempDir() + "kit_security_key.txt";
    struct Case
    {
        const char* name;
        const char* contents; // null: no file
        bool starts;
    };
    const std::string digits(64, 'a');
    // The first and the last case both have null contents. The first is told apart by its name and
    // gets its text built in the loop, so changing that name means changing the comparison there
    // too.
    const Case cases[] = {
        {"64 digits and a line end", nullptr, true},
        {"63 digits", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde", false},
        {"a letter past f", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeg", false},
        {"empty", "", false},
        {"no file", nullptr, false},
    };
    for (const Case& c : cases)
    {
        // Removes the file of the case before, or the case without a file would find one.
        std::remove(path.c_str());
        const bool good = std::string(c.name) == "64 digits and a line end";
        // The good key is written with two spaces before it and a line end after it, so space
        // around the digits must be accepted. The stream is a temporary, closed at the end of the
        // statement, and the file is complete before the peer reads it.
        if (c.contents != nullptr || good)
            std::ofstream(path) << (good ? "  " + digits + "\n" : std::string(c.contents));
        setenv("VELTO_TRANSPORT_KEY_FILE", path.c_str(), 1);
        testsupport::LogCapture log;
        SecurePeer peer = Started(2, true);
        EXPECT_EQ(peer != nullptr, c.starts) << c.name;
        // The report must appear exactly when the start fails, so a good file may not cause one
        // either.
        EXPECT_EQ(log.Contains("its key file " + path), !c.starts) << c.name;
        // The file's name is told, never what it holds.
        EXPECT_FALSE(log.Contains("0123456789")) << c.name;
    }
    // The variable belongs to the whole process, and secure servers in later tests would look for
    // the removed file.
    unsetenv("VELTO_TRANSPORT_KEY_FILE");
    std::remove(path.c_str());
}

TEST(KitSecurity, TheHandshakeCarriesAKeyAfterItsPlainLayout)
{
    // The bytes count up from 0xA0, so a key that is shifted or reversed does not compare equal.
    Seal::Key key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(0xA0 + i);
    Wire::ConnectRequest request;
    request.password = "pw";
    Wire::ConnectAccept accept;
    accept.guid = 5;
    // Encoded while neither message has a key. These plain forms are the base that the keyed ones
    // must extend without changing a byte.
    std::vector<unsigned char> plainRequest = Wire::Encode(request), plainAccept = Wire::Encode(accept);
    request.hasKey = accept.hasKey = true;
    request.publicKey = accept.publicKey = key;
    std::vector<unsigned char> keyed = plainRequest, keyedAccept = plainAccept;
    keyed.insert(keyed.end(), key.begin(), key.end());
    keyedAccept.insert(keyedAccept.end(), key.begin(), key.end());
    // Plain bytes followed by the key and nothing else: no marker or length is added, so a reader
    // can tell the two forms apart by the size.
    ASSERT_EQ(Wire::Encode(request), keyed);
    ASSERT_EQ(Wire::Encode(accept), keyedAccept);

    std::string error;
    Wire::ConnectRequest readRequest;
    ASSERT_TRUE(Wire::Decode(keyed.data(), keyed.size(), readRequest, error));
    EXPECT_TRUE(readRequest.hasKey);
    EXPECT_EQ(readRequest.publicKey, key);
    EXPECT_EQ(readRequest.password, "pw");
    // Decodes into the object that just held a key, so this also shows that a plain message resets
    // hasKey.
    ASSERT_TRUE(Wire::Decode(plainRequest.data(), plainRequest.size(), readRequest, error));
    EXPECT_FALSE(readRequest.hasKey);
    Wire::ConnectAccept readAccept;
    ASSERT_TRUE(Wire::Decode(keyedAccept.data(), keyedAccept.size(), readAccept, error));
    EXPECT_TRUE(readAccept.hasKey);
    EXPECT_EQ(readAccept.publicKey, key);
    // A key cut short is no key and no plain message either.
    EXPECT_FALSE(Wire::Decode(keyed.data(), keyed.size() - 1, readRequest, error));
    // One byte short, the message is longer than the plain form and shorter than the keyed one,
    // and is refused instead of being read as plain.
    EXPECT_FALSE(Wire::Decode(keyedAccept.data(), keyedAccept.size() - 1, readAccept, error));
}
