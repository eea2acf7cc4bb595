// The 3D physics module's serialized classes read from arbitrary bytes (the
// first byte picks the class: the manager, a material, the box, sphere,
// capsule, mesh and raycast colliders, a constant force, a body, one of the
// five joints, the character controller, the wheel, the interactive or the
// skinned cloth, the cloth renderer), then used as loading
// uses them and written back. The manager and a material wake and serve
// their values; the components, whose game-object references come from the
// bytes, are checked and written back without waking. A joint's connected body may name an object of any class:
// it resolves only to a Rigidbody.

#include "fuzz/PhysicsFuzzStart.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/cloth/ClothRenderer.h"
#include "Runtime/physics/cloth/InteractiveCloth.h"
#include "Runtime/physics/cloth/SkinnedCloth.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/colliders/RaycastCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/forces/ConstantForce.h"
#include "Runtime/physics/joints/CharacterJoint.h"
#include "Runtime/physics/joints/ConfigurableJoint.h"
#include "Runtime/physics/joints/FixedJoint.h"
#include "Runtime/physics/joints/HingeJoint.h"
#include "Runtime/physics/joints/SpringJoint.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/wheels/WheelCollider.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace
{
PhysicsManager* g_Manager = nullptr;

template <class T>
void ReadUseWriteAndFree(const std::uint8_t* data, std::size_t size)
{
    T* object = ProduceObject<T>();
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        object->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    if constexpr (std::is_same_v<T, PhysicsManager>)
    {
        // In the slot, as the loaded project settings are.
        SetManagerInSlot(kPhysicsManagerSlot, object);
        object->AwakeAfterLoad(kDidLoadFromDisk);
        for (int layer = -1; layer <= 32; ++layer)
            object->GetIgnoreLayerCollision(layer, 31 - layer);
        object->GetGravity();
        object->UpdateDefaultMaterial();
    }
    else if constexpr (std::is_same_v<T, PhysicMaterial>)
    {
        object->AwakeAfterLoad(kDidLoadFromDisk);
        object->SetDynamicFriction(object->GetDynamicFriction());
        object->SetBounceCombine(object->GetBounceCombine());
        object->SetFrictionDirection2(object->GetFrictionDirection2());
    }
    else
    {
        object->CheckConsistency();
        if constexpr (std::is_base_of_v<Joint, T>)
            object->GetConnectedBody().Resolve();
        if constexpr (std::is_same_v<T, InteractiveCloth>)
        {
            object->GetMesh().Resolve();
            for (const ClothAttachment& attachment : object->GetAttachedColliders())
                attachment.m_Collider.Resolve();
        }
    }
    {
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    if constexpr (std::is_same_v<T, PhysicsManager>)
        SetManagerInSlot(kPhysicsManagerSlot, g_Manager);
    DestroyObjectAndFree(object);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Manager = &StartPhysicsFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t left = size - 1;
    switch (data[0] % 16)
    {
        case 0: ReadUseWriteAndFree<PhysicsManager>(rest, left); break;
        case 1: ReadUseWriteAndFree<PhysicMaterial>(rest, left); break;
        case 2: ReadUseWriteAndFree<BoxCollider>(rest, left); break;
        case 3: ReadUseWriteAndFree<SphereCollider>(rest, left); break;
        case 4: ReadUseWriteAndFree<CapsuleCollider>(rest, left); break;
        case 5: ReadUseWriteAndFree<MeshCollider>(rest, left); break;
        case 6: ReadUseWriteAndFree<RaycastCollider>(rest, left); break;
        case 7: ReadUseWriteAndFree<ConstantForce>(rest, left); break;
        case 8: ReadUseWriteAndFree<Rigidbody>(rest, left); break;
        case 9: ReadUseWriteAndFree<HingeJoint>(rest, left); break;
        case 10: ReadUseWriteAndFree<SpringJoint>(rest, left); break;
        case 11: ReadUseWriteAndFree<FixedJoint>(rest, left); break;
        case 12: ReadUseWriteAndFree<CharacterJoint>(rest, left); break;
        case 13: ReadUseWriteAndFree<ConfigurableJoint>(rest, left); break;
        case 14: ReadUseWriteAndFree<CharacterController>(rest, left); break;
        default:
            if (data[0] >= 224)
                ReadUseWriteAndFree<ClothRenderer>(rest, left);
            else if (data[0] >= 192)
                ReadUseWriteAndFree<SkinnedCloth>(rest, left);
            else if (data[0] >= 128)
                ReadUseWriteAndFree<InteractiveCloth>(rest, left);
            else
                ReadUseWriteAndFree<WheelCollider>(rest, left);
            break;
    }
    return 0;
}
