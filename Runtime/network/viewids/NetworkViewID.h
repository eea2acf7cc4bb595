#pragma once
// The address of a networked object: a scene ID, the same on every peer, or
// an ID allocated from the server's batches.

#include <cstdint>
#include <string>

namespace TransportKit
{
class BitStream;
}

struct NetworkViewID
{
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    /// 1 scene ID, 0 allocated ID.
    uint32_t m_Type = 0;

    static NetworkViewID GetUnassigned() { return NetworkViewID(); }
    static NetworkViewID SceneID(uint32_t id, uint32_t levelPrefix = 0) { return {levelPrefix, id, 1}; }
    static NetworkViewID AllocatedID(uint32_t id) { return {0, id, 0}; }

    bool IsUnassigned() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }
    bool IsSceneID() const { return m_Type == 1; }
    /// True when one of the 16- or 32-bit forms holds the ID.
    bool IsEncodable() const;

    /// "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;

    /// Writes the 16-bit form when it fits, else the 32-bit one; an ID that
    /// neither holds writes nothing and answers false.
    bool Write(TransportKit::BitStream& stream) const;
    /// Sets all fields to 0 first; false when the bits left hold no ID (a
    /// 64-bit form reads as a failure: no writer makes one).
    bool Read(TransportKit::BitStream& stream);

    /// Files hold the number and the type; the level prefix is set at load.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

    bool operator==(const NetworkViewID& other) const
    {
        return m_LevelPrefix == other.m_LevelPrefix && m_ID == other.m_ID && m_Type == other.m_Type;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
};

/// Allocated IDs stop below this: the 32-bit form has 29 bits for them.
constexpr uint32_t kAllocatedViewIDLimit = 1u << 29;
