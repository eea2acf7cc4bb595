/*
 * Gives an empty list for every band, so catalogues stay empty.
 */
#include "Runtime/text/systemfonts/SystemFontCatalogue.h"

const SystemFontCatalogueRow* GetSystemFontCatalogueRows(SystemFontBand, int& count)
{
    count = 0;
    return nullptr;
}
