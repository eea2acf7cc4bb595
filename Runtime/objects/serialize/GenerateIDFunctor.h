#pragma once
// The callback of a reference walk (IDRemapTransfer): sees every object
// reference with the meta flags in force, and may hand back a replacement.

#include "Runtime/objects/serialize/SerializeTypes.h"

class GenerateIDFunctor
{
public:
    /// The instance ID to store for the reference; return instanceID to keep it.
    virtual int GenerateID(int instanceID, TransferMetaFlags metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
