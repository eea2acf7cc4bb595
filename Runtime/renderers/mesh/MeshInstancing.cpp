#include "Runtime/renderers/mesh/Mesh.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferUtility.h"

#include <string>

Mesh* InstantiateMeshForOwner(Mesh* shared, Object& owner)
{
    if (shared != nullptr && shared->GetOwnerInstanceID() == owner.GetInstanceID())
        return shared;
    if (!IsGameRunning())
        WarningStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                            "Please use MeshFilter.sharedMesh instead.",
                            owner.GetInstanceID());
    Mesh* copy = ProduceObject<Mesh>();
    if (copy == nullptr)
        return shared;
    if (shared != nullptr && shared->GetVertexData().GetDataPtr() != nullptr)
    {
        CopyObjectFields(*shared, *copy);
        copy->SetName((std::string(shared->GetName()) + " Instance").c_str());
    }
    else
    {
        // A shared mesh whose data is gone (or none at all): the owner gets a fresh
        // mesh, and the shared one, which others may draw, stays as it is.
        copy->Reset();
        copy->SetName(owner.GetName());
        copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
    copy->SetOwnerInstanceID(owner.GetInstanceID());
    return copy;
}
