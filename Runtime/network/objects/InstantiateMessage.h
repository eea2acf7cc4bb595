#pragma once
// The message that makes every peer clone a prefab: the group, the prefab's
// GUID, the component index (255: the game object itself), the pose, and the
// view IDs of the clone's network views, depth first. Plain values through
// the bit stream serializer.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/network/objects/PrefabGUID.h"
#include "Runtime/network/viewids/NetworkViewID.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"

#include <cstdint>
#include <vector>

/// The component index of a clone of the whole game object.
constexpr uint8_t kInstantiateWholeGameObject = 255;

struct InstantiateMessage
{
    int32_t group = 0;
    PrefabGUID guid;
    uint8_t componentIndex = kInstantiateWholeGameObject;
    Vector3f position;
    Quaternionf rotation;
    std::vector<NetworkViewID> viewIDs;
};

/// false for a view ID with no wire form.
bool WriteInstantiateMessage(TransportKit::BitStream& stream, const InstantiateMessage& message);
/// false when the bits run out, or the view-ID count is negative or more than
/// the bits left can hold (checked before the list is made).
bool ReadInstantiateMessage(TransportKit::BitStream& stream, InstantiateMessage& message);
