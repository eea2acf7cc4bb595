#pragma once
// What a control shows, on the native side: text, tooltip and the instance
// ID of an image. The contents of managed calls go through one reusable
// temporary: the characters are copied into its buffers, which keep their
// storage, so a steady frame allocates nothing, and a collection that runs
// while the control draws (a font rebuild, a window function) cannot move
// the text under it. Main thread.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/text/unicode/UTF16String.h"

class Texture;

struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    /// 0 for none.
    int image = 0;

    Texture* GetImage() const;
};

/// The temporary filled from a managed GUIContent; valid until the next
/// call. A null content is reported ("GUIContent is null. Use
/// GUIContent.none.") and gives an empty one.
GUIContent& GUIContentFromScripting(MonoObject* content);
/// Frees the temporary's buffers (shutdown).
void CleanupGUIContentTemporary();
/// The same into a content of the caller's.
void GUIContentFromScripting(MonoObject* content, GUIContent& out);
/// Copies the managed string's units into out; null gives an empty text.
void UTF16StringFromScripting(MonoString* string, UTF16String& out);
/// A managed copy; null for an empty text.
MonoString* UTF16StringToScripting(const UTF16String& text);
