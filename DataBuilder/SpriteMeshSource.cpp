/*
 * Builds a sprite from a source entry by checking its settings and handing them to
 * Sprite::Initialize. FillSpriteFromMeshSource starts from defaults, lets ReadNumber and
 * ReadNumbers overwrite those the entry gives, checks the ranges, and only then initializes.
 * Whether a tight mesh came out shows only in the finished render data, so two checks follow the
 * call. When one of those two fails the sprite has already been initialized; on earlier failures
 * it is untouched.
 */
#include "DataBuilder/SpriteMeshSource.h"

#include "DataBuilder/SourceNumbers.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cmath>
#include <initializer_list>

using nlohmann::json;

namespace
{
// True for an absent key too, with out keeping the default its caller set; out is written only
// after the range check.
bool ReadNumber(const json& entry, const char* key, float& out, std::string& error)
{
    const json::const_iterator value = entry.find(key);
    if (value == entry.end())
        return true;
    if (!IsFloatNumber(*value))
    {
        error = FormatString("\"sprite\": \"%s\" must be a number in float range", key);
        return false;
    }
    out = value->get<float>();
    return true;
}

/// An object of the named numbers, each optional.
bool ReadNumbers(const json& entry, const char* key, std::initializer_list<std::pair<const char*, float*>> members,
                 std::string& error)
{
    const json::const_iterator value = entry.find(key);
    if (value == entry.end())
        return true;
    if (!value->is_object())
    {
        error = FormatString("\"sprite\": \"%s\" must be an object", key);
        return false;
    }
    // Names are checked before a number is read, so a typo such as "widht" is refused instead of
    // quietly leaving the default in place.
    for (json::const_iterator member = value->begin(); member != value->end(); ++member)
    {
        bool known = false;
        for (const auto& [name, target] : members)
            known = known || member.key() == name;
        if (!known)
        {
            error = FormatString("\"sprite\": \"%s\" has no member \"%s\"", key, member.key().c_str());
            return false;
        }
    }
    for (const auto& [name, target] : members)
    {
        if (!ReadNumber(*value, name, *target, error))
        {
            // Replaces ReadNumber's message, which knows only the inner name, by one that says
            // "rect.width".
            error = FormatString("\"sprite\": \"%s.%s\" must be a number in float range", key, name);
            return false;
        }
    }
    return true;
}
} // namespace

bool FillSpriteFromMeshSource(Sprite& sprite, Texture2D& texture, const json& entry, std::string& error)
{
    static const char* const kKeys[] = {"texture", "rect", "pivot", "pixelsToUnits", "extrude", "mesh", "border"};
    for (json::const_iterator key = entry.begin(); key != entry.end(); ++key)
    {
        bool known = false;
        for (const char* name : kKeys)
            known = known || key.key() == name;
        if (!known)
        {
            error = "\"sprite\": unknown key \"" + key.key() + "\"";
            return false;
        }
    }

    // Each member has its own default: {"x": 8} on a texture 64 wide keeps width 64, reaches 72
    // and is refused by the bounds check below.
    Rectf rect(0.0f, 0.0f, static_cast<float>(texture.GetDataWidth()), static_cast<float>(texture.GetDataHeight()));
    Vector2f pivot(0.5f, 0.5f);
    Vector4f border(0.0f, 0.0f, 0.0f, 0.0f);
    float pixelsToUnits = 100.0f;
    float extrude = 0.0f;
    if (!ReadNumbers(entry, "rect", {{"x", &rect.x}, {"y", &rect.y}, {"width", &rect.width}, {"height", &rect.height}},
                     error) ||
        !ReadNumbers(entry, "pivot", {{"x", &pivot.x}, {"y", &pivot.y}}, error) ||
        !ReadNumbers(entry, "border", {{"x", &border.x}, {"y", &border.y}, {"z", &border.z}, {"w", &border.w}},
                     error) ||
        !ReadNumber(entry, "pixelsToUnits", pixelsToUnits, error) || !ReadNumber(entry, "extrude", extrude, error))
        return false;
    if (pixelsToUnits <= 0.0f)
    {
        error = "\"sprite\": \"pixelsToUnits\" must be above 0";
        return false;
    }
    // A fraction differs from its floor, so 2.5 is refused; what passes converts to unsigned
    // exactly.
    if (extrude < 0.0f || extrude != std::floor(extrude) || extrude > 32.0f)
    {
        error = "\"sprite\": \"extrude\" must be a whole number from 0 to 32";
        return false;
    }
    int meshType = kSpriteMeshTypeTight;
    if (const json::const_iterator mesh = entry.find("mesh"); mesh != entry.end())
    {
        if (*mesh == "rect")
            meshType = kSpriteMeshTypeFullRect;
        else if (*mesh != "tight")
        {
            error = "\"sprite\": \"mesh\" must be \"tight\" or \"rect\"";
            return false;
        }
    }
    // Touching the far edges is allowed: x 32 with width 32 fits a texture 64 wide, while width 33
    // does not.
    if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.x + rect.width > texture.GetDataWidth() || rect.y + rect.height > texture.GetDataHeight())
    {
        error = FormatString("\"sprite\": the rect (%g, %g, %g, %g) is not inside the %d x %d texture", rect.x, rect.y,
                             rect.width, rect.height, texture.GetDataWidth(), texture.GetDataHeight());
        return false;
    }

    sprite.Initialize(&texture, rect, pivot, pixelsToUnits, static_cast<unsigned>(extrude), meshType, border);
    const SpriteRenderData& rd = sprite.GetRenderData();
    // Asking for a tight mesh does not guarantee one; a cleared bit shows that the sprite did not
    // get it.
    if (meshType == kSpriteMeshTypeTight && (rd.settingsRaw & kSpriteTightMesh) == 0)
    {
        error = FormatString("\"sprite\": a tight mesh needs a rect of at least %g pixels a side",
                             kMinTightSpriteSide);
        return false;
    }
    // The bit can be set although no triangle was traced, so an empty index list needs its own
    // test.
    if (meshType == kSpriteMeshTypeTight && rd.indices.empty())
    {
        error = "\"sprite\": the rect holds no pixel with alpha above 0, so a tight mesh has no triangles";
        return false;
    }
    return true;
}
