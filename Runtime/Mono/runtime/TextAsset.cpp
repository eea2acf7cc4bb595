/*
 * Sets a text asset's content and, when the runtime refuses it as UTF-8, reduces it to its plain
 * ASCII bytes.
 */
#include "Runtime/Mono/runtime/TextAsset.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(TextAsset)
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

namespace
{
/// The runtime's own test: text it accepts as UTF-8 converts to a string.
bool RuntimeAcceptsAsUTF8(const std::string& text)
{
    return mono_string_new_len(mono_domain_get(), text.data(), static_cast<unsigned int>(text.size())) != nullptr;
}
} // namespace

bool TextAsset::SetText(const std::string& text, bool keepAllBytes)
{
    m_Script = text;
    // The order matters: the runtime is asked only on an attached thread, since the test creates a
    // managed string. On other threads the text is kept unchanged.
    if (keepAllBytes || !IsCurrentThreadAttachedToScripting() || RuntimeAcceptsAsUTF8(text))
        return true;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
    {
        // The cast is needed where char is signed, as bytes from 128 up would compare as negative
        // and pass. The bytes 'a', 0xE9, 'b' become "ab".
        if (static_cast<unsigned char>(c) <= 126)
            kept.push_back(c);
    }
    m_Script = kept;
    return true;
}

bool TextAsset::SetTextDefault(const std::string& text)
{
    return SetText(text, false);
}
