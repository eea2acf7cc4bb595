#pragma once
// What textures need of the modules above them: the project's colour space
// (the player's settings), the property sheets (the shaders module) and the
// procedural materials. Each entry may be null (the default): gamma
// space, no global sheet, no procedural materials. The modules fill it when
// they register; main thread.

class Texture;

struct TextureServices
{
    /// 0 gamma, 1 linear.
    int (*currentColorSpace)() = nullptr;
    /// Binds the texture to the global sheet's property by name with an
    /// identity texture matrix, scale (1, 1) and offset (0, 0).
    void (*setGlobalTexture)(const char* propertyName, Texture* texture) = nullptr;
    /// The render manager's current window on the screen (x, y, width, height
    /// in device pixels): reads from the screen start at its origin, and it
    /// is the viewport when the screen becomes the target.
    void (*currentWindowRect)(int rect[4]) = nullptr;
    /// Every procedural material rebuilds its outputs.
    void (*reloadProceduralMaterials)(bool unload, bool load) = nullptr;
    /// The texture drops its device resources (on release and destruction):
    /// whatever refers to it through its users lets go. Called while the
    /// texture may be half destroyed: the pointer only identifies it.
    void (*textureReleased)(Texture* texture) = nullptr;
    /// The built-in texture environment of the index now holds the texture
    /// (null: none); the device's record and texel size are already written.
    void (*builtinTextureBound)(int index, Texture* texture) = nullptr;
};

/// Null puts back the empty table. Copied.
void SetTextureServices(const TextureServices* services);
const TextureServices& GetTextureServices();

/// True when the project renders in linear space.
bool IsLinearColorSpace();

/// A holder of a texture reference that the texture tells about changes of
/// its sampling (the shaders' texture environments derive from it). The
/// texture keeps the list; `texture` and `userIndex` are its bookkeeping.
class TextureUser
{
public:
    virtual ~TextureUser() = default;
    virtual void OnMipBiasChanged(float bias) = 0;
    virtual void OnUVScaleChanged(float x, float y) = 0;

    Texture* texture = nullptr;
    int userIndex = 0;
};
