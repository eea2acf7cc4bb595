#pragma once
// The sprite toolkit's static sprite batches, written by the builder from a
// list of records:
//
//   "spriteBatch": { "collection": {"id": 5},
//                    "records": [ {"type": "sprite", "sprite": "quad",
//                                  "parent": -1, "position": [0, 1, 0],
//                                  "rotation": 30, "scale": [1, 1, 1],
//                                  "color": [1, 1, 1, 1], "baseScale": [1, 1, 1],
//                                  "borders": [0.1, 0.1, 0.1, 0.1],
//                                  "clip": [0, 0, 1, 1], "dimensions": [32, 16],
//                                  "anchor": 4, "flags": 0,
//                                  "text": "AB", "textData": 0}, ... ],
//                    "textData": [ { fields of a Pix2dTextMeshData }, ... ] }
//
// on a MonoBehaviour of the kit's batcher class. "type" is one of "empty",
// "sprite", "tiled", "sliced", "clipped" and "text"; "rotation" is degrees
// about z, or [x, y, z] degrees as Quaternion.Euler takes them; "borders"
// (sliced) and "clip" (clipped) are [left, bottom, right, top]. A parent's
// index is below its child's. A sprite record may name its own "collection".
// Every key but "type" is optional. The records
// become "batchedSprites" with relativeMatrix = the parent's relativeMatrix
// x TRS(position, rotation, scale) in float32, and version 3; sprite names
// are looked up in the collection as {"sprite": name, "in": collection}.

#include "DataBuilder/DataSource.h"

/// Writes the fields of every sprite batch of the file; every fault is
/// reported, false when there was any. Runs before the sprite atlases'
/// expansion, which resolves the sprite names it leaves.
bool ExpandSpriteBatches(DataSourceFile& file);
