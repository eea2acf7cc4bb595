#pragma once
// The asset GUID peers name a network-instantiated prefab by: four words,
// ordered word by word as unsigned numbers.

#include <cstdint>
#include <tuple>

struct PrefabGUID
{
    uint32_t data[4] = {};

    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }

    bool operator<(const PrefabGUID& other) const
    {
        return std::tie(data[0], data[1], data[2], data[3]) <
               std::tie(other.data[0], other.data[1], other.data[2], other.data[3]);
    }
    bool operator==(const PrefabGUID& other) const
    {
        return std::tie(data[0], data[1], data[2], data[3]) ==
               std::tie(other.data[0], other.data[1], other.data[2], other.data[3]);
    }
};
