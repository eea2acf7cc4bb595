#include "Runtime/core/utilities/DynamicLibrary.h"

#include <dlfcn.h>

void* OpenDynamicLibrary(const std::string& name, const std::string& what, std::string& error)
{
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = dlerror();
        error = what + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
    }
    return library;
}

void* DynamicSymbols::Find(const char* symbol) const
{
    return m_Library != nullptr ? dlsym(m_Library, symbol) : nullptr;
}

bool DynamicSymbols::AllFound(const std::string& what, std::string& error) const
{
    if (m_Missing.empty())
        return true;
    error = what + " has no " + m_Missing;
    return false;
}
