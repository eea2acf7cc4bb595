#include "Runtime/Mono/runtime/TextAssetUTF8Check.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/objects/assets/TextAsset.h"

namespace
{
/// The runtime's own test: text it accepts as UTF-8 converts to a string.
/// Only an attached thread may ask it.
bool RuntimeAcceptsAsUTF8(const std::string& text, bool& accepted)
{
    if (!IsCurrentThreadAttachedToScripting())
        return false;
    accepted =
        mono_string_new_len(mono_domain_get(), text.data(), static_cast<unsigned int>(text.size())) != nullptr;
    return true;
}
} // namespace

void InstallTextAssetUTF8Check()
{
    SetTextAssetUTF8Check(&RuntimeAcceptsAsUTF8);
}
