#pragma once
// The sprite toolkit's tile maps, written by the builder from grids of
// sprite names:
//
//   "tileMap": { "collection": {"id": 31}, "data": {"id": 50},
//                "size": [100, 70], "chunk": [32, 32],
//                "tileSize": [0.32, 0.32], "tileOrigin": [0, 0], "sortMethod": 0,
//                "layers": [ {"name": "Ground", "hash": 1, "z": 0.1,
//                             "generateCollider": true,
//                             "rows": ["block block:x . dot:yr", ...]}, ... ],
//                "colors": [[x, y, r, g, b, a], ...] }
//
// on a MonoBehaviour of the kit's tile map class. "data" is a MonoBehaviour
// of the kit's tile map data class in the same file, whose fields the entry
// writes too. rows[y] is row y counted from the bottom, one token a tile from
// x = 0: "." is an empty cell, else a sprite of the collection's atlas by
// name, with after a colon the flags it is drawn with ("x" and "y" mirror,
// "r" a quarter turn). Missing rows and tokens are empty cells. "colors"
// set tile corners (0 <= x <= width, 0 <= y <= height) to bytes r, g, b, a.
// Every key but "collection", "data", "size" and "layers" is optional;
// a layer takes only "rows" and the layer record's own fields, and its
// "hash" (unique in the map) defaults to its index.
//
// The map's layers are written in chunks, row-major, a chunk's tile values
// row-major inside it; a chunk without tiles keeps an empty array. Corner
// colours go into every chunk that holds the corner, the other corners of
// such a chunk white; chunks without a set corner stay empty. The data gets
// the tile geometry, the layer records, one empty prefab slot per sprite of
// the atlas and no tile infos.

#include "DataBuilder/DataSource.h"

/// Writes the fields of every tile map of the file and of its data object;
/// every fault is reported, false when there was any. Runs before the sprite
/// atlases' expansion, which resolves the sprite names it leaves.
bool ExpandTileMaps(DataSourceFile& file);
