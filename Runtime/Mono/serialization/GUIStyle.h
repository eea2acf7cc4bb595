#pragma once
// The look of an immediate-mode GUI control, the native value behind the
// managed GUIStyle: a name, eight states (background texture and text
// colour), four edge offsets, a font and the text and layout settings.
// References are instance IDs.

#include "Runtime/Mono/serialization/RectOffset.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"

#include <string>

/// A reference to an engine object held as its instance ID, transferred as
/// a "PPtr<className>" field.
template <class TransferFunction>
void TransferStyleReference(TransferFunction& transfer, int& instanceID, const char* name, const char* className)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(name, "", &instanceID, kNoTransferFlags);
        transfer.TransferPPtr(instanceID, className);
        transfer.EndField();
    }
    else
        transfer.TransferPPtr(instanceID, className);
}

struct GUIStyleState
{
    int m_Background = 0;
    ColorRGBAf m_TextColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStyleReference(transfer, m_Background, "m_Background", "Texture2D");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};

/// Where a style puts a content's image against its text (m_ImagePosition).
enum GUIImagePosition
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};

class GUIStyle
{
public:
    static constexpr int kStateCount = 8;

    std::string m_Name;
    GUIStyleState m_States[kStateCount];
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    int m_Font = 0;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    int m_Alignment = 0;
    UInt8 m_WordWrap = 0;
    UInt8 m_RichText = 1;
    int m_TextClipping = 0;
    int m_ImagePosition = 0;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    /// Added to content clips and cursor positions while a text field
    /// scrolls; never stored, so a loaded style has (0, 0).
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    UInt8 m_StretchWidth = 1;
    UInt8 m_StretchHeight = 0;

    static const char* GetTypeString() { return "GUIStyle"; }
    /// The references in remap order: the eight backgrounds, then the font.
    static constexpr int kReferenceCount = kStateCount + 1;
    int& Reference(int index) { return index < kStateCount ? m_States[index].m_Background : m_Font; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kStateNames[kStateCount] = {"m_Normal",   "m_Hover",    "m_Active",   "m_Focused",
                                                             "m_OnNormal", "m_OnHover",  "m_OnActive", "m_OnFocused"};
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        for (int i = 0; i < kStateCount; ++i)
            transfer.Transfer(m_States[i], kStateNames[i]);
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_Margin, "m_Margin");
        transfer.Transfer(m_Padding, "m_Padding");
        transfer.Transfer(m_Overflow, "m_Overflow");
        TransferStyleReference(transfer, m_Font, "m_Font", "Font");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.TransferWithTypeString(m_WordWrap, "m_WordWrap", "bool");
        transfer.TransferWithTypeString(m_RichText, "m_RichText", "bool");
        transfer.Align();
        transfer.Transfer(m_TextClipping, "m_TextClipping");
        transfer.Transfer(m_ImagePosition, "m_ImagePosition");
        transfer.Transfer(m_ContentOffset, "m_ContentOffset", 0x200000);
        transfer.Transfer(m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(m_FixedHeight, "m_FixedHeight");
        transfer.TransferWithTypeString(m_StretchWidth, "m_StretchWidth", "bool");
        transfer.TransferWithTypeString(m_StretchHeight, "m_StretchHeight", "bool");
        transfer.Align();
    }
};
