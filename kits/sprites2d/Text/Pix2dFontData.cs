using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A bitmap font: the glyph table (an array by code, or a dictionary for
/// sparse codes), kerning pairs, the metrics the layout reads and the
/// material to draw with. A stub resolves to the variant of the current
/// platform, as sprite collections do.
public class Pix2dFontData : MonoBehaviour
{
    public Pix2dFontChar[] characters;
    public List<int> dictionaryKeys;
    public List<Pix2dFontChar> dictionaryValues;
    public string[] platformNames;
    public string[] platformAssetIds;
    [NonSerialized] Pix2dFontData resolved;
    // Set when the variant could not be loaded, so that each use does not
    // load again; cleared by ResetPlatformData.
    [NonSerialized] bool resolveFailed;
    public Pix2dSpriteCollectionData spriteCollection;
    [NonSerialized] public Dictionary<int, Pix2dFontChar> charLookup;
    public Pix2dFontKerning[] kerningPairs;
    public Material material;
    [NonSerialized] public Material materialInstance;
    // Kept with the asset for the authoring tools; never read here.
    public Object authoringSource;
    public int dataVersion;
    public float lineHeight;
    public bool usesPlatformAssets;
    // Kept with the asset for the authoring tools; never read here.
    public bool authoringFlag;
    public bool instantiateMaterial;
    public bool channelPacked;
    public bool premultipliedAlpha;
    public bool usesCharacterDictionary;
    // Kept with the asset for the authoring tools; never read here.
    public int authoringValue;
    public bool hasGradientTexture;
    public int gradientCount = 1;
    public Vector2 texelSize = Vector2.zero;
    public float orthoSizeReciprocal = 1.0f;
    public float targetHalfHeight = 1.0f;

    /// The font to draw with, its material prepared; null when a platform
    /// variant failed to load (logged once).
    public Pix2dFontData Resolved
    {
        get
        {
            if (resolved != null && resolved.materialInstance != null)
                return resolved;
            if (resolved == null)
            {
                if (!usesPlatformAssets)
                    resolved = this;
                else if (!resolveFailed)
                    resolved = LoadVariant();
            }
            if (resolved == null)
                return null;
            resolved.PrepareMaterial();
            return resolved;
        }
    }

    Pix2dFontData LoadVariant()
    {
        string id = Pix2dSystem.PlatformAssetId(platformNames, platformAssetIds);
        Pix2dFontData variant = id == null ? null : Pix2dSystem.LoadResourceByGUID<Pix2dFontData>(id);
        if (variant == null)
        {
            resolveFailed = true;
            Debug.LogError("Pix2d: font " + name + " cannot load its variant '" + id + "'");
        }
        return variant;
    }

    public void PrepareMaterial()
    {
        if (!instantiateMaterial)
        {
            materialInstance = material;
            return;
        }
        if (spriteCollection != null)
        {
            Pix2dSpriteCollectionData c = spriteCollection.Resolved;
            if (c != null && c.materials != null)
                for (int i = 0; i < c.materials.Length; ++i)
                    if (c.materials[i] == material)
                    {
                        materialInstance = c.materialInstances[i];
                        return;
                    }
            Debug.LogError("Pix2d: the font's material is not among its sprite collection's materials");
            materialInstance = null;
            return;
        }
        if (materialInstance != null)
            return;
        materialInstance = material == null ? null : Object.Instantiate(material) as Material;
        if (materialInstance != null)
            materialInstance.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
    }

    public void BuildDictionary()
    {
        if (!usesCharacterDictionary || charLookup != null)
            return;
        int count = dictionaryKeys == null ? 0 : dictionaryKeys.Count;
        charLookup = new Dictionary<int, Pix2dFontChar>(count);
        for (int i = 0; i < count; ++i)
        {
            if (dictionaryValues == null || i >= dictionaryValues.Count)
            {
                Debug.LogError("Pix2d: font " + name + " has fewer glyphs than character codes");
                break;
            }
            charLookup[dictionaryKeys[i]] = dictionaryValues[i];
        }
    }

    public void SetDictionary(Dictionary<int, Pix2dFontChar> dictionary)
    {
        dictionaryKeys = new List<int>(dictionary.Keys);
        dictionaryValues = new List<Pix2dFontChar>(dictionaryKeys.Count);
        foreach (int key in dictionaryKeys)
            dictionaryValues.Add(dictionary[key]);
        charLookup = null;
    }

    public void ResetPlatformData()
    {
        if (usesPlatformAssets && resolved != null)
            resolved = null;
        resolveFailed = false;
        materialInstance = null;
    }

    void OnDestroy()
    {
        if (instantiateMaterial && spriteCollection == null && materialInstance != null)
            Object.DestroyImmediate(materialInstance);
    }
}
