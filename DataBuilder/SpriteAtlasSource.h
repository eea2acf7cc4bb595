#pragma once
// The sprite toolkit's atlases, written by the builder from a short
// description so that no generator has to know the definitions' layout:
//
//   "spriteAtlas": { "texture": {"id": 2}, "material": {"id": 3},
//                    "size": {"orthoSize": 3.2, "targetHeight": 640},
//                    "physics": "3d",                  or "2d"
//                    "premultipliedAlpha": false, "instantiateMaterials": false,
//                    "pngBytes": {"id": 5}, "filterMode": 0, "generateMipMaps": false,
//                    "sprites": [ {"name": "walk_1", "rect": [x, y, w, h],
//                                  "untrimmed": [ox, oy, uw, uh], "anchor": [ax, ay],
//                                  "rotated": false, "collider": "box",
//                                  "markers": [{"name": "hand", "position": [x, y], "angle": 0}]},
//                                 {"vacant": true} ] }
//
// on a MonoBehaviour of the kit's collection class. Rectangles are in texels
// of the texture's PNG, y down; the anchor is the sprite's origin inside its
// untrimmed rectangle (default its centre). A collider is "none", "box", or
// {"polygon": [[x, y], ...], "halfDepth": d} / {"edges": [[[x, y], ...], ...]}.
//
// Any int field may then name a sprite: {"sprite": "walk_1", "in": {"id": 40}}
// becomes that sprite's index in the atlas of object 40 of the same file;
// with "flags": F as a third key, the index with the bits of F set.
//
// A TextAsset may take its bytes from a file beside the source:
//   "bytes": "atlas.png"

#include "DataBuilder/DataSource.h"

/// Writes the fields of every atlas of the file, then the sprite ids named
/// by name and the TextAsset bytes; every fault is reported, false when
/// there was any.
bool ExpandSpriteAtlases(DataSourceFile& file);
