#pragma once
// The engine record behind one script keyboard object. It keeps the
// settings the keyboard was opened with, not the text: every script keyboard
// shares the one on-screen keyboard. Main thread only.

#include <string>

class NativeTouchKeyboard
{
public:
    /// Keeps the settings and opens the keyboard with the text (UTF-8, null for none).
    NativeTouchKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                        bool alert, const char* placeholder);
    /// Leaves the keyboard on screen.
    ~NativeTouchKeyboard() = default;

    /// Active: reopens the keyboard with the kept settings and an empty text.
    /// Inactive: hides it.
    void SetActive(bool active);

    int GetKeyboardType() const { return m_KeyboardType; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    bool GetAutocorrection() const { return m_Autocorrection; }
    bool GetMultiline() const { return m_Multiline; }
    bool GetSecure() const { return m_Secure; }
    bool GetAlert() const { return m_Alert; }

private:
    int m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};
