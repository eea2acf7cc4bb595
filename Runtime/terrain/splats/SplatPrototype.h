#pragma once
// One texture layer of a terrain: its texture, normal map and tiling.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/texture2d/Texture2D.h"

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    /// World size of one tile of the texture.
    Vector2f tileSize{15.0f, 15.0f};
    Vector2f tileOffset{0.0f, 0.0f};

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(normalMap, "normalMap");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};
