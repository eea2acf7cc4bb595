/*
 * Turns one script keyboard's open and close requests into calls on the shared soft keyboard,
 * repeating the settings kept at construction.
 */
#include "Classes/UI/NativeTouchKeyboard.h"

#include "Classes/UI/SoftKeyboard.h"

// A null placeholder is stored as an empty string, because std::string cannot be built from null.
// The text is handed on once and not kept.
NativeTouchKeyboard::NativeTouchKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline,
                                         bool secure, bool alert, const char* placeholder)
    : m_KeyboardType(keyboardType), m_Placeholder(placeholder != nullptr ? placeholder : ""),
      m_Autocorrection(autocorrection), m_Multiline(multiline), m_Secure(secure), m_Alert(alert)
{
    ShowSoftKeyboard(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text, m_Placeholder.c_str());
}

void NativeTouchKeyboard::SetActive(bool active)
{
    if (active)
        ShowSoftKeyboard(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, nullptr,
                         m_Placeholder.c_str());
    else
        HideSoftKeyboard();
}
