/*
 * Converts between managed GUI content or strings and their native copies, reading the managed
 * object's fields directly at their offsets. The offsets are looked up by name and reused until an
 * object of another class arrives. The one-argument conversion fills a shared temporary, made on
 * first use, by way of the two-argument one. An image crosses as an instance ID, not as a pointer.
 */
#include "Runtime/imgui/controls/GUIContent.h"

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/base/Texture.h"

namespace
{
// Field offsets of the managed GUIContent, found once per class.
struct ContentLayout
{
    MonoClass* klass = nullptr;
    int text = -1;
    int image = -1;
    int tooltip = -1;
};

int FieldOffset(MonoClass* klass, const char* name)
{
    // A field that is not found gives -1, which FieldObject turns into null, so the member comes
    // out empty instead of being read from a wrong address.
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : -1;
}

const ContentLayout& LayoutOf(MonoObject* content)
{
    static ContentLayout layout;
    MonoClass* klass = mono_object_get_class(content);
    if (layout.klass != klass)
    {
        layout.klass = klass;
        layout.text = FieldOffset(klass, "m_Text");
        layout.image = FieldOffset(klass, "m_Image");
        layout.tooltip = FieldOffset(klass, "m_Tooltip");
    }
    return layout;
}

MonoObject* FieldObject(MonoObject* object, int offset)
{
    // Mono's field offsets for a class already include the object header, so they are added to the
    // object's own address.
    return offset < 0 ? nullptr : *reinterpret_cast<MonoObject**>(reinterpret_cast<char*>(object) + offset);
}
} // namespace

Texture* GUIContent::GetImage() const
{
    return image != 0 ? PPtr<Texture>::FromInstanceID(image).Resolve() : nullptr;
}

void UTF16StringFromScripting(MonoString* string, UTF16String& out)
{
    if (string == nullptr)
    {
        out.clear();
        return;
    }
    // The length comes from the string object and not from a terminator, so zero units inside the
    // text are copied too.
    out.Assign(reinterpret_cast<const UInt16*>(mono_string_chars(string)),
               static_cast<size_t>(mono_string_length(string)));
}

MonoString* UTF16StringToScripting(const UTF16String& text)
{
    // An empty managed string that is copied in and back out therefore returns as null.
    if (text.empty())
        return nullptr;
    return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(text.data()),
                                 text.length());
}

void GUIContentFromScripting(MonoObject* content, GUIContent& out)
{
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        // Each member is reset because out may still hold the previous content, as the reused
        // temporary does.
        out.text.clear();
        out.tooltip.clear();
        out.image = 0;
        return;
    }
    const ContentLayout& layout = LayoutOf(content);
    UTF16StringFromScripting(reinterpret_cast<MonoString*>(FieldObject(content, layout.text)), out.text);
    UTF16StringFromScripting(reinterpret_cast<MonoString*>(FieldObject(content, layout.tooltip)), out.tooltip);
    MonoObject* image = FieldObject(content, layout.image);
    out.image = image != nullptr ? GetInstanceIDFromScriptingWrapper(image) : 0;
}

namespace
{
GUIContent* g_Temporary = nullptr;
} // namespace

GUIContent& GUIContentFromScripting(MonoObject* content)
{
    if (g_Temporary == nullptr)
        g_Temporary = VELTO_NEW(GUIContent, kMemDefault)();
    GUIContentFromScripting(content, *g_Temporary);
    return *g_Temporary;
}

void CleanupGUIContentTemporary()
{
    VELTO_DELETE(g_Temporary, kMemDefault);
    // With the pointer cleared, a later conversion allocates a new temporary; references handed
    // out earlier are invalid from here on.
    g_Temporary = nullptr;
}
