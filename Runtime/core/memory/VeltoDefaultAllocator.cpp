/*
 * Emits the one instantiation that the header's extern template declaration promises.
 */
#include "Runtime/core/memory/VeltoDefaultAllocator.h"

template class VeltoDefaultAllocator<LowLevelAllocator>;
