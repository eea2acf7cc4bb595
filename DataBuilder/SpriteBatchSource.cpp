/*
 * Turns an object's spriteBatch entry into its batchedSprites, textMeshData and version fields.
 * ExpandSpriteBatches gives each batch a fresh BatchContext, ExpandBatch checks the entry as a
 * whole, and ExpandRecord checks one record and builds its fields. Records are taken in list
 * order, because a child's matrix is multiplied from the one its parent left in a shared vector.
 * The first fault ends its batch before anything is written to the object, while the file's other
 * batches are still expanded. Sprite names stay as references here, so the atlas expansion has to
 * run afterwards.
 */
#include "DataBuilder/SpriteBatchSource.h"

#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/KitSourceValues.h"

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include <vector>

using nlohmann::json;

namespace
{
// Both references point into the caller's file, so fields written through object land there. Once
// Fail has cleared ok it stays false, and callers test it because a failed ExpandRecord returns
// just a null json.
struct BatchContext
{
    DataSourceFile& file;
    DataSourceObject& object;
    bool ok = true;

    void Fail(const std::string& what)
    {
        ReportSourceObjectError(file, object, "spriteBatch", what);
        ok = false;
    }
};

constexpr int kBatchVersion = 3;
constexpr size_t kMaxRecords = 65536;

// A name's place in this list is the number written as type, so "sliced" gives 3. The order has to
// agree with kClippedType, kTextType, the loop bound of 6 and the range 1 to 4 that ExpandRecord
// takes as drawing a sprite.
const char* const kTypes[] = {"empty", "sprite", "tiled", "sliced", "clipped", "text"};
constexpr int kTextType = 5;
constexpr int kClippedType = 4;

const char* const kRecordKeys[] = {"type",    "sprite", "parent",     "position", "rotation", "scale",
                                   "color",   "baseScale", "borders", "clip",     "dimensions", "anchor",
                                   "flags",   "text",   "textData",   "name",     "collection"};

/// Reads count numbers of the record's key into out (left as it is when the key is absent).
bool ReadRecordNumbers(BatchContext& context, const json& record, size_t index, const char* key, size_t count,
                       float* out)
{
    if (!record.contains(key))
        return true;
    if (!ReadKitNumbers(record[key], count, out))
    {
        context.Fail("record " + std::to_string(index) + ": \"" + key + "\" must be " + std::to_string(count) +
                     " numbers");
        return false;
    }
    return true;
}

// An absent key leaves out alone and counts as success; a present one must be an integer, both
// bounds included. The value is compared as int64_t before it is narrowed, so 4294967296 is
// refused instead of turning into 0.
bool ReadRecordInt(BatchContext& context, const json& record, size_t index, const char* key, int64_t low,
                   int64_t high, int& out)
{
    if (!record.contains(key))
        return true;
    if (!record[key].is_number_integer() || record[key].get<int64_t>() < low || record[key].get<int64_t>() > high)
    {
        context.Fail("record " + std::to_string(index) + ": \"" + key + "\" must be a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high));
        return false;
    }
    out = int(record[key].get<int64_t>());
    return true;
}

json MatrixFields(const Matrix4x4f& m)
{
    json out = json::object();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out["e" + std::to_string(row) + std::to_string(column)] = m.Get(row, column);
    return out;
}

// Checks one record and returns its fields, or a null json after the first fault. matrices must
// hold one entry for each record before index; a successful call appends its own, whatever the
// type, so that positions in matrices match record indices. collection is the batch's default and
// may be null.
json ExpandRecord(BatchContext& context, const json& record, size_t index, const json& collection,
                  size_t textDataCount, std::vector<Matrix4x4f>& matrices)
{
    const std::string at = "record " + std::to_string(index) + ": ";
    if (!record.is_object())
    {
        context.Fail(at + "a record is an object");
        return json();
    }
    for (const auto& item : record.items())
    {
        bool known = false;
        for (const char* key : kRecordKeys)
            known |= item.key() == key;
        if (!known)
        {
            context.Fail(at + "unknown key \"" + item.key() + "\"");
            return json();
        }
    }
    int type = -1;
    if (record.contains("type") && record["type"].is_string())
        for (int t = 0; t < 6; ++t)
            if (record["type"].get<std::string>() == kTypes[t])
                type = t;
    if (type < 0)
    {
        context.Fail(at + "\"type\" must be one of \"empty\", \"sprite\", \"tiled\", \"sliced\", \"clipped\" and \"text\"");
        return json();
    }
    int parent = -1, anchor = 0, flags = 0, textData = -1;
    // The upper bounds move with the record and the lists: record 3 may name parents -1 to 2,
    // record 0 only -1, which rules out cycles and forward references. With an empty textData list
    // only -1 passes.
    if (!ReadRecordInt(context, record, index, "parent", -1, int64_t(index) - 1, parent) ||
        !ReadRecordInt(context, record, index, "anchor", 0, 8, anchor) ||
        !ReadRecordInt(context, record, index, "flags", 0, 3, flags) ||
        !ReadRecordInt(context, record, index, "textData", -1, int64_t(textDataCount) - 1, textData))
        return json();
    float position[3] = {0, 0, 0}, scale[3] = {1, 1, 1}, baseScale[3] = {1, 1, 1}, color[4] = {1, 1, 1, 1};
    float corners[4] = {0, 0, 0, 0}, dimensions[2] = {0, 0}, euler[3] = {0, 0, 0};
    if (!ReadRecordNumbers(context, record, index, "position", 3, position) ||
        !ReadRecordNumbers(context, record, index, "scale", 3, scale) ||
        !ReadRecordNumbers(context, record, index, "baseScale", 3, baseScale) ||
        !ReadRecordNumbers(context, record, index, "color", 4, color) ||
        !ReadRecordNumbers(context, record, index, "dimensions", 2, dimensions))
        return json();
    if (record.contains("borders") && record.contains("clip"))
    {
        context.Fail(at + "\"borders\" and \"clip\" share their fields; give one");
        return json();
    }
    // Both keys end up in lowerLeft and upperRight, so the type decides which one is legal:
    // clipped takes "clip", the five other types take "borders". A record with neither keeps four
    // zeros.
    const char* cornerKey = type == kClippedType ? "clip" : "borders";
    if (record.contains(type == kClippedType ? "borders" : "clip"))
    {
        context.Fail(at + std::string("this type takes \"") + cornerKey + "\"");
        return json();
    }
    if (!ReadRecordNumbers(context, record, index, cornerKey, 4, corners))
        return json();
    if (record.contains("rotation"))
    {
        const json& rotation = record["rotation"];
        // A lone number turns about z, so 30 gives {0, 0, 30}. It is wrapped in an array of one to
        // pass through the same check as the three-number form.
        if (rotation.is_number())
        {
            if (!ReadKitNumbers(json::array({rotation}), 1, &euler[2]))
            {
                context.Fail(at + "\"rotation\" must be finite degrees");
                return json();
            }
        }
        else if (!ReadKitNumbers(rotation, 3, euler))
        {
            context.Fail(at + "\"rotation\" must be degrees about z or [x, y, z] degrees");
            return json();
        }
    }
    const bool text = type == kTextType;
    // Comparing the two flags catches both mistakes at once: a text record without "text", and
    // "text" on a record of another type.
    if (text != record.contains("text") || (record.contains("text") && !record["text"].is_string()))
    {
        context.Fail(at + "a text record, and only one, has a \"text\" string");
        return json();
    }
    // The default of -1 lies within the range accepted above, so a text record that leaves the
    // index out has to be caught here.
    if (text && textData < 0)
    {
        context.Fail(at + "a text record names its \"textData\"");
        return json();
    }
    const bool drawsSprite = type >= 1 && type <= 4;
    if (drawsSprite != record.contains("sprite") || (record.contains("sprite") && !record["sprite"].is_string()))
    {
        context.Fail(at + "a sprite record, and only one, names its \"sprite\"");
        return json();
    }
    // A record's own collection replaces the batch's for that record alone. If neither is given
    // this stays null, which only records that draw a sprite are refused for.
    json own = collection;
    if (record.contains("collection"))
    {
        own = record["collection"];
        if (!drawsSprite || FindKitSourceObject(context.file, own) == nullptr)
        {
            context.Fail(at + "\"collection\" of a sprite record must name an object of this file as {\"id\": N}");
            return json();
        }
    }
    if (drawsSprite && own.is_null())
    {
        context.Fail(at + "a sprite record needs the batch's or its own \"collection\"");
        return json();
    }
    if (record.contains("name") && !record["name"].is_string())
    {
        context.Fail(at + "\"name\" must be a string");
        return json();
    }

    // Degrees to radians as Quaternion.Euler does, in float32.
    const Vector3f radians = Vector3f(euler[0], euler[1], euler[2]) * 0.017453292f;
    const Quaternionf q = EulerToQuaternion(radians);
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(position[0], position[1], position[2]), q, Vector3f(scale[0], scale[1], scale[2]));
    // Parent first, so the child's transform acts in the parent's space: a parent at (0, 1, 0) and
    // a child at (1, 0, 0), both unrotated and at scale 1, put the child at (1, 1, 0). The
    // parent's matrix already includes its own ancestors, so one product is enough.
    const Matrix4x4f matrix = parent >= 0 ? matrices[size_t(parent)] * trs : trs;
    matrices.push_back(matrix);

    json out = json::object();
    out["name"] = record.value("name", std::string());
    out["spriteCollection"] = drawsSprite ? own : json(nullptr);
    out["text"] = text ? record["text"].get<std::string>() : std::string();
    out["type"] = type;
    out["parentId"] = parent;
    // A name is not turned into an index here. For "quad" in object 5 this leaves {"sprite":
    // "quad", "in": {"id": 5}}, which the atlas expansion replaces by the number; a record that
    // draws no sprite gets -1 at once.
    out["spriteId"] = drawsSprite ? json::object({{"sprite", record["sprite"]}, {"in", own}}) : json(-1);
    out["textDataIndex"] = text ? textData : -1;
    out["rotation"] = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
    out["position"] = KitVec3(position[0], position[1], position[2]);
    out["localScale"] = KitVec3(scale[0], scale[1], scale[2]);
    out["color"] = {{"r", color[0]}, {"g", color[1]}, {"b", color[2]}, {"a", color[3]}};
    out["baseScale"] = KitVec3(baseScale[0], baseScale[1], baseScale[2]);
    out["authoringValue"] = 0;
    // The four numbers run left, bottom, right, top, so [0, 0.25, 1, 0.75] gives lowerLeft (0,
    // 0.25) and upperRight (1, 0.75).
    out["lowerLeft"] = KitVec2(corners[0], corners[1]);
    out["upperRight"] = KitVec2(corners[2], corners[3]);
    out["dimensions"] = KitVec2(dimensions[0], dimensions[1]);
    out["colliderCenterZ"] = 0.0f;
    out["colliderHalfDepth"] = 1.0f;
    out["flags"] = flags;
    out["anchor"] = anchor;
    out["relativeMatrix"] = MatrixFields(matrix);
    out["boxColliderCenter"] = KitVec3(0, 0, 0);
    out["boxColliderExtents"] = KitVec3(0, 0, 0);
    return out;
}

void ExpandBatch(BatchContext& context)
{
    const json& entry = context.object.spriteBatch;
    if (!entry.is_object())
    {
        context.Fail("the entry is an object");
        return;
    }
    for (const auto& item : entry.items())
        if (item.key() != "collection" && item.key() != "records" && item.key() != "textData")
        {
            context.Fail("unknown key \"" + item.key() + "\"; the keys are \"collection\", \"records\" and \"textData\"");
            return;
        }
    json collection;
    if (entry.contains("collection"))
    {
        collection = entry["collection"];
        if (FindKitSourceObject(context.file, collection) == nullptr)
        {
            context.Fail("\"collection\" must name an object of this file as {\"id\": N}");
            return;
        }
    }
    const json textData = entry.value("textData", json::array());
    if (!textData.is_array() || textData.size() > kMaxRecords)
    {
        context.Fail("\"textData\" must be a list of text mesh data objects");
        return;
    }
    for (const json& data : textData)
        if (!data.is_object())
        {
            context.Fail("\"textData\" must be a list of text mesh data objects");
            return;
        }
    if (!entry.contains("records") || !entry["records"].is_array() || entry["records"].size() > kMaxRecords)
    {
        context.Fail("\"records\" must be a list of at most 65536 records");
        return;
    }
    json records = json::array();
    std::vector<Matrix4x4f> matrices;
    size_t index = 0;
    for (const json& record : entry["records"])
    {
        json expanded = ExpandRecord(context, record, index++, collection, textData.size(), matrices);
        if (!context.ok)
            return;
        records.push_back(std::move(expanded));
    }
    json& fields = context.object.fields;
    // Assigned only once the whole list has passed; fields of these names already on the object
    // are replaced.
    fields["batchedSprites"] = records;
    fields["textMeshData"] = textData;
    fields["version"] = kBatchVersion;
}
} // namespace

bool ExpandSpriteBatches(DataSourceFile& file)
{
    bool ok = true;
    for (DataSourceObject& object : file.objects)
    {
        if (object.spriteBatch.is_null())
            continue;
        BatchContext context{file, object};
        ExpandBatch(context);
        ok = ok && context.ok;
    }
    return ok;
}
