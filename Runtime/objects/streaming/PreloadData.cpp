/*
 * Expands the registration and serialization macros for the PreloadData class.
 */
#include "Runtime/objects/streaming/PreloadData.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(PreloadData)
IMPLEMENT_OBJECT_SERIALIZE(PreloadData)
