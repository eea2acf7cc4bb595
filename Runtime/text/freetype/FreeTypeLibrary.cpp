/*
 * Holds the one FreeType library, the allocator record it works through and a shared conversion
 * bitmap. InitFreeType sets up the library and the system font lists, and CleanupFreeType takes
 * both down; in between, other code reaches the library through GetFreeTypeLibrary, which gives
 * null after a failed start.
 */
#include "Runtime/text/freetype/FreeTypeLibrary.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/text/freetype/FreeTypeGlue.h"
#include "Runtime/text/systemfonts/SystemFontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

namespace
{
FT_Library g_Library = nullptr;
FT_Memory g_Memory = nullptr;
FT_Bitmap g_ConvertedBitmap;
bool g_HaveConvertedBitmap = false;

void* Allocate(FT_Memory, long size)
{
    return VELTO_MALLOC_ALIGNED(kMemFont, static_cast<size_t>(size), 16);
}

void Free(FT_Memory, void* block)
{
    VELTO_FREE(kMemFont, block);
}

void* Reallocate(FT_Memory, long, long newSize, void* block)
{
    return VELTO_REALLOC_ALIGNED(kMemFont, block, static_cast<size_t>(newSize), 16);
}
} // namespace

void InitFreeType()
{
    CreateSystemFontLists();
    if (g_Library != nullptr)
        return;
    g_Memory = static_cast<FT_Memory>(VELTO_MALLOC(kMemFont, sizeof(*g_Memory)));
    if (g_Memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        ErrorString("Could not initialize FreeType");
        return;
    }
    // The library keeps using this record until it is destroyed, so cleanup frees it only after
    // FT_Done_Library.
    g_Memory->user = nullptr;
    g_Memory->alloc = &Allocate;
    g_Memory->free = &Free;
    g_Memory->realloc = &Reallocate;
    if (FT_New_Library(g_Memory, &g_Library) != 0)
    {
        g_Library = nullptr;
        VELTO_FREE(kMemFont, g_Memory);
        g_Memory = nullptr;
        ErrorString("Could not initialize FreeType");
        return;
    }
    // A library made by FT_New_Library has no modules, and without font drivers it could open no
    // face.
    FT_Add_Default_Modules(g_Library);
    FT_Set_Default_Properties(g_Library);
}

void CleanupFreeType()
{
    if (g_Library != nullptr)
    {
        // The bitmap's buffer comes from the library's allocator, so it must go first.
        if (g_HaveConvertedBitmap)
            FT_Bitmap_Done(g_Library, &g_ConvertedBitmap);
        g_HaveConvertedBitmap = false;
        // This also destroys faces still open. Font::CloseFaces skips FT_Done_Face once the
        // library is null.
        FT_Done_Library(g_Library);
        g_Library = nullptr;
        VELTO_FREE(kMemFont, g_Memory);
        g_Memory = nullptr;
    }
    ForgetSystemFontIndex();
    DestroySystemFontLists();
}

FT_LibraryRec_* GetFreeTypeLibrary()
{
    return g_Library;
}

FT_Bitmap* GetConvertedBitmap()
{
    if (g_Library == nullptr)
        return nullptr;
    if (!g_HaveConvertedBitmap)
    {
        // Init only clears the struct.
        FT_Bitmap_Init(&g_ConvertedBitmap);
        g_HaveConvertedBitmap = true;
    }
    return &g_ConvertedBitmap;
}
