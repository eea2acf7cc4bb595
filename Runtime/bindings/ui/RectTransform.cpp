/*
 * Supplies RectTransform's class registration and the serialization code for its Transfer
 * template.
 */
#include "Runtime/bindings/ui/RectTransform.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

namespace UI
{
IMPLEMENT_CLASS(RectTransform)
IMPLEMENT_OBJECT_SERIALIZE(RectTransform)
} // namespace UI
