#pragma once
// An asset holding a block of text or raw bytes from the build: a text
// file, a data file, a script's source. Scripts read it as a string or as
// bytes (Runtime/bindings/VeltoEngineTextAsset). The base of the script
// asset and of the shader assets, which keep their source in the same field.

#include "Runtime/objects/model/NamedObject.h"

#include <string>

class TextAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(TextAsset, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    /// Slot 19: stores the text. Text that is not valid UTF-8 keeps only its
    /// bytes 0 to 126 unless keepAllBytes. The test is the scripting
    /// runtime's (SetTextAssetUTF8Check); without it every byte is kept.
    /// Always true.
    virtual bool SetText(const std::string& text, bool keepAllBytes);
    /// Slot 20: SetText without keepAllBytes.
    virtual bool SetTextDefault(const std::string& text);
    /// Slot 21: the class a script asset names; a text asset names none.
    virtual std::string GetScriptClassName() const { return std::string(); }

    /// Stores the text unchecked (the shader assets' own text setter).
    void AssignScript(const std::string& text) { m_Script = text; }
    /// The content: any bytes, zeros included.
    const std::string& GetScript() const { return m_Script; }

    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

private:
    std::string m_PathName;
    std::string m_Script;
};

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Nothing here is a reference.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Align();
        transfer.Transfer(m_PathName, "m_PathName");
        transfer.Align();
    }
}

void RegisterClass_TextAsset();

/// The scripting runtime's UTF-8 test: true when it can answer on this thread
/// (accepted then says whether the text is UTF-8 to it), false when it cannot
/// (no runtime, or a thread not attached to it).
using TextAssetUTF8Check = bool (*)(const std::string& text, bool& accepted);
/// Installed by the scripting module at its registration; null removes it.
void SetTextAssetUTF8Check(TextAssetUTF8Check check);
