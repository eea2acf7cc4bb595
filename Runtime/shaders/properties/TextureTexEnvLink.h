#pragma once
// A texture asset as the texture environments see it. Each texture that a
// sheet holds gets one link, made on first use: the link answers for the
// texture, keeps the environments that hold it, and is the texture's one
// user, passing its UV-scale and mip-bias changes on to every environment.
// When the texture drops its device resources the environments forget it
// and the link goes; it goes too when its last environment lets go.
//
// Main thread only.

#include "Runtime/shaders/properties/TexEnvTexture.h"
#include "Runtime/textures/base/TextureServices.h"

#include <vector>

class Texture;

namespace Tintora
{
class TextureTexEnvLink final : public TexEnvTexture, public TextureUser
{
public:
    /// The texture's link (made when missing); null for a null texture.
    static TextureTexEnvLink* Of(Texture* texture);
    /// The texture is going: its environments forget it and its link goes.
    static void Forget(Texture* texture);
    /// How many textures have a link (tests).
    static int GetLinkCount();

    TextureID GetTextureID() const override;
    int GetDimension() const override;
    float GetUVScaleX() const override;
    float GetUVScaleY() const override;
    float GetMipBias() const override;
    float GetTexelSizeX() const override;
    float GetTexelSizeY() const override;
    int GetDeviceWidth() const override;
    int GetDeviceHeight() const override;
    int AddTexEnvUser(TexEnv* env) override;
    /// May destroy the link: the last environment leaving ends it.
    void RemoveTexEnvUser(TexEnv* env, int index) override;

    void OnMipBiasChanged(float bias) override;
    void OnUVScaleChanged(float x, float y) override;

    ~TextureTexEnvLink() override;

private:
    explicit TextureTexEnvLink(Texture& linked);
    /// Destroys the link, keeping its memory and list for the next one made.
    static void End(TextureTexEnvLink* link);

    Texture& m_Texture;
    std::vector<TexEnv*> m_Envs;
};

/// Binds the texture (null clears) to the global sheet's property by name,
/// with scale (1, 1) and offset (0, 0); nothing before the shader runtime is
/// set up. What render textures named as global properties call.
void SetGlobalTexture(const char* propertyName, Texture* texture);
} // namespace Tintora
