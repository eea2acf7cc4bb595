using System;
using System.IO;
using Sinew;
using VeltoEngine;

/// The skeleton document of a character with the sprite collection of its
/// images and its mix table. The data is read once, on first request, and
/// shared by every renderer that uses the asset.
public class SkeletonDataAsset : ScriptableObject
{
    public Pix2dSpriteCollectionData spriteCollection;
    public TextAsset jsonAsset;
    public string[] mixFromNames = new string[0];
    public string[] mixToNames = new string[0];
    public float[] mixDurations = new float[0];
    [NonSerialized] SkeletonData skeletonData;
    [NonSerialized] AnimationStateData stateData;
    public float scale;
    public float defaultMix;

    public SkeletonDataAsset()
    {
        scale = 1;
    }

    public void ClearCache()
    {
        skeletonData = null;
        stateData = null;
    }

    /// Null when the collection or the document is missing or unreadable
    /// (logged unless quiet).
    public SkeletonData GetSkeletonData(bool quiet)
    {
        if (spriteCollection == null)
        {
            if (!quiet) Debug.LogError("The skeleton's sprite collection is not set: " + name, this);
            ClearCache();
            return null;
        }
        if (jsonAsset == null)
        {
            if (!quiet) Debug.LogError("The skeleton's JSON text asset is not set: " + name, this);
            ClearCache();
            return null;
        }
        if (skeletonData != null) return skeletonData;

        SkeletonData data;
        try
        {
            SkeletonJson json = new SkeletonJson(new SpriteAttachmentLoader(spriteCollection));
            json.Scale = 1 / (spriteCollection.orthoSizeReciprocal * spriteCollection.targetHalfHeight) * scale;
            data = json.ReadSkeletonData(new StringReader(jsonAsset.text));
        }
        catch (Exception e)
        {
            if (!quiet) Debug.LogError("Reading the skeleton JSON failed: " + name + "\n" + e.Message + "\n" + e.StackTrace, this);
            return null;
        }
        stateData = BuildMixTable(data, quiet);
        skeletonData = data;
        return skeletonData;
    }

    /// A bad entry (an unknown name, or arrays of unequal length) is logged
    /// and skipped, so the table holds every good entry; the caches are set
    /// only once it is complete.
    AnimationStateData BuildMixTable(SkeletonData data, bool quiet)
    {
        AnimationStateData table = new AnimationStateData(data);
        table.defaultMix = defaultMix;
        int count = mixFromNames == null ? 0 : mixFromNames.Length;
        for (int i = 0; i < count; i++)
        {
            if (mixToNames == null || i >= mixToNames.Length || mixDurations == null || i >= mixDurations.Length)
            {
                if (!quiet) Debug.LogError("The skeleton's mix arrays differ in length at entry " + i + ": " + name, this);
                continue;
            }
            string from = mixFromNames[i], to = mixToNames[i];
            if (string.IsNullOrEmpty(from) || string.IsNullOrEmpty(to)) continue;
            try
            {
                table.SetMix(from, to, mixDurations[i]);
            }
            catch (ArgumentException e)
            {
                if (!quiet) Debug.LogError("The skeleton's mix entry " + i + " is skipped: " + e.Message, this);
            }
        }
        return table;
    }

    public AnimationStateData GetAnimationStateData()
    {
        if (stateData == null) GetSkeletonData(false);
        return stateData;
    }
}
