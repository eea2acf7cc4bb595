/*
 * Connects the text code to the rest of the player through function pointers and takes it out
 * again. InitializeText registers the font class, starts FreeType and sets the builder, refresh
 * and player hooks; CleanupText clears the hooks before it frees what they work on.
 */
#include "Runtime/text/RegisterText.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/renderers/textmesh/TextMesh.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FreeTypeLibrary.h"
#include "Runtime/text/mesh/TextMeshBuilder.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"

namespace
{
void SetDefaultFont(Object* font)
{
    // Null or an object of another class clears the default font; the class check is what makes
    // the cast valid.
    TextMeshGenerator::SetDefaultFont(font != nullptr && font->IsDerivedFromClassID(ClassID(Font))
                                          ? static_cast<Font*>(font)
                                          : nullptr);
}

void CollectTextMeshes(int)
{
    TextMeshGenerator::GarbageCollect();
}

void RefreshLoadedTextMeshes()
{
    std::vector<Object*> meshes;
    Object::FindObjectsOfClass(ClassID(TextMesh), &meshes, false);
    // The search was for TextMesh, so the cast holds for every object found.
    for (Object* object : meshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}
} // namespace

void InitializeText()
{
    AddModuleNativeClass(ClassID(Font), &RegisterClass_Font, &Font::RegisterClassInfo);
    // Started before the builder is set, so text is not built without it.
    InitFreeType();
    SetTextMeshBuilder(&BuildTextMesh);
    SetTextMeshRefreshFunction(&RefreshLoadedTextMeshes);
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.setDefaultFont = &SetDefaultFont;
    hooks.flushTextMeshGenerators = &TextMeshGenerator::FlushAll;
    hooks.collectGUIState = &CollectTextMeshes;
}

void CleanupText()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.setDefaultFont = nullptr;
    hooks.flushTextMeshGenerators = nullptr;
    hooks.collectGUIState = nullptr;
    // Called directly, as its hook is already cleared. FreeType goes last, after the generators
    // are flushed and the default font is let go.
    TextMeshGenerator::FlushAll();
    TextMeshGenerator::SetDefaultFont(nullptr);
    SetTextMeshBuilder(nullptr);
    SetTextMeshRefreshFunction(nullptr);
    CleanupFreeType();
}
