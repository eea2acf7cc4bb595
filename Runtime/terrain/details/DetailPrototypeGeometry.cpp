// The detail prototypes' geometry (a mesh prototype's vertices, or a
// textured quad) and the atlas their textures are packed into.

#include "Runtime/terrain/details/DetailDatabase.h"

#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>

namespace
{
/// Hidden and never saved, as everything the terrain makes for itself.
constexpr int kAtlasHideFlags = 13;
constexpr int kAtlasWrapMode = 1;
// Limits the atlas in both places that pack one, at load and on refresh.
constexpr int kMaxDetailAtlasSize = 2048;

// Emptying the vertices is what takes a prototype out of drawing, as LayerOfKind passes over one
// that has none.
void Clear(DetailPrototype& prototype)
{
    // The normals stay: nothing is drawn without vertices.
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

/// The geometry of a mesh prototype: one renderer with one material, a
/// mesh with positions, texture coordinates and triangles; its texture the
/// material's main texture.
bool BuildFromMesh(DetailPrototype& prototype, GameObject& gameObject, Texture2D*& texture)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
    // A renderer with several materials is refused, because a prototype has one slot in the
    // texture list.
    if (renderer == nullptr || renderer->GetMaterialCount() != 1 || filter == nullptr)
        return false;
    Material* material = renderer->GetMaterial(0);
    Mesh* mesh = static_cast<Mesh*>(filter->GetSharedMesh());
    if (material == nullptr || mesh == nullptr || mesh->GetVertexCount() == 0)
        return false;
    const size_t count = mesh->GetVertexCount();
    // The prototype is written from here on, so a refusal further down leaves it half filled;
    // SetupPrototypeGeometry clears it in that case.
    prototype.vertices.resize(count);
    mesh->GetVertices(prototype.vertices.data());
    // Opaque white is set before the read as the neutral value: ModulateColors then gives back the
    // object's own colour, for instance 255 * 101 >> 8 = 100 for a channel of 100.
    std::vector<UInt32> colors(count, 0xFFFFFFFFu);
    mesh->GetColors32(colors.data());
    prototype.colors.resize(count);
    std::copy_n(reinterpret_cast<const ColorRGBA32*>(colors.data()), count, prototype.colors.begin());
    // Straight up is the starting value here, the same normal GenerateMesh uses when a prototype
    // has none.
    prototype.normals.assign(count, Vector3f(0.0f, 1.0f, 0.0f));
    mesh->GetNormals(prototype.normals.data());
    prototype.uvs.resize(count);
    std::vector<int> triangles;
    mesh->GetTriangles(triangles);
    // Without texture coordinates the mesh could not be mapped into the atlas, and without
    // triangles it would draw nothing.
    if (!mesh->GetUV(0, prototype.uvs.data()) || triangles.empty())
        return false;
    // Indices are narrowed to the 16 bits that the patch mesh uses.
    prototype.triangles.assign(triangles.begin(), triangles.end());
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    Texture* main = material->GetTexture(mainTex);
    // A main texture of another kind leaves the slot null, yet the prototype still counts as built
    // and keeps its geometry.
    texture = main != nullptr && main->IsDerivedFromClassID(ClassID(Texture2D)) ? static_cast<Texture2D*>(main)
                                                                                  : nullptr;
    return true;
}

/// A unit quad standing on the ground, darker and clear at its foot.
void BuildQuad(DetailPrototype& prototype)
{
    // The vertex order is shared with BillboardCorner, which picks a corner by vertex number
    // alone.
    prototype.vertices = {Vector3f(-0.5f, 0.0f, 0.0f), Vector3f(-0.5f, 1.0f, 0.0f), Vector3f(0.5f, 1.0f, 0.0f),
                          Vector3f(0.5f, 0.0f, 0.0f)};
    const ColorRGBA32 foot(160, 160, 160, 0), top(255, 255, 255, 255);
    prototype.colors = {foot, top, top, foot};
    prototype.uvs = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f)};
    // Two triangles that share the diagonal from vertex 0 to vertex 2.
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}

// Scales and shifts 0..1 coordinates into the atlas rectangle: with x = 0.5 and width = 0.25, a
// coordinate of 1 becomes 0.75. The result replaces the input, so it may run only once on freshly
// built coordinates; a second pass would shrink them again.
void MapInto(DetailPrototype& prototype, const Rectf& rect)
{
    for (Vector2f& uv : prototype.uvs)
        uv = Vector2f(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
}

/// 1 when any of the textures is stored in linear space.
int ColorSpaceOf(const std::vector<Texture2D*>& textures)
{
    for (const Texture2D* texture : textures)
    {
        if (texture != nullptr && texture->GetStoredColorSpace() != 0)
            return 1;
    }
    return 0;
}
} // namespace

// Rebuilds the geometry and fills textures in step with the prototype list. A prototype without a
// texture keeps a null slot, so that position i means the same prototype in the list, the textures
// and the atlas rectangles.
void DetailDatabase::SetupPrototypeGeometry(std::vector<Texture2D*>& textures)
{
    textures.assign(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        GameObject* gameObject = prototype.prototype;
        Texture2D* quadTexture = prototype.prototypeTexture;
        bool built = false;
        // usePrototypeMesh alone picks the source: a mesh prototype that cannot be built does not
        // fall back to its texture.
        if (prototype.usePrototypeMesh != 0 && gameObject != nullptr)
            built = BuildFromMesh(prototype, *gameObject, textures[i]);
        else if (prototype.usePrototypeMesh == 0 && quadTexture != nullptr)
        {
            BuildQuad(prototype);
            textures[i] = quadTexture;
            built = true;
        }
        // A prototype that cannot make an object draws nothing and adds no texture.
        if (!built)
        {
            Clear(prototype);
            textures[i] = nullptr;
        }
    }
}

// Rebuilds the geometry first, since the coordinates must be unmapped again before they are placed
// in an atlas. It then either adopts the atlas prepared by SetupPreloadTextureAtlas, known by its
// instance ID of 0, or packs the textures now.
void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures;
    SetupPrototypeGeometry(textures);
    // A layout packed for a shorter prototype list cannot place them all: a
    // fresh atlas instead.
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0 && m_AtlasLayout.size() < m_DetailPrototypes.size())
    {
        m_Atlas.Free();
        m_AtlasLayout.clear();
    }
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        // Packed at load off the main thread: registered and finished here.
        m_Atlas.Register();
        m_Atlas->SetHideFlags(kAtlasHideFlags);
        m_Atlas->SetWrapMode(kAtlasWrapMode);
        // The size check above guarantees a rectangle for every prototype; a longer layout is
        // simply not read to its end.
        for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
            MapInto(m_DetailPrototypes[i], m_AtlasLayout[i]);
        m_Atlas->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_PrototypesDirty = false;
        return;
    }
    // An atlas from an earlier refresh is kept and packed again, so this object is created only
    // when there is none.
    if (m_Atlas == nullptr)
    {
        m_Atlas.Reset(ProduceObject<Texture2D>());
        m_Atlas->Reset();
        m_Atlas->SetHideFlags(kAtlasHideFlags);
        m_Atlas->InitTexture(2, 2, TextureFormat::ARGB32, kTextureCreateMipmaps, 1);
        m_Atlas->SetWrapMode(kAtlasWrapMode);
    }
    m_Atlas->SetStoredColorSpace(ColorSpaceOf(textures));
    // Sized like the texture list, null slots included, which keeps rects[i] paired with prototype
    // i.
    std::vector<Rectf> rects(textures.size(), Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    if (!textures.empty())
        Texture2D::PackTexturesIntoAtlas(*m_Atlas, kMaxDetailAtlasSize, int(textures.size()), textures.data(),
                                         rects.data(), 0, true, false);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        MapInto(m_DetailPrototypes[i], rects[i]);
    m_PrototypesDirty = false;
}

// Packs the atlas ahead of RefreshPrototypes and leaves the rectangles in m_AtlasLayout for it.
// The references have to stand in prototype order, because layout entry i is later applied to
// prototype i.
void DetailDatabase::SetupPreloadTextureAtlas()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData)
    {
        Object* object = Object::ResolveInstanceID(reference.GetInstanceID());
        // One reference that does not resolve to a Texture2D gives up the whole preload before
        // m_Atlas is touched, and RefreshPrototypes decides by what m_Atlas holds.
        if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Texture2D)))
            return;
        textures.push_back(static_cast<Texture2D*>(object));
    }
    m_Atlas.Reset(static_cast<Texture2D*>(ProduceObjectOfType<Texture2D>(kMemTerrain, kCreateObjectDefault)));
    m_Atlas->Reset();
    m_Atlas->AwakeAfterLoadThreaded();
    m_AtlasLayout.assign(textures.size(), Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    m_Atlas->SetStoredColorSpaceNoDirty(ColorSpaceOf(textures));
    Texture2D::PackTexturesIntoAtlas(*m_Atlas, kMaxDetailAtlasSize, int(textures.size()), textures.data(),
                                     m_AtlasLayout.data(), 0, false, false);
}
