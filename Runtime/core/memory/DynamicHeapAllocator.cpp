/*
 * Provides the one explicit instantiation that the header declares extern.
 */
#include "Runtime/core/memory/DynamicHeapAllocator.h"

template class DynamicHeapAllocator<LowLevelAllocator>;
