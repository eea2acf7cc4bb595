#pragma once
// The skeletal kit's data assets, written by the builder from a short
// description and checked against the skeleton document and its sprites:
//
//   "skeletonData": { "document": "rider.skeleton", "collection": {"id": 52},
//                     "scale": 1, "defaultMix": 0.2,
//                     "mixes": [["run", "jump", 0.3], ["jump", "run", 0.25]] }
//
// on a MonoBehaviour of the kit's data asset class. The document is a file
// beside the source; the entry adds a TextAsset holding its bytes and writes
// "jsonAsset", "spriteCollection", "scale", "defaultMix" and the mix table
// as the parallel arrays "mixFromNames", "mixToNames" and "mixDurations".
// The collection is an object of this file with a premultiplied
// "spriteAtlas" entry. The source is refused when a bone comes before its
// parent, a slot, IK entry or skin names a bone or slot the document lacks,
// an image path names no plain sprite of the collection, or a mix names an
// animation the document lacks, when the document's header "skeleton"
// lacks its "hash" or "version" string, and when the MonoBehaviour has no
// "m_Script" or (checked when its script is bound) another script than the
// kit's data asset class.

#include "DataBuilder/DataSource.h"

/// The kit's class of skeleton data assets, the only script an entry is for.
inline constexpr const char* kSkeletonDataAssetClass = "SkeletonDataAsset";

/// Writes the fields of every skeleton data asset of the file; runs after
/// the sprite atlases are expanded. Every fault is reported, false when
/// there was any.
bool ExpandSkeletonData(DataSourceFile& file);
