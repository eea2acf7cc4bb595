/*
 * Gathers strongly referenced objects with an explicit stack: the outermost GenerateID call runs
 * the loop, and the calls it causes through VirtualTransferRemap only add to m_Pending.
 */
#include "Runtime/objects/serialize/IDCollectorFunctor.h"

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"

int IDCollectorFunctor::GenerateID(int instanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kStrongPPtrMask) == 0 || m_IDs == nullptr)
        return instanceID;
    if (PPtr<Object>::Deref(instanceID) == nullptr)
        return instanceID;
    // An ID already in the set is not walked again, which ends cycles: A to B to A stops at the
    // second insert of A.
    if (!m_IDs->insert(instanceID).second)
        return instanceID;

    m_Pending.push_back(instanceID);
    if (m_Walking)
        return instanceID;

    m_Walking = true;
    while (!m_Pending.empty())
    {
        const int next = m_Pending.back();
        m_Pending.pop_back();
        // Loading one object may unload none, but look it up again all the same.
        Object* object = PPtr<Object>::Deref(next);
        if (object == nullptr)
            continue;
        IDRemapTransfer transfer(kNoTransferInstructionFlags, false);
        transfer.SetGenerateIDFunctor(this);
        object->VirtualTransferRemap(transfer);
    }
    m_Walking = false;
    return instanceID;
}
