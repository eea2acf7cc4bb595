#pragma once
// Whole-object operations built on the transfer kinds: an object's fields
// through a memory buffer, field copies between live objects, and the set of
// objects an object references.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <set>

class Object;

/// Empties buffer and fills it with the object's fields. Reports "Error while
/// writing serialized data." when the buffer could not take them.
void WriteObjectToBuffer(Object& object, dynamic_array<UInt8>& buffer,
                         TransferInstructionFlags flags = kNoTransferInstructionFlags);
/// Reads the object's fields from buffer. Reports "Error while reading serialized
/// data." when they did not fit in it; the object keeps what was read.
void ReadObjectFromBuffer(Object& object, dynamic_array<UInt8>& buffer,
                          TransferInstructionFlags flags = kNoTransferInstructionFlags);
/// Copies every field of source into destination (same class, and the same
/// instance layout for script objects), then awakes destination with mode 4.
void CopyObjectFields(Object& source, Object& destination);
/// Adds object and every object it reaches through kStrongPPtrMask references.
void CollectReferencedObjects(Object& object, std::set<int>& ids);
