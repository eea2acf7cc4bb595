#pragma once
// The sprite toolkit's bitmap fonts, written by the builder from a glyph
// table beside the source:
//
//   "bitmapFont": { "png": "font.png", "glyphs": "latin.glyphs",
//                   "material": {"id": 3}, "unitsPerTexel": 0.01,
//                   "size": {"orthoSize": 3.2, "targetHeight": 640},
//                   "kerning": true, "premultipliedAlpha": false,
//                   "dictionary": false }
//
// on a MonoBehaviour of the kit's font class. The glyph table is
//
//   { "lineHeight": 16, "base": 12, "width": 128, "height": 64,
//     "glyphs": [ {"code": 65, "x": 0, "y": 0, "w": 7, "h": 10,
//                  "xoffset": 0, "yoffset": 2, "advance": 8}, ... ],
//     "kerning": [ {"first": 65, "second": 86, "amount": -1}, ... ] }
//
// in texels of the PNG, y down from the line's top; "base" is the base
// line's distance from the top. Every length is scaled by unitsPerTexel.
// The glyphs of code 0 (drawn for codes the font lacks) and of the space
// are required. All codes below 256 make the array form, indexed by code;
// others (or "dictionary": true) the dictionary form.

#include "DataBuilder/DataSource.h"

/// Writes the fields of every bitmap font of the file; every fault is
/// reported, false when there was any.
bool ExpandBitmapFonts(DataSourceFile& file);
