/*
 * Stores an asset's text and, when the check held in g_UTF8Check refuses it, filters it byte by
 * byte.
 */
#include "Runtime/objects/assets/TextAsset.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(TextAsset)
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

namespace
{
TextAssetUTF8Check g_UTF8Check = nullptr;

bool KeepsEveryByte(const std::string& text)
{
    bool accepted = true;
    return g_UTF8Check == nullptr || !g_UTF8Check(text, accepted) || accepted;
}
} // namespace

void SetTextAssetUTF8Check(TextAssetUTF8Check check)
{
    g_UTF8Check = check;
}

bool TextAsset::SetText(const std::string& text, bool keepAllBytes)
{
    m_Script = text;
    if (keepAllBytes || KeepsEveryByte(text))
        return true;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
    {
        // The cast matters where char is signed: byte 0xE9 would be -23 and pass the test. With
        // it, the bytes 'A', 0xE9, 'B' become "AB".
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
