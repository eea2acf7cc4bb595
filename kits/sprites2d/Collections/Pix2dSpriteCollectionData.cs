using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The toolkit's atlas: the sprite definitions, the materials and textures
/// they draw with and the settings the atlas was built with. A stub with
/// platform variants resolves to the variant of the current platform.
public class Pix2dSpriteCollectionData : MonoBehaviour
{
    public const int CurrentVersion = 3;

    public Pix2dSpriteDefinition[] spriteDefinitions;
    [NonSerialized] Dictionary<string, int> nameIndex;
    public Material material;
    public Material[] materials;
    [NonSerialized] public Material[] materialInstances;
    [NonSerialized] public Texture2D[] textureInstances = new Texture2D[0];
    public Texture[] textures;
    public TextAsset[] pngTextureAssets = new TextAsset[0];
    public int[] pngTextureIndexPerMaterial = new int[0];
    public Object sourceData;
    public string displayName;
    public string sourceName = "";
    public string sourceId = "";
    public string[] platformNames;
    public string[] platformAssetIds;
    [NonSerialized] Pix2dSpriteCollectionData resolved;
    // Set when the variant of the current platform could not be loaded, so
    // that each use does not load again; cleared by ReleasePlatformInstance.
    [NonSerialized] bool resolveFailed;
    public int version;
    public bool materialIdsAssigned;
    public bool instantiateMaterials;
    public bool premultipliedAlpha;
    public int filterMode = 1;
    public bool generateMipMaps;
    public float orthoSizeReciprocal = 1.0f;
    public float targetHalfHeight = 1.0f;
    public int buildStamp;
    public bool editorOnly;
    public bool usesPlatformAssets;
    [SerializeField] bool ownsRuntimeAssetsField;

    public bool ownsRuntimeAssets
    {
        get { return ownsRuntimeAssetsField; }
        set { ownsRuntimeAssetsField = value; }
    }

    /// The collection to draw with; null when a platform variant failed
    /// to load (logged once).
    public Pix2dSpriteCollectionData Resolved
    {
        get
        {
            if (resolved == null)
            {
                if (!usesPlatformAssets)
                    resolved = this;
                else if (!resolveFailed)
                    resolved = LoadVariant();
            }
            if (resolved == null)
                return null;
            resolved.PrepareMaterials();
            return resolved;
        }
    }

    Pix2dSpriteCollectionData LoadVariant()
    {
        string id = Pix2dSystem.PlatformAssetId(platformNames, platformAssetIds);
        Pix2dSpriteCollectionData variant = id == null ? null : Pix2dSystem.LoadResourceByGUID<Pix2dSpriteCollectionData>(id);
        if (variant == null)
        {
            resolveFailed = true;
            Debug.LogError("Pix2d: sprite collection " + displayName + " cannot load its variant '" + id + "'");
        }
        return variant;
    }

    public int DefinitionCount
    {
        get
        {
            Pix2dSpriteCollectionData c = Resolved;
            return c == null ? 0 : c.spriteDefinitions.Length;
        }
    }

    public int FindSpriteId(string name)
    {
        return FindSpriteId(name, 0);
    }

    public int FindSpriteId(string name, int fallback)
    {
        Pix2dSpriteCollectionData c = Resolved;
        if (c == null || name == null)
            return fallback;
        if (c.nameIndex == null)
        {
            c.nameIndex = new Dictionary<string, int>(c.spriteDefinitions.Length, StringComparer.Ordinal);
            for (int i = 0; i < c.spriteDefinitions.Length; ++i)
            {
                Pix2dSpriteDefinition d = c.spriteDefinitions[i];
                if (d != null && d.name != null && !c.nameIndex.ContainsKey(d.name))
                    c.nameIndex.Add(d.name, i);
            }
        }
        int id;
        return c.nameIndex.TryGetValue(name, out id) ? id : fallback;
    }

    public Pix2dSpriteDefinition FindSpriteDefinition(string name)
    {
        int id = FindSpriteId(name, -1);
        return id == -1 ? null : Resolved.spriteDefinitions[id];
    }

    public Pix2dSpriteDefinition FirstValidDefinition
    {
        get
        {
            int id = FirstValidSpriteId;
            return id < 0 ? null : Resolved.spriteDefinitions[id];
        }
    }

    public int FirstValidSpriteId
    {
        get
        {
            Pix2dSpriteCollectionData c = Resolved;
            if (c == null)
                return -1;
            for (int i = 0; i < c.spriteDefinitions.Length; ++i)
                if (c.spriteDefinitions[i] != null && c.spriteDefinitions[i].IsValid)
                    return i;
            return -1;
        }
    }

    public bool IsValidSpriteId(int id)
    {
        Pix2dSpriteCollectionData c = Resolved;
        if (c == null || id < 0 || id >= c.spriteDefinitions.Length)
            return false;
        return c.spriteDefinitions[id] != null && c.spriteDefinitions[id].IsValid;
    }

    public static Pix2dSpriteCollectionData CreateFromTexture(Texture texture, Pix2dSpriteSizeSpec size, string[] names, Rect[] regions, Vector2[] anchors)
    {
        return Pix2dSpriteCollectionGenerator.CreateFromTexture(texture, size, names, regions, anchors);
    }

    public static Pix2dSpriteCollectionData CreateFromPackedText(Texture texture, string text, Pix2dSpriteSizeSpec size)
    {
        return Pix2dSpriteCollectionGenerator.CreateFromAtlasDescription(size, text, texture);
    }

    /// Prepares the materials to draw with, once: private copies (with
    /// textures decoded from PNG bytes) or the shared assets.
    public void PrepareMaterials()
    {
        if (materialInstances != null)
            return;
        if (spriteDefinitions == null)
            spriteDefinitions = new Pix2dSpriteDefinition[0];
        if (materials == null)
            materials = new Material[0];
        materialInstances = new Material[materials.Length];
        if (instantiateMaterials)
        {
            bool decoded = false;
            if (pngTextureAssets != null && pngTextureAssets.Length > 0)
            {
                textureInstances = new Texture2D[pngTextureAssets.Length];
                for (int i = 0; i < pngTextureAssets.Length; ++i)
                {
                    Texture2D texture = new Texture2D(4, 4, TextureFormat.ARGB32, generateMipMaps);
                    if (pngTextureAssets[i] != null)
                        texture.LoadImage(pngTextureAssets[i].bytes);
                    textureInstances[i] = texture;
                    texture.filterMode = (FilterMode)filterMode;
                    texture.Apply(generateMipMaps, true);
                }
                decoded = true;
            }
            for (int i = 0; i < materials.Length; ++i)
            {
                materialInstances[i] = materials[i] == null ? null : Object.Instantiate(materials[i]) as Material;
                if (decoded && materialInstances[i] != null)
                {
                    int k = pngTextureIndexPerMaterial != null && pngTextureIndexPerMaterial.Length > 0 ? pngTextureIndexPerMaterial[i] : 0;
                    materialInstances[i].mainTexture = textureInstances[k];
                }
            }
            foreach (Pix2dSpriteDefinition d in spriteDefinitions)
                if (d != null)
                    d.materialInstance = d.materialIndex >= 0 && d.materialIndex < materialInstances.Length ? materialInstances[d.materialIndex] : null;
        }
        else
        {
            for (int i = 0; i < materials.Length; ++i)
                materialInstances[i] = materials[i];
            foreach (Pix2dSpriteDefinition d in spriteDefinitions)
                if (d != null)
                    d.materialInstance = d.material;
        }
    }

    public void AssignMaterialIds()
    {
        Pix2dSpriteCollectionData c = Resolved;
        if (c == null || c.materialIdsAssigned)
            return;
        Dictionary<Material, int> index = new Dictionary<Material, int>();
        int firstValid = -1;
        for (int i = 0; i < c.materials.Length; ++i)
        {
            if (c.materials[i] == null)
                continue;
            if (firstValid < 0)
                firstValid = i;
            if (!index.ContainsKey(c.materials[i]))
                index.Add(c.materials[i], i);
        }
        if (firstValid < 0)
        {
            Debug.LogError("Pix2d: sprite collection " + c.displayName + " has no valid material");
            return;
        }
        foreach (Pix2dSpriteDefinition d in c.spriteDefinitions)
        {
            if (d == null)
                continue;
            int id;
            d.materialIndex = d.material != null && index.TryGetValue(d.material, out id) ? id : firstValid;
        }
        c.materialIdsAssigned = true;
    }

    public void UnloadTextures()
    {
        Pix2dSpriteCollectionData c = Resolved;
        if (c == null)
            return;
        if (c.textures != null)
            foreach (Texture texture in c.textures)
                Resources.UnloadAsset(texture);
        c.ReleaseTextureInstances();
    }

    public void ReleaseTextureInstances()
    {
        if (textureInstances != null)
            foreach (Texture2D texture in textureInstances)
                Object.DestroyImmediate(texture);
        textureInstances = new Texture2D[0];
    }

    public void ReleasePlatformInstance()
    {
        if (resolved != null)
            resolved.ReleaseTextureInstances();
        ReleaseTextureInstances();
        resolved = null;
        resolveFailed = false;
        materialInstances = null;
    }

    void OnDestroy()
    {
        if (ownsRuntimeAssets)
        {
            if (materials != null)
                foreach (Material m in materials)
                    Object.DestroyImmediate(m);
        }
        else if (instantiateMaterials)
        {
            if (materialInstances != null)
                foreach (Material m in materialInstances)
                    Object.DestroyImmediate(m);
            materialInstances = new Material[0];
            ReleaseTextureInstances();
        }
        ReleasePlatformInstance();
    }
}
