/*
 * Gives sinks without contiguous memory a default that reports and returns null.
 */
#include "Runtime/objects/serialize/CacheWriterBase.h"

#include "Runtime/core/utilities/LogReport.h"

unsigned char* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
