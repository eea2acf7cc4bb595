#pragma once
// Everything a class's transfer function is instantiated with: the four
// transfer kinds, the field traits and the serialized forms of the math types.

#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
