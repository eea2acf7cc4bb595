/*
 * Expands "tileMap" entries into plain object fields: chunked layers and a colour channel on the
 * map object, and tile settings and layer records on the data object it names. ExpandTileMaps
 * walks the file's objects and hands each map to ExpandMap, which checks keys, references, sizes
 * and limits, builds the results as local JSON and stores them in the fields last. The helpers
 * share a MapContext; one that returns false has already reported why, so its caller just stops. A
 * failed map does not keep later ones from being expanded.
 */
#include "DataBuilder/TileMapSource.h"

#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/KitSourceValues.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <vector>

using nlohmann::json;

namespace
{
// What the helpers share while one map is expanded. It holds references, so the file and the
// object must outlive it.
struct MapContext
{
    DataSourceFile& file;
    DataSourceObject& object;
    bool ok = true;

    // Reports the problem and marks the map as failed. It does not end the expansion; the caller
    // has to return after it.
    void Fail(const std::string& what)
    {
        ReportSourceObjectError(file, object, "tileMap", what);
        ok = false;
    }
};

// Bounds that keep the JSON the builder holds for a map within reason: a side
// of at most 4096 tiles, 4M cells over all layers, 65536 chunks a layer.
constexpr int64_t kMaxSide = 4096;
// 2^22 is 4194304: one layer of 2048 x 2048 just fits, while 4096 x 4096 is refused although each
// side alone is allowed.
constexpr int64_t kMaxCells = int64_t(1) << 22;
constexpr int64_t kMaxChunks = 65536;
// Separate bits, so that flags combine by or: "x" and "r" together give 0x05000000.
constexpr int kFlipX = 0x01000000;
constexpr int kFlipY = 0x02000000;
constexpr int kRot90 = 0x04000000;

// ExpandMap checks against this list before it reads a key, so a key it is taught to read must be
// added here too.
const char* const kMapKeys[] = {"collection", "data", "size", "chunk", "tileSize", "tileOrigin", "sortMethod",
                                "layers", "colors"};
const char* const kLayerKeys[] = {"rows", "name", "hash", "z", "generateCollider", "useColor", "objectLayer",
                                  "sortingLayerName", "sortingOrder", "skipRenderAtRuntime"};

/// A cell's raw value before the sprite names resolve: -1, or the name's
/// lookup in the collection with the token's flags.
struct Cell
{
    std::string sprite;
    int flags = 0;
};

// Reports the first key that is not in keys and stops there. at is put before the message and is
// empty for the map itself.
bool OnlyKeys(MapContext& context, const json& value, const char* const* keys, size_t count, const std::string& at)
{
    for (const auto& item : value.items())
    {
        bool known = false;
        for (size_t i = 0; i < count; ++i)
            known |= item.key() == keys[i];
        if (!known)
        {
            context.Fail(at + "unknown key \"" + item.key() + "\"");
            return false;
        }
    }
    return true;
}

/// Two whole numbers in [low, high].
bool ReadPair(MapContext& context, const json& map, const char* key, int64_t low, int64_t high, int out[2])
{
    // map is const, and looking up a missing key in a const json object is undefined, so callers
    // make sure that the key exists.
    const json& value = map[key];
    bool good = value.is_array() && value.size() == 2;
    // Testing good in the loop condition keeps value[i] from being read when the list test has
    // failed, and stops at the first bad number.
    for (size_t i = 0; good && i < 2; ++i)
        good = value[i].is_number_integer() && value[i].get<int64_t>() >= low && value[i].get<int64_t>() <= high;
    if (!good)
    {
        context.Fail("\"" + std::string(key) + "\" must be two whole numbers from " + std::to_string(low) + " to " +
                     std::to_string(high));
        return false;
    }
    out[0] = int(value[0].get<int64_t>());
    out[1] = int(value[1].get<int64_t>());
    return true;
}

/// "name", "name:flags" or ".".
bool ReadToken(MapContext& context, const std::string& token, const std::string& at, Cell& cell)
{
    // Without a colon find gives npos, and substr then takes the whole token. "wall:xr" splits
    // into the sprite "wall" and the flags 0x05000000; ":x" is refused for its empty name, which
    // would otherwise read as an empty cell.
    const size_t colon = token.find(':');
    cell.sprite = token.substr(0, colon);
    cell.flags = 0;
    if (cell.sprite.empty())
    {
        context.Fail(at + "\"" + token + "\" names no sprite");
        return false;
    }
    if (colon == std::string::npos)
        return true;
    for (char flag : token.substr(colon + 1))
    {
        const int bit = flag == 'x' ? kFlipX : flag == 'y' ? kFlipY : flag == 'r' ? kRot90 : 0;
        // A bit of 0 means an unknown letter, and a bit already set means a repeated one. Nothing
        // after the colon, as in "wall:", passes with no flags.
        if (bit == 0 || (cell.flags & bit) != 0)
        {
            context.Fail(at + "\"" + token + "\": flags are each of \"x\", \"y\" and \"r\" at most once");
            return false;
        }
        cell.flags |= bit;
    }
    return true;
}

/// The layer's cells, row-major from the bottom row; empty strings are empty cells.
bool ReadRows(MapContext& context, const json& layer, size_t index, int width, int height, std::vector<Cell>& cells)
{
    const std::string at = "layer " + std::to_string(index) + ": ";
    // Cells start out empty, so a layer without "rows", a list shorter than the map's height and a
    // row shorter than its width need no filling afterwards.
    cells.assign(size_t(width) * size_t(height), Cell());
    if (!layer.contains("rows"))
        return true;
    const json& rows = layer["rows"];
    if (!rows.is_array() || rows.size() > size_t(height))
    {
        context.Fail(at + "\"rows\" must be a list of at most " + std::to_string(height) + " strings");
        return false;
    }
    for (size_t y = 0; y < rows.size(); ++y)
    {
        if (!rows[y].is_string())
        {
            context.Fail(at + "row " + std::to_string(y) + " must be a string");
            return false;
        }
        std::istringstream tokens(rows[y].get<std::string>());
        size_t x = 0;
        // Tokens are split at runs of whitespace. ++x also runs after the continue for ".", so an
        // empty tile still takes up its column.
        for (std::string token; tokens >> token; ++x)
        {
            const std::string where = at + "row " + std::to_string(y) + ", tile " + std::to_string(x) + ": ";
            if (x >= size_t(width))
            {
                context.Fail(at + "row " + std::to_string(y) + " has more than " + std::to_string(width) + " tiles");
                return false;
            }
            if (token == ".")
                continue;
            // Row 0 of the list is the bottom row: in a map 10 wide, tile 3 of row 2 lands in cell
            // 23.
            if (!ReadToken(context, token, where, cells[y * size_t(width) + x]))
                return false;
        }
    }
    return true;
}

// An empty cell becomes the bare number -1. A filled one becomes an object with the sprite's name
// and its collection, and "flags" is left out when no flag is set.
json CellValue(const Cell& cell, const json& collection)
{
    if (cell.sprite.empty())
        return -1;
    json value = json::object({{"sprite", cell.sprite}, {"in", collection}});
    if (cell.flags != 0)
        value["flags"] = cell.flags;
    return value;
}

/// The chunked layer record of the map, as the kit's Layer lays it out.
json LayerFields(const std::vector<Cell>& cells, int hash, int width, int height, const int chunk[2],
                 const json& collection)
{
    // Rounded up, so that a partial chunk at the far edge counts: 100 tiles in chunks of 32 give
    // (100 + 31) / 32 = 4 columns. ColorFields computes the same counts, which keeps the chunks of
    // both in step.
    const int columns = (width + chunk[0] - 1) / chunk[0];
    const int rows = (height + chunk[1] - 1) / chunk[1];
    json chunks = json::array();
    for (int cy = 0; cy < rows; ++cy)
    {
        for (int cx = 0; cx < columns; ++cx)
        {
            json tileIds = json::array();
            // The first pass just looks for a filled cell and stops at the first one. A chunk
            // without any keeps an empty tileIds list, which saves writing a -1 for each of its
            // tiles.
            bool any = false;
            for (int ly = 0; ly < chunk[1] && !any; ++ly)
                for (int lx = 0; lx < chunk[0] && !any; ++lx)
                {
                    const int x = cx * chunk[0] + lx, y = cy * chunk[1] + ly;
                    // The bounds are tested before the cell is read, because an edge chunk reaches
                    // past the map: at a width of 100, column 3 covers x from 96 to 127, and cells
                    // has nothing for 100 and up.
                    any = x < width && y < height && !cells[size_t(y) * width + x].sprite.empty();
                }
            if (any)
                for (int ly = 0; ly < chunk[1]; ++ly)
                    for (int lx = 0; lx < chunk[0]; ++lx)
                    {
                        const int x = cx * chunk[0] + lx, y = cy * chunk[1] + ly;
                        // Tiles beyond the map are written as -1 rather than skipped, so a filled
                        // chunk has chunk[0] * chunk[1] entries and a tile keeps its place at ly *
                        // chunk[0] + lx.
                        tileIds.push_back(x < width && y < height ? CellValue(cells[size_t(y) * width + x], collection)
                                                                  : json(-1));
                    }
            // Array elements name every field: the objects a build makes start empty.
            chunks.push_back(json::object({{"tileIds", tileIds}, {"gameObject", nullptr}, {"mesh", nullptr},
                                           {"meshCollider", nullptr}, {"colliderMesh", nullptr},
                                           {"edgeColliders", json::array()}, {"dirty", false}}));
        }
    }
    return json::object({{"spriteChannel", json::object({{"chunks", chunks}})}, {"gameObject", nullptr},
                         {"hash", hash}, {"width", width}, {"height", height}, {"numColumns", columns},
                         {"numRows", rows}, {"chunkWidth", chunk[0]}, {"chunkHeight", chunk[1]}});
}

/// The colour channel: every set corner in each chunk that holds it, the
/// other corners of those chunks white.
bool ColorFields(MapContext& context, const json& map, int width, int height, const int chunk[2], json& out)
{
    const int columns = (width + chunk[0] - 1) / chunk[0];
    const int rows = (height + chunk[1] - 1) / chunk[1];
    // Colours belong to tile corners, one more than the tiles along a side: a chunk of 32 x 32
    // tiles has a stride of 33 and 1089 corners.
    const size_t stride = size_t(chunk[0]) + 1;
    // One list for each chunk, row by row. A list stays empty until a corner falls into its chunk,
    // and is then written as an empty "colors".
    std::vector<std::vector<json>> colours(size_t(columns) * rows);
    if (map.contains("colors"))
    {
        const json& corners = map["colors"];
        if (!corners.is_array())
        {
            context.Fail("\"colors\" must be a list of [x, y, r, g, b, a]");
            return false;
        }
        for (size_t i = 0; i < corners.size(); ++i)
        {
            const json& corner = corners[i];
            bool good = corner.is_array() && corner.size() == 6;
            // x may equal the width and y the height, because corners run one past the last tile.
            // The remaining four numbers are colour bytes.
            for (size_t k = 0; good && k < 6; ++k)
                good = corner[k].is_number_integer() && corner[k].get<int64_t>() >= 0 &&
                       corner[k].get<int64_t>() <= (k == 0 ? width : k == 1 ? height : 255);
            if (!good)
            {
                context.Fail("colour " + std::to_string(i) + ": [x, y, r, g, b, a] with 0 <= x <= " +
                             std::to_string(width) + ", 0 <= y <= " + std::to_string(height) + " and bytes 0-255");
                return false;
            }
            const int x = corner[0].get<int>(), y = corner[1].get<int>();
            // A Color32 is stored as one word, r in its lowest byte.
            const json rgba = json::object(
                {{"rgba", corner[2].get<uint32_t>() | corner[3].get<uint32_t>() << 8 |
                              corner[4].get<uint32_t>() << 16 | corner[5].get<uint32_t>() << 24}});
            for (int cy = 0; cy < rows; ++cy)
                for (int cx = 0; cx < columns; ++cx)
                {
                    const int lx = x - cx * chunk[0], ly = y - cy * chunk[1];
                    // Both ends count as inside, so a corner on a seam goes to each chunk that
                    // touches it. With chunks of 32, x = 32 is lx 32 in column 0 and lx 0 in
                    // column 1; storing it in one alone would leave the neighbour white along the
                    // shared edge.
                    if (lx < 0 || lx > chunk[0] || ly < 0 || ly > chunk[1])
                        continue;
                    std::vector<json>& stored = colours[size_t(cy) * columns + cx];
                    // The first corner set in a chunk fills the chunk's whole list with opaque
                    // white.
                    if (stored.empty())
                        stored.assign(stride * (size_t(chunk[1]) + 1), json::object({{"rgba", 0xFFFFFFFFu}}));
                    // When the entry lists a corner twice, the later colour replaces the earlier
                    // one.
                    stored[size_t(ly) * stride + size_t(lx)] = rgba;
                }
        }
    }
    json chunks = json::array();
    for (const std::vector<json>& stored : colours)
        chunks.push_back(json::object({{"colors", json(stored)}, {"dirty", false}}));
    out = json::object({{"clearColor", json::object({{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}})},
                        {"chunks", chunks}, {"numColumns", columns}, {"numRows", rows},
                        {"chunkWidth", chunk[0]}, {"chunkHeight", chunk[1]}});
    return true;
}

/// The layer record the data holds for a layer of the entry.
bool LayerInfoFields(MapContext& context, const json& layer, size_t index, std::set<int>& hashes, json& info,
                     int& hash)
{
    const std::string at = "layer " + std::to_string(index) + ": ";
    // The default is the layer's index, so a given hash can collide with a default one: if layer 0
    // says "hash": 1, a layer 1 without a hash is refused below.
    hash = int(index);
    if (layer.contains("hash"))
    {
        if (!layer["hash"].is_number_integer() || layer["hash"].get<int64_t>() < INT32_MIN ||
            layer["hash"].get<int64_t>() > INT32_MAX)
        {
            context.Fail(at + "\"hash\" must be a 32-bit whole number");
            return false;
        }
        hash = int(layer["hash"].get<int64_t>());
    }
    // insert reports whether the value was new. The set is shared by the map's layers, which makes
    // the hash unique among them.
    if (!hashes.insert(hash).second)
    {
        context.Fail(at + "the hash " + std::to_string(hash) + " is another layer's");
        return false;
    }
    // Starts from a full set of defaults; the checks below replace the ones that the layer names,
    // once their types hold.
    info = json::object({{"name", "Layer " + std::to_string(index)}, {"sortingLayerName", ""},
                         {"physicMaterial", nullptr}, {"physicsMaterial2D", nullptr}, {"hash", hash},
                         {"useColor", true}, {"generateCollider", true}, {"z", 0.1}, {"objectLayer", 0},
                         {"sortingOrder", 0}, {"skipRenderAtRuntime", false}});
    for (const char* key : {"name", "sortingLayerName"})
        if (layer.contains(key))
        {
            if (!layer[key].is_string())
            {
                context.Fail(at + "\"" + key + "\" must be a string");
                return false;
            }
            info[key] = layer[key];
        }
    for (const char* key : {"useColor", "generateCollider", "skipRenderAtRuntime"})
        if (layer.contains(key))
        {
            if (!layer[key].is_boolean())
            {
                context.Fail(at + "\"" + key + "\" must be true or false");
                return false;
            }
            info[key] = layer[key];
        }
    for (const char* key : {"objectLayer", "sortingOrder"})
        if (layer.contains(key))
        {
            // The key's first letter tells the two apart: 'o' is "objectLayer", limited to 0..31,
            // and the other may be any 32-bit number. A new key in this loop that starts with 'o'
            // would get the narrow range too.
            if (!layer[key].is_number_integer() || layer[key].get<int64_t>() < (key[0] == 'o' ? 0 : INT32_MIN) ||
                layer[key].get<int64_t>() > (key[0] == 'o' ? 31 : INT32_MAX))
            {
                context.Fail(at + "\"" + key + "\" must be a whole number" + (key[0] == 'o' ? " from 0 to 31" : ""));
                return false;
            }
            info[key] = layer[key];
        }
    if (layer.contains("z"))
    {
        float z = 0.0f;
        // Wrapped in a list of one because ReadKitNumbers reads a list of numbers, as it does for
        // "tileSize".
        if (!ReadKitNumbers(json::array({layer["z"]}), 1, &z))
        {
            context.Fail(at + "\"z\" must be a number");
            return false;
        }
        info["z"] = z;
    }
    return true;
}


// The order of the checks matters: required keys are confirmed before they are looked up, and the
// limits before cells and chunks are allocated. A return before the end means that the context has
// been marked as failed.
void ExpandMap(MapContext& context)
{
    const json& map = context.object.tileMap;
    if (!OnlyKeys(context, map, kMapKeys, std::size(kMapKeys), ""))
        return;
    for (const char* key : {"collection", "data", "size", "layers"})
        if (!map.contains(key))
        {
            context.Fail("\"" + std::string(key) + "\" is required");
            return;
        }
    const json collection = map["collection"];
    // The atlas needs a "sprites" list because its length sets the number of tile prefabs written
    // at the end.
    const DataSourceObject* atlas = FindKitSourceObject(context.file, collection);
    if (atlas == nullptr || atlas->spriteAtlas.is_null() || !atlas->spriteAtlas.contains("sprites") ||
        !atlas->spriteAtlas["sprites"].is_array())
    {
        context.Fail("\"collection\" must be {\"id\": N} of a sprite atlas of this file");
        return;
    }
    DataSourceObject* data = FindKitSourceObject(context.file, map["data"]);
    // The data must be another object than the map, because both receive a "layers" field, with
    // different contents.
    if (data == nullptr || data == &context.object || data->className != "MonoBehaviour")
    {
        context.Fail("\"data\" must be {\"id\": N} of another MonoBehaviour of this file (the map's data)");
        return;
    }
    // 32 x 32 tiles is the chunk size of a map that gives none.
    int size[2] = {0, 0}, chunk[2] = {32, 32};
    if (!ReadPair(context, map, "size", 1, kMaxSide, size) ||
        (map.contains("chunk") && !ReadPair(context, map, "chunk", 1, kMaxSide, chunk)))
        return;
    float tileSize[2] = {1, 1}, tileOrigin[2] = {0, 0};
    if ((map.contains("tileSize") && !ReadKitNumbers(map["tileSize"], 2, tileSize)) ||
        (map.contains("tileOrigin") && !ReadKitNumbers(map["tileOrigin"], 2, tileOrigin)))
    {
        context.Fail("\"tileSize\" and \"tileOrigin\" must be two numbers");
        return;
    }
    int sortMethod = 0;
    if (map.contains("sortMethod"))
    {
        if (!map["sortMethod"].is_number_integer() || map["sortMethod"].get<int64_t>() < 0 ||
            map["sortMethod"].get<int64_t>() > 3)
        {
            context.Fail("\"sortMethod\" must be a whole number from 0 to 3");
            return;
        }
        sortMethod = map["sortMethod"].get<int>();
    }
    const json& layers = map["layers"];
    if (!layers.is_array() || layers.empty() || layers.size() > 64)
    {
        context.Fail("\"layers\" must be a list of 1 to 64 layers");
        return;
    }
    // Computed in 64 bits, with partial chunks rounded up. A map of 2048 x 2048 in chunks of 8 has
    // 256 * 256 = 65536 chunks, exactly the limit; chunks of 7 would exceed it.
    const int64_t chunks = ((int64_t(size[0]) + chunk[0] - 1) / chunk[0]) * ((int64_t(size[1]) + chunk[1] - 1) / chunk[1]);
    if (int64_t(size[0]) * size[1] * int64_t(layers.size()) > kMaxCells || chunks > kMaxChunks)
    {
        context.Fail("a map holds at most " + std::to_string(kMaxCells) + " cells over all its layers and " +
                     std::to_string(kMaxChunks) + " chunks a layer");
        return;
    }
    json mapLayers = json::array(), infos = json::array();
    std::set<int> hashes;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const std::string at = "layer " + std::to_string(i) + ": ";
        if (!layers[i].is_object())
        {
            context.Fail(at + "a layer is an object");
            return;
        }
        json info;
        int hash = 0;
        std::vector<Cell> cells;
        // LayerInfoFields settles the hash that LayerFields stores below, so the map's layer and
        // its record in the data carry the same one.
        if (!OnlyKeys(context, layers[i], kLayerKeys, std::size(kLayerKeys), at) ||
            !LayerInfoFields(context, layers[i], i, hashes, info, hash) ||
            !ReadRows(context, layers[i], i, size[0], size[1], cells))
            return;
        mapLayers.push_back(LayerFields(cells, hash, size[0], size[1], chunk, collection));
        infos.push_back(info);
    }
    json colorChannel;
    if (!ColorFields(context, map, size[0], size[1], chunk, colorChannel))
        return;

    json& fields = context.object.fields;
    // A generated field that the source also gives is refused instead of being silently
    // overwritten. The list has to match the assignments that follow.
    for (const char* key : {"data", "spriteCollection", "layers", "colorChannel", "renderRoot", "width", "height",
                            "partitionSizeX", "partitionSizeY", "inEditMode", "builtCollectionStamp"})
        if (fields.contains(key))
        {
            context.Fail("the map's \"" + std::string(key) + "\" comes from \"tileMap\"; leave it out of \"fields\"");
            return;
        }
    fields["data"] = map["data"];
    fields["spriteCollection"] = collection;
    fields["layers"] = mapLayers;
    fields["colorChannel"] = colorChannel;
    fields["renderRoot"] = nullptr;
    fields["width"] = size[0];
    fields["height"] = size[1];
    fields["partitionSizeX"] = chunk[0];
    fields["partitionSizeY"] = chunk[1];
    fields["inEditMode"] = false;
    fields["builtCollectionStamp"] = 0;

    json& dataFields = data->fields;
    // This also catches two maps that name the same data object: the first has already written
    // these fields, so the second is refused.
    for (const char* key : {"tileSize", "tileOrigin", "sortMethod", "layers", "tilePrefabs", "tileInfo"})
        if (dataFields.contains(key))
        {
            context.Fail("the data's \"" + std::string(key) + "\" comes from the map's \"tileMap\"");
            return;
        }
    dataFields["tileSize"] = KitVec3(tileSize[0], tileSize[1], 0.0f);
    dataFields["tileOrigin"] = KitVec3(tileOrigin[0], tileOrigin[1], 0.0f);
    dataFields["sortMethod"] = sortMethod;
    dataFields["layers"] = infos;
    dataFields["tilePrefabs"] = json::array();
    // One empty prefab slot for each sprite of the atlas: 12 sprites give 12 nulls.
    for (size_t i = 0; i < atlas->spriteAtlas["sprites"].size(); ++i)
        dataFields["tilePrefabs"].push_back(nullptr);
    dataFields["tileInfo"] = json::array();
}
} // namespace

// Goes on after a failure, so that one run can report problems in several maps. Each map stops at
// its first error, and the result is true if none failed; a file without tile maps gives true.
bool ExpandTileMaps(DataSourceFile& file)
{
    bool ok = true;
    for (DataSourceObject& object : file.objects)
    {
        if (object.tileMap.is_null())
            continue;
        if (object.className != "MonoBehaviour")
        {
            ReportSourceObjectError(file, object, "tileMap", "\"tileMap\" is for a MonoBehaviour of the tile map class");
            ok = false;
            continue;
        }
        MapContext context{file, object};
        ExpandMap(context);
        // Once false, ok stays false, whatever later maps do.
        ok = ok && context.ok;
    }
    return ok;
}
