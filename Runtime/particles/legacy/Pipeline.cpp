/*
 * Expands the class registration and serialization macros for an empty component.
 */
#include "Runtime/particles/legacy/Pipeline.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(Pipeline)
IMPLEMENT_OBJECT_SERIALIZE(Pipeline)
