/*
 * Keeps the meta flags in force as a running union, with m_CurrentMetaFlags equal to the top of
 * the stack, and passes them to the functor with each reference.
 */
#include "Runtime/objects/serialize/IDRemapTransfer.h"

IDRemapTransfer::IDRemapTransfer(TransferInstructionFlags flags, bool writeBack)
    : TransferBase(flags), m_MetaFlagStack(kMemSerialization), m_WriteBack(writeBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void IDRemapTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void IDRemapTransfer::PopMetaFlag()
{
    // The bottom entry stays: an unmatched pop must not leave the stack empty.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

void IDRemapTransfer::TransferPPtr(int& instanceID, const char*)
{
    if (m_GenerateIDFunctor == nullptr)
        return;
    // Bit 0 is cleared before the functor sees the ID, so 7 goes in as 6.
    const int result = m_GenerateIDFunctor->GenerateID(instanceID & ~1, m_CurrentMetaFlags);
    if (m_WriteBack)
        instanceID = result;
}
