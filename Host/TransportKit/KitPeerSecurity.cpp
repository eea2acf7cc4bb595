// The peer's secure connections: switching them on and off, the key pair a
// secure peer serves with, and the close of a connection whose packet
// failed to open.

#include "KitPeer.h"

#include "Runtime/core/utilities/LogReport.h"

#include <enet/enet.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace TransportKit
{
namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

/// The secret of a key file: 64 hexadecimal digits, white space around them.
bool ReadSecret(const char* path, Seal::Key& secret, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string digits = text.str();
    const size_t first = digits.find_first_not_of(" \t\r\n");
    const size_t last = digits.find_last_not_of(" \t\r\n");
    digits = first == std::string::npos ? std::string() : digits.substr(first, last - first + 1);
    if (digits.size() != 2 * Seal::kKeySize)
    {
        error = "does not hold 64 hexadecimal digits";
        return false;
    }
    for (size_t i = 0; i < Seal::kKeySize; ++i)
    {
        const int high = HexDigit(digits[2 * i]);
        const int low = HexDigit(digits[2 * i + 1]);
        if (high < 0 || low < 0)
        {
            error = "does not hold 64 hexadecimal digits";
            return false;
        }
        secret[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

} // namespace

bool KitPeer::InitializeSecurity()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Host != nullptr)
    {
        ErrorString("The transport peer switches on secure connections only while it is stopped");
        return false;
    }
    m_Secure = true;
    return true;
}

void KitPeer::DisableSecurity()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Secure = false;
}

bool KitPeer::IsSecure() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Secure;
}

bool KitPeer::PrepareKeys()
{
    const char* path = std::getenv("VELTO_TRANSPORT_KEY_FILE");
    if (path == nullptr || *path == '\0')
    {
        m_Keys = Seal::MakeKeyPair();
        return true;
    }
    Seal::Key secret{};
    std::string error;
    if (!ReadSecret(path, secret, error))
    {
        // The file's name is told, never its contents.
        ErrorString(std::string("The transport peer cannot start secure: its key file ") + path + " " + error);
        return false;
    }
    m_Keys = Seal::KeyPairFromSecret(secret);
    return true;
}

void KitPeer::CloseTampered(ENetPeer* peer, Connection& connection)
{
    // ENet has acknowledged the packet, so it cannot come again whole: the
    // connection ends. What is still queued to the remote goes with it.
    Queue(ID_MODIFIED_PACKET, connection);
    Queue(ID_CONNECTION_LOST, connection);
    enet_peer_disconnect(peer, ID_DISCONNECTION_NOTIFICATION);
    connection.state = State::Closing;
}

} // namespace TransportKit
