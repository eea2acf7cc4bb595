#pragma once
// The plain-data result of parsing one shader text: its properties, its
// subshaders (those inside categories flattened into one list) with their
// passes, and its fallback and dependencies. The shader owns everything below
// it. Property and state references are property IDs; tags are tag IDs.

#include "Runtime/shaders/tintora/ParserPass.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tintora
{
enum ParserPropertyType
{
    kPropertyColor = 0,
    kPropertyVector = 1,
    kPropertyFloat = 2,
    kPropertyRange = 3,
    kPropertyTexture = 4,
};

enum ParserPropertyFlags
{
    kPropertyHideInInspector = 1,
    kPropertyPerRendererData = 2,
};

struct ParserProperty
{
    std::string name;
    std::string description;
    /// The bracketed attributes other than the two that are flags, in order.
    std::vector<std::string> attributes;
    int type = kPropertyFloat;
    int flags = 0;
    /// Color and Vector: x, y, z, w; Float: x; Range: default, minimum, maximum.
    float defaultValue[4] = {0, 0, 0, 0};
    std::string textureMatrix;
    std::string defaultTexture;
    /// 2 (2D and Rect), 3, 4 (Cube) or 5 (Any); 5 for properties that are no texture.
    int textureDimension = 5;
    /// 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflect, 5 cube normal.
    int texGenMode = 0;

    /// Attribute texts "HideInInspector" and "PerRendererData" (any case)
    /// become flags; the others are kept.
    ParserProperty(std::string propertyName, std::string propertyDescription, int propertyType,
                   const std::vector<std::string>& attributeTexts);
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ParserTags tags;
    int lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditor;
    /// Empty when there is none.
    std::string fallbackName;
    /// (name, shader name) in text order.
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
} // namespace Tintora
