/*
 * Expands each object's "spriteAtlas" entry into the fields of a sprite collection, then replaces
 * sprites given by name with their index in the atlas. ExpandSpriteAtlases makes two passes:
 * ExpandAtlas checks an entry, has MakeDefinition build each sprite and records its name and
 * index; ResolveSpriteNames then walks the fields of every object with that table, and TextAsset
 * files are loaded. The first pass has to end before the second starts, so that an object may name
 * a sprite of an atlas listed after it. A fault is reported where it is found, and the work goes
 * on with the next object.
 */
#include "DataBuilder/SpriteAtlasSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/KitSourceValues.h"

#include "Runtime/core/utilities/PathNameUtility.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

using nlohmann::json;

namespace
{
// The state of one atlas while it is expanded. It holds references, so the file and object must
// outlive it, and ok speaks for this atlas alone, which lets the caller drop the names of a failed
// one.
struct AtlasContext
{
    DataSourceFile& file;
    DataSourceObject& object;
    bool ok = true;

    void Fail(const std::string& what)
    {
        ReportSourceObjectError(file, object, "spriteAtlas", what);
        ok = false;
    }
};

bool ContainsReference(const json& value, const json& reference)
{
    // Compares whole values, so {"id": 7} is found at any depth but is not matched by a bare 7 or
    // by an object with further keys.
    if (value == reference)
        return true;
    if (value.is_object() || value.is_array())
        for (const json& item : value)
            if (ContainsReference(item, reference))
                return true;
    return false;
}

// Accepts 2 to 4096 points and appends them, so callers pass an empty vector; on failure it may
// hold the points before the bad one.
bool ReadPoints(const json& value, std::vector<std::pair<float, float>>& points)
{
    if (!value.is_array() || value.size() < 2 || value.size() > 4096)
        return false;
    for (const json& p : value)
    {
        float xy[2];
        if (!ReadKitNumbers(p, 2, xy))
            return false;
        points.emplace_back(xy[0], xy[1]);
    }
    return true;
}

/// Every field of a definition: an array element has no default to fall
/// back on.
json EmptyDefinition()
{
    // Stands as it is for a vacant slot, and is the base MakeDefinition writes over, so a new
    // field of the definition needs its default here.
    return {{"name", ""},
            {"meshBounds", {KitVec3(0, 0, 0), KitVec3(0, 0, 0)}},
            {"untrimmedBounds", {KitVec3(0, 0, 0), KitVec3(0, 0, 0)}},
            {"positions", json::array()},
            {"normals", json::array()},
            {"tangents", json::array()},
            {"uvs", json::array()},
            {"indices", json::array()},
            {"material", nullptr},
            {"sourceTexture", nullptr},
            {"shapes", json::array()},
            {"colliderPoints", json::array()},
            {"colliderTriangles", json::array()},
            {"colliderTrianglesMirrored", json::array()},
            {"polygonPaths", json::array()},
            {"edgePaths", json::array()},
            {"markers", json::array()},
            {"worldTexelSize", KitVec2(0, 0)},
            {"materialIndex", 0},
            {"extractRegion", false},
            {"regionInfo", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}}},
            {"rotationMode", 0},
            {"customGeometry", false},
            {"physicsKind", 0},
            {"colliderKind", 0},
            {"meshColliderConvex", false},
            {"meshColliderSmoothSpheres", false}};
}

/// One definition from its sprite entry; the sprite-space recipe of the
/// runtime generator, in float32 as the player computes it.
json MakeDefinition(AtlasContext& context, const json& sprite, size_t index, int W, int H, float s, int physicsKind,
                    const json& material)
{
    // Builds into a local value and returns null json after any reported fault, which is how
    // ExpandAtlas knows to stop.
    const std::string where = "sprite " + std::to_string(index);
    const json::const_iterator name = sprite.find("name");
    if (name == sprite.end() || !name->is_string() || name->get<std::string>().empty())
    {
        context.Fail(where + ": needs a name that is not empty (a vacant slot is {\"vacant\": true})");
        return json();
    }
    // Refusing unknown keys keeps a misspelt optional one, such as "ancor", from silently giving
    // the default.
    for (json::const_iterator key = sprite.begin(); key != sprite.end(); ++key)
        if (key.key() != "name" && key.key() != "rect" && key.key() != "untrimmed" && key.key() != "anchor" &&
            key.key() != "rotated" && key.key() != "collider" && key.key() != "markers")
        {
            context.Fail(where + ": unknown key \"" + key.key() + "\"");
            return json();
        }
    float r[4];
    if (!sprite.contains("rect") || !ReadKitNumbers(sprite["rect"], 4, r) || r[2] <= 0 || r[3] <= 0)
    {
        context.Fail(where + ": \"rect\" must be [x, y, w, h] with a positive size");
        return json();
    }
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    // Edges may touch the border: in a texture 64 wide, x 48 with w 16 passes and w 17 does not.
    if (x < 0 || y < 0 || x + w > float(W) || y + h > float(H))
    {
        context.Fail(where + ": \"rect\" lies outside the texture");
        return json();
    }
    bool rotated = false;
    if (sprite.contains("rotated"))
    {
        if (!sprite["rotated"].is_boolean())
        {
            context.Fail(where + ": \"rotated\" must be true or false");
            return json();
        }
        rotated = sprite["rotated"].get<bool>();
    }
    // The rect is measured as stored in the texture; the untrimmed rectangle, anchor and quad are
    // measured as displayed. A rotated rect of 20 by 50 is shown 50 wide and 20 high.
    const float dw = rotated ? h : w, dh = rotated ? w : h;
    float u[4] = {0, 0, dw, dh};
    if (sprite.contains("untrimmed") && !ReadKitNumbers(sprite["untrimmed"], 4, u))
    {
        context.Fail(where + ": \"untrimmed\" must be [ox, oy, uw, uh]");
        return json();
    }
    if (u[0] < 0 || u[1] < 0 || u[0] + dw > u[2] || u[1] + dh > u[3])
    {
        context.Fail(where + ": \"rect\" lies outside its untrimmed rectangle");
        return json();
    }
    // Truncation keeps the default anchor on a whole texel: an untrimmed width of 65 gives 32, not
    // 32.5.
    float anchor[2] = {std::trunc(u[2] / 2.0f), std::trunc(u[3] / 2.0f)};
    if (sprite.contains("anchor") && !ReadKitNumbers(sprite["anchor"], 2, anchor))
    {
        context.Fail(where + ": \"anchor\" must be [ax, ay]");
        return json();
    }
    const float ax = anchor[0], ay = anchor[1];
    // Texel points of the untrimmed rectangle (y down) into sprite space.
    auto place = [&](float px, float py) { return std::pair<float, float>((px - ax) * s, (ay - py) * s); };

    // The lower left corner of the quad. With a displayed size of 40 by 20, untrimmed [10, 4, 64,
    // 32], anchor (32, 16) and s 0.5, ox is (10 - 32) * 0.5 = -11 and oy is (16 - 4 - 20) * 0.5 =
    // -4; the opposite corner is then (9, 6).
    const float ox = (u[0] - ax) * s, oy = (ay - u[1] - dh) * s;
    // Corner order is lower left, lower right, upper left, upper right. The uvs and the indices
    // below count on it: 0, 3, 1 and 2, 3, 0 are the two triangles, wound the same way.
    const float px[4] = {ox, ox + dw * s, ox, ox + dw * s};
    const float py[4] = {oy, oy, oy + dh * s, oy + dh * s};
    const float fW = float(W), fH = float(H);
    const float uLeft = (x + 0.001f) / fW, uRight = (x + w - 0.001f) / fW;
    // V runs upward while the rect's y runs down from the top, hence the subtraction from 1: y 0
    // with h 32 in a texture 128 high gives about 0.75 at the bottom and about 1 at the top.
    const float vBottom = 1.0f - (y + h + 0.001f) / fH, vTop = 1.0f - (y - 0.001f) / fH;
    json positions = json::array(), uvs = json::array();
    for (int i = 0; i < 4; ++i)
        positions.push_back(KitVec3(px[i], py[i], 0));
    // For a rotated sprite the displayed x axis runs down the texture: its lower left corner
    // samples the upper left of the rect, its lower right corner the lower left.
    if (rotated)
        uvs = {KitVec2(uLeft, vTop), KitVec2(uLeft, vBottom), KitVec2(uRight, vTop), KitVec2(uRight, vBottom)};
    else
        uvs = {KitVec2(uLeft, vBottom), KitVec2(uRight, vBottom), KitVec2(uLeft, vTop), KitVec2(uRight, vTop)};

    // P and Q are the lower left and upper right corners of the untrimmed rectangle. For the
    // numbers above they are (-16, -8) and (16, 8), so its bounds are centred on the origin, while
    // the trimmed quad's centre is (-1, 1).
    const float Px = -ax * s, Py = (ay - u[3]) * s, Qx = (u[2] - ax) * s, Qy = ay * s;
    const float mcx = (px[0] + px[3]) * 0.5f, mcy = (py[0] + py[3]) * 0.5f;
    json d = EmptyDefinition();
    d.update(json{{"name", name->get<std::string>()},
              {"meshBounds", {KitVec3(mcx, mcy, 0), KitVec3(px[3] - px[0], py[3] - py[0], 0)}},
              {"untrimmedBounds", {KitVec3((Px + Qx) * 0.5f, (Py + Qy) * 0.5f, 0), KitVec3(Qx - Px, Qy - Py, 0)}},
              {"positions", positions},
              {"normals", json::array()},
              {"tangents", json::array()},
              {"uvs", uvs},
              {"indices", {0, 3, 1, 2, 3, 0}},
              {"material", material},
              {"worldTexelSize", KitVec2(s, s)},
              {"materialIndex", 0},
              {"rotationMode", rotated ? 1 : 0},
              {"customGeometry", false},
              {"physicsKind", physicsKind},
              {"colliderKind", 1}});

    if (sprite.contains("collider"))
    {
        const json& collider = sprite["collider"];
        if (collider == "none")
            d["colliderKind"] = 1;
        else if (collider == "box")
        {
            // A box is stored as two points, its centre and its half extents: for a quad from
            // (-11, -4) to (9, 6) these are (-1, 1, 0) and (10, 5, 0.5).
            d["colliderKind"] = 2;
            d["colliderPoints"] = {KitVec3(mcx, mcy, 0), KitVec3((px[3] - px[0]) * 0.5f, (py[3] - py[0]) * 0.5f, 0.5f)};
        }
        else if (collider.is_object() && collider.contains("polygon"))
        {
            // Points are texels of the untrimmed rectangle with y down, like the anchor.
            // ReadPoints accepts 2, too few for an area, hence the extra test.
            std::vector<std::pair<float, float>> points;
            float halfDepth = 0.5f;
            if (!ReadPoints(collider["polygon"], points) || points.size() < 3 ||
                (collider.contains("halfDepth") && !ReadKitNumbers(json::array({collider["halfDepth"]}), 1, &halfDepth)))
            {
                context.Fail(where + ": a polygon collider needs 3 or more [x, y] points and a number \"halfDepth\"");
                return json();
            }
            d["colliderKind"] = 3;
            const size_t n = points.size();
            // The same outline is written twice, as a flat path and as an extruded mesh, whatever
            // the physics kind.
            json path = json::array(), outline = json::array(), triangles = json::array(), mirrored = json::array();
            for (const auto& p : points)
            {
                const auto q = place(p.first, p.second);
                path.push_back(KitVec2(q.first, q.second));
            }
            // The outline extruded: vertex 2i at -halfDepth, 2i + 1 at +halfDepth; side walls only.
            for (const auto& p : points)
            {
                const auto q = place(p.first, p.second);
                outline.push_back(KitVec3(q.first, q.second, -halfDepth));
                outline.push_back(KitVec3(q.first, q.second, halfDepth));
            }
            for (size_t i = 0; i < n; ++i)
            {
                // a and b are the two depth vertices of this point, c and e those of the next one.
                // The modulo closes the ring: with 3 points, i 2 gives 4, 5, 0 and 1.
                const int a = int(2 * i), b = int(2 * i + 1), c = int(2 * ((i + 1) % n)), e = int(2 * ((i + 1) % n) + 1);
                for (int v : {a, c, b, b, c, e})
                    triangles.push_back(v);
                // The same two triangles with reversed winding, so the walls face the other way.
                for (int v : {a, b, c, b, e, c})
                    mirrored.push_back(v);
            }
            d["polygonPaths"] = json::array({{{"points", path}}});
            d["colliderPoints"] = outline;
            d["colliderTriangles"] = triangles;
            d["colliderTrianglesMirrored"] = mirrored;
        }
        else if (collider.is_object() && collider.contains("edges"))
        {
            if (!collider["edges"].is_array() || collider["edges"].empty() || collider["edges"].size() > 256)
            {
                context.Fail(where + ": an edge collider needs a list of polylines");
                return json();
            }
            json paths = json::array();
            for (const json& edge : collider["edges"])
            {
                std::vector<std::pair<float, float>> points;
                if (!ReadPoints(edge, points))
                {
                    context.Fail(where + ": each edge polyline needs 2 or more [x, y] points");
                    return json();
                }
                json path = json::array();
                for (const auto& p : points)
                {
                    const auto q = place(p.first, p.second);
                    path.push_back(KitVec2(q.first, q.second));
                }
                paths.push_back({{"points", path}});
            }
            // Edges share kind 3 with polygons but fill edgePaths alone; colliderPoints and the
            // triangles stay empty.
            d["colliderKind"] = 3;
            d["edgePaths"] = paths;
        }
        else
        {
            context.Fail(where + ": \"collider\" must be \"none\", \"box\", {\"polygon\": ...} or {\"edges\": ...}");
            return json();
        }
    }

    if (sprite.contains("markers"))
    {
        if (!sprite["markers"].is_array() || sprite["markers"].size() > 256)
        {
            context.Fail(where + ": \"markers\" must be a list");
            return json();
        }
        json markers = json::array();
        for (const json& marker : sprite["markers"])
        {
            float p[2], angle = 0;
            if (!marker.is_object() || !marker.contains("name") || !marker["name"].is_string() ||
                !marker.contains("position") || !ReadKitNumbers(marker["position"], 2, p) ||
                (marker.contains("angle") && !ReadKitNumbers(json::array({marker["angle"]}), 1, &angle)))
            {
                context.Fail(where + ": a marker is {\"name\": ..., \"position\": [x, y], \"angle\": a}");
                return json();
            }
            const auto q = place(p[0], p[1]);
            markers.push_back({{"name", marker["name"]}, {"position", KitVec3(q.first, q.second, 0)}, {"angle", angle}});
        }
        d["markers"] = markers;
    }
    return d;
}

/// A deterministic stamp of the entry: FNV-1a over its text, modulo 2^31 - 1.
int BuildStamp(const json& entry)
{
    // nlohmann's json keeps object keys sorted, so the text, and with it the stamp, does not
    // depend on the key order or spacing of the source.
    uint64_t hash = 1469598103934665603ull;
    // Unsigned, since a signed char holding 0x80 or more would be sign-extended and flip the high
    // bits of the hash.
    for (unsigned char c : entry.dump())
        hash = (hash ^ c) * 1099511628211ull;
    // The remainder is at most 2147483646, so it fits an int and is never negative.
    return int(hash % 2147483647ull);
}

void ExpandAtlas(AtlasContext& context, std::map<int, std::map<std::string, int>>& names)
{
    const json& atlas = context.object.spriteAtlas;
    DataSourceFile& file = context.file;
    for (json::const_iterator key = atlas.begin(); key != atlas.end(); ++key)
    {
        static const std::set<std::string> known = {"texture", "material", "size", "physics", "premultipliedAlpha",
                                                    "instantiateMaterials", "pngBytes", "filterMode",
                                                    "generateMipMaps", "sprites"};
        if (known.count(key.key()) == 0)
        {
            context.Fail("unknown key \"" + key.key() + "\"");
            return;
        }
    }
    if (context.object.className != "MonoBehaviour")
    {
        context.Fail("\"spriteAtlas\" is only for a MonoBehaviour of the sprite collection class");
        return;
    }
    const DataSourceObject* texture = atlas.contains("texture") ? FindKitSourceObject(file, atlas["texture"]) : nullptr;
    if (texture == nullptr || texture->className != "Texture2D" || !texture->image.is_object() ||
        !texture->image.contains("png") || !texture->image["png"].is_string())
    {
        context.Fail("\"texture\" must be {\"id\": N} of a Texture2D of this file made from a PNG");
        return;
    }
    std::string png, error;
    if (!ReadSourceFolderFile(GetDirectoryPart(file.sourcePath), texture->image["png"].get<std::string>(), png, error))
    {
        context.Fail("the texture's PNG cannot be read: " + error);
        return;
    }
    int W = 0, H = 0;
    if (!ReadKitPngSize(png, W, H))
    {
        context.Fail("the texture's PNG has no readable size");
        return;
    }
    const DataSourceObject* material = atlas.contains("material") ? FindKitSourceObject(file, atlas["material"]) : nullptr;
    if (material == nullptr || material->className != "Material")
    {
        context.Fail("\"material\" must be {\"id\": N} of a Material of this file");
        return;
    }
    // Looks for the texture reference anywhere in the material's fields, so the two must be
    // written alike in the source.
    if (!ContainsReference(material->fields, atlas["texture"]))
    {
        context.Fail("the material's main texture is not the atlas texture");
        return;
    }
    float orthoAndHeight[2] = {0, 0};
    const json size = atlas.value("size", json());
    if (!size.is_object() || !ReadKitNumbers(json::array({size.value("orthoSize", json()), size.value("targetHeight", json())}),
                                          2, orthoAndHeight))
    {
        context.Fail("\"size\" must be {\"orthoSize\": o, \"targetHeight\": h}");
        return;
    }
    // These two set the scale of every sprite: orthoSize 10 with targetHeight 640 makes 2 * 10 /
    // 640 = 0.03125 units per texel.
    const float orthoSize = orthoAndHeight[0], targetHeight = orthoAndHeight[1];
    if (!(orthoSize > 0) || !(targetHeight > 0))
    {
        context.Fail("\"size\" must be positive");
        return;
    }
    int physicsKind = 0;
    if (atlas.contains("physics"))
    {
        if (atlas["physics"] == "3d")
            physicsKind = 0;
        else if (atlas["physics"] == "2d")
            physicsKind = 1;
        else
        {
            context.Fail("\"physics\" must be \"3d\" or \"2d\"");
            return;
        }
    }
    const json::const_iterator sprites = atlas.find("sprites");
    if (sprites == atlas.end() || !sprites->is_array() || sprites->size() > 65536)
    {
        context.Fail("\"sprites\" must be a list of sprites");
        return;
    }
    // World units per texel, in float32 as the player computes it.
    const float s = 2.0f * orthoSize / targetHeight;
    json definitions = json::array();
    // Creates the entry even if all slots are vacant, so a later lookup finds the atlas and
    // reports only the sprite as missing.
    std::map<std::string, int>& index = names[context.object.localID];
    for (size_t i = 0; i < sprites->size(); ++i)
    {
        const json& sprite = (*sprites)[i];
        // A vacant slot has this key alone. It takes a place in the list without a name, so
        // sprites after it keep their index: with slot 1 vacant, the third entry is still 2.
        if (sprite.is_object() && sprite.size() == 1 && sprite.value("vacant", false) == true)
        {
            definitions.push_back(EmptyDefinition());
            continue;
        }
        if (!sprite.is_object())
        {
            context.Fail("sprite " + std::to_string(i) + " must be a JSON object");
            return;
        }
        json d = MakeDefinition(context, sprite, i, W, H, s, physicsKind, atlas["material"]);
        if (d.is_null())
            return;
        // emplace leaves an existing name alone and says so, which catches the duplicate that
        // would make a lookup by name ambiguous.
        if (!index.emplace(d["name"].get<std::string>(), int(i)).second)
        {
            context.Fail("sprite " + std::to_string(i) + ": the name \"" + d["name"].get<std::string>() +
                         "\" is used by an earlier sprite");
            return;
        }
        definitions.push_back(std::move(d));
    }

    json& fields = context.object.fields;
    fields["spriteDefinitions"] = definitions;
    fields["materials"] = json::array({atlas["material"]});
    fields["textures"] = json::array({atlas["texture"]});
    if (!fields.contains("displayName"))
        fields["displayName"] = fields.value("m_Name", std::string("atlas"));
    fields["version"] = 3;
    fields["orthoSizeReciprocal"] = 1.0f / orthoSize;
    fields["targetHalfHeight"] = targetHeight / 2.0f;
    for (const char* option : {"premultipliedAlpha", "instantiateMaterials", "generateMipMaps"})
        if (atlas.contains(option))
        {
            if (!atlas[option].is_boolean())
            {
                context.Fail(std::string("\"") + option + "\" must be true or false");
                return;
            }
            fields[option] = atlas[option];
        }
    if (atlas.contains("filterMode"))
    {
        // Read as 64 bits, because a value like 4294967297 cut to 32 bits would become 1 and pass.
        if (!atlas["filterMode"].is_number_integer() || atlas["filterMode"].get<int64_t>() < 0 ||
            atlas["filterMode"].get<int64_t>() > 2)
        {
            context.Fail("\"filterMode\" must be 0, 1 or 2");
            return;
        }
        fields["filterMode"] = atlas["filterMode"];
    }
    if (atlas.contains("pngBytes"))
    {
        const DataSourceObject* bytes = FindKitSourceObject(file, atlas["pngBytes"]);
        if (bytes == nullptr || bytes->className != "TextAsset")
        {
            context.Fail("\"pngBytes\" must be {\"id\": N} of a TextAsset of this file");
            return;
        }
        fields["pngTextureAssets"] = json::array({atlas["pngBytes"]});
        // One material, so one entry: material 0 uses the first and only PNG asset.
        fields["pngTextureIndexPerMaterial"] = json::array({0});
    }
    fields["buildStamp"] = BuildStamp(atlas);
}

/// {"sprite": name, "in": {"id": N}} anywhere in the fields becomes the
/// index; with "flags": F, the index | F (a tile map's raw tile value).
void ResolveSpriteNames(DataSourceFile& file, DataSourceObject& object, json& value,
                        const std::map<int, std::map<std::string, int>>& names, bool& ok)
{
    // The exact key counts tell a reference from plain data: an object that has "sprite" and "in"
    // among other keys is walked like any other.
    const bool flagged = value.is_object() && value.size() == 3 && value.contains("flags");
    if (value.is_object() && (value.size() == 2 || flagged) && value.contains("sprite") && value.contains("in"))
    {
        const json& in = value["in"];
        if (!value["sprite"].is_string() || !in.is_object() || !in.contains("id") || !in["id"].is_number_integer() ||
            (flagged && !value["flags"].is_number_integer()))
        {
            ReportSourceObjectError(file, object, "sprite", "a sprite by name is {\"sprite\": name, \"in\": {\"id\": N}}");
            ok = false;
            return;
        }
        // Failed atlases are absent from the table too, so a reference to one is reported here.
        const std::map<int, std::map<std::string, int>>::const_iterator atlas = names.find(in["id"].get<int>());
        if (atlas == names.end())
        {
            ReportSourceObjectError(file, object, "sprite",
                                    "object " + in["id"].dump() + " of this file is no sprite atlas");
            ok = false;
            return;
        }
        const std::map<std::string, int>::const_iterator found = atlas->second.find(value["sprite"].get<std::string>());
        if (found == atlas->second.end())
        {
            ReportSourceObjectError(file, object, "sprite",
                                    "the atlas " + in["id"].dump() + " has no sprite " + value["sprite"].dump());
            ok = false;
            return;
        }
        // Flags are read as 64 bits to take a top bit written as 2147483648; index 5 with it is
        // stored as the int -2147483643. The assignment destroys the object that in refers to, so
        // in must not be used after it.
        value = flagged ? int(uint32_t(found->second) | uint32_t(value["flags"].get<int64_t>())) : found->second;
        return;
    }
    // Children are visited even after a fault in an earlier one, so one run reports them all.
    if (value.is_object() || value.is_array())
        for (json& item : value)
            ResolveSpriteNames(file, object, item, names, ok);
}
} // namespace

bool ExpandSpriteAtlases(DataSourceFile& file)
{
    bool ok = true;
    std::map<int, std::map<std::string, int>> names;
    for (DataSourceObject& object : file.objects)
    {
        if (object.spriteAtlas.is_null())
            continue;
        AtlasContext context{file, object};
        ExpandAtlas(context, names);
        ok = ok && context.ok;
        // A late fault leaves names already recorded; without the erase, references would resolve
        // to an atlas that was refused.
        if (!context.ok)
            names.erase(object.localID);
    }
    for (DataSourceObject& object : file.objects)
    {
        ResolveSpriteNames(file, object, object.fields, names, ok);
        if (object.bytes.empty())
            continue;
        if (object.className != "TextAsset")
        {
            ReportSourceObjectError(file, object, "bytes", "\"bytes\" is only for a TextAsset");
            ok = false;
            continue;
        }
        std::string bytes, error;
        if (!ReadSourceFolderFile(GetDirectoryPart(file.sourcePath), object.bytes, bytes, error))
        {
            ReportSourceObjectError(file, object, "bytes", "cannot be read: " + error);
            ok = false;
            continue;
        }
        // The raw bytes are held in a JSON string and need not be UTF-8; json stores them
        // unchanged, but dump() by default throws on bytes that are not.
        object.fields["m_Script"] = bytes;
    }
    return ok;
}
