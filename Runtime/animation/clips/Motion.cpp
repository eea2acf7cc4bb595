/*
 * Registers Motion with the object system; its behaviour is inline in the header.
 */
#include "Runtime/animation/clips/Motion.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(Motion)
