/*
 * Expands the class and serialization macros for the abstract AudioBehaviour base.
 */
#include "Runtime/audio/sources/AudioBehaviour.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(AudioBehaviour)
IMPLEMENT_OBJECT_SERIALIZE(AudioBehaviour)
