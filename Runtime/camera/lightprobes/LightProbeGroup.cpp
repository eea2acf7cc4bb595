/*
 * Supplies the class and serialization definitions of a component without stored fields of its
 * own.
 */
#include "Runtime/camera/lightprobes/LightProbeGroup.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(LightProbeGroup)
IMPLEMENT_OBJECT_SERIALIZE(LightProbeGroup)
