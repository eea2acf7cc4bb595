/*
 * Holds the band the shell picked and copies that band's rows into a nested map. The band counts
 * only at the moment of the fill, so changing it later leaves a filled catalogue as it was.
 */
#include "Runtime/text/systemfonts/SystemFontCatalogue.h"

namespace
{
SystemFontBand g_Band = kSystemFontBand80;
} // namespace

SystemFontBand SystemFontBandForVersionFlags(bool atLeast42, bool atLeast50, bool atLeast60, bool atLeast70,
                                             bool atLeast80)
{
    // The highest flag set wins: with 4.2, 5.0 and 6.0 all true the result is the 6.0 band.
    if (atLeast80)
        return kSystemFontBand80;
    if (atLeast70)
        return kSystemFontBand70;
    if (atLeast60)
        return kSystemFontBand60;
    if (atLeast50)
        return kSystemFontBand50;
    if (atLeast42)
        return kSystemFontBand42;
    return kSystemFontBandNone;
}

void SetSystemFontBand(SystemFontBand band)
{
    g_Band = band;
}

SystemFontBand GetSystemFontBand()
{
    return g_Band;
}

void FillSystemFontCatalogue(SystemFontCatalogue& catalogue)
{
    if (!catalogue.empty())
        return;
    int count = 0;
    const SystemFontCatalogueRow* rows = GetSystemFontCatalogueRows(g_Band, count);
    // A repeated file and face pair would overwrite the earlier row.
    for (int i = 0; i < count; ++i)
        catalogue[rows[i].fileKey][rows[i].faceIndex] = rows[i].face;
}
