#pragma once
// One source file of the data builder: the objects of one serialized file of
// the Data folder, read from JSON kept in the repo. The format is described
// at the top of DataSource.cpp.

#include "DataBuilder/DataSourceLines.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct DataSourceObject
{
    /// The object's path ID in its file; above 0, unique in the file.
    int localID = 0;
    std::string className;
    /// Field name -> value, by the fields' serialized names; an object.
    nlohmann::json fields = nlohmann::json::object();
    /// A texture's pixels from PNG files (TextureImageSource.h); null when absent.
    nlohmann::json image;
    /// A shader's Tintora file beside the source (ShaderTintoraSource.h); empty when absent.
    std::string tintora;
    /// A mesh's geometry (MeshSource.h); null when absent.
    nlohmann::json mesh;
    /// A sprite's rectangle and mesh over a texture (SpriteMeshSource.h); null when absent.
    nlohmann::json sprite;
    /// A SubstanceArchive's package (ProceduralPackageSource.h); null when absent.
    nlohmann::json package;
    /// A procedural material's graph or a procedural texture's output; null when absent.
    nlohmann::json procedural;
    /// A mesh combined from the static renderers under a root (StaticBatchSource.h); null when absent.
    nlohmann::json staticBatch;
    /// An audio clip's sound file beside the source (AudioClipSource.h); null when absent.
    nlohmann::json audio;
    /// A font's bytes from a Debian font file (FontSource.h); null when absent.
    nlohmann::json font;
    /// A sprite atlas of the sprite toolkit (SpriteAtlasSource.h); null when absent.
    nlohmann::json spriteAtlas;
    /// A bitmap font of the sprite toolkit (BitmapFontSource.h); null when absent.
    nlohmann::json bitmapFont;
    /// A static sprite batch of the sprite toolkit (SpriteBatchSource.h); null when absent.
    nlohmann::json spriteBatch;
    /// A tile map of the sprite toolkit (TileMapSource.h); null when absent.
    nlohmann::json tileMap;
    /// A skeleton data asset of the skeletal kit (SkeletonDataSource.h); null when absent.
    nlohmann::json skeletonData;
    /// A TextAsset's bytes from a file beside the source; empty when absent.
    std::string bytes;
    /// An animation clip's curves, events and muscle clip (AnimationClipSource.h); null when absent.
    nlohmann::json clip;
    /// An avatar built over a character of the build (AnimatorAssetSource.h); null when absent.
    nlohmann::json avatar;
    /// An animator controller's layers, states and clips (AnimatorAssetSource.h); null when absent.
    nlohmann::json controller;
    /// A terrain asset's heightmap from a file of samples (TerrainDataSource.h); null when absent.
    nlohmann::json terrain;
    /// A NavMesh's tile set baked from the scenes' geometry (NavMeshBakeSource.h); null when absent.
    nlohmann::json navmesh;
    /// A game object whose renderer a "staticBatch" mesh may take in.
    bool isStatic = false;
    /// Its position in the source's "objects", for the lines of reports.
    size_t index = 0;
};

struct DataSourceFile
{
    /// Where the source was read from, for reports.
    std::string sourcePath;
    /// The name of the serialized file it makes ("mainData").
    std::string fileName;
    std::vector<DataSourceObject> objects;
    /// The line of every value of the source.
    DataSourceLines lines;
};

/// Reads and checks the shape of one source (not the classes or fields, which
/// need the engine's classes). Every fault is reported with the source path
/// and the object's id; false when there was any.
bool ReadDataSourceFile(const std::string& path, DataSourceFile& out);

/// The shape check alone, over text already read; path is only for reports.
bool ParseDataSourceText(const std::string& path, const std::string& text, DataSourceFile& out);
