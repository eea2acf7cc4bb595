/*
 * Keeps an asset's name in a pooled string; renaming compares the text first, so repeating the
 * current name stores nothing new.
 */
#include "Runtime/objects/model/NamedObject.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstring>

IMPLEMENT_CLASS(NamedObject)
IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

NamedObject::~NamedObject()
{
    m_Name.Release();
}

void NamedObject::SetName(const char* name)
{
    const char* text = name ? name : "";
    if (std::strcmp(m_Name.c_str(), text) == 0)
        return;
    m_Name.Set(text, GetMemoryLabel());
}
