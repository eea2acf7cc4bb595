using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The source a sprite collection was built from, as the authoring tools
/// keep it; the game carries it unread, except for the format upgrade.
public class Pix2dCollectionSource : MonoBehaviour
{
    public const int CurrentFormat = 4;

    public List<Pix2dSourceEntry> entries = new List<Pix2dSourceEntry>();
    public Object[] legacyReferences;
    public List<Pix2dSourceIndexRecord> indexRecords = new List<Pix2dSourceIndexRecord>();
    public TextAsset[] textAssets = new TextAsset[0];
    public Pix2dSpriteSizeSpec sizeSpec = Pix2dSpriteSizeSpec.Default;
    public List<Pix2dSourceLink> links = new List<Pix2dSourceLink>();
    public string outputName = "";
    public int maxWidth = 2048, maxHeight = 2048, maxSize = 2048;
    public bool trimSprites = true;
    public bool legacyUseDensity;
    public int legacyTargetHeight = 640;
    public float legacyOrthoSize = 10.0f;
    public float scaleA = 1.0f, scaleB = 1.0f;
    public int paddingA = 1, paddingB = 1, paddingC = 1;
    public float tolerance = 0.1f;
    public int modeFromLegacy = 1;
    public bool flagFromLegacy = true;
    public float weight = 1.0f;
    public int formatVersion;

    public Object[] LegacyReferences { get { return legacyReferences; } set { legacyReferences = value; } }

    public bool HasSeveralEntries { get { return entries != null && entries.Count > 1; } }

    public void UpgradeFormat()
    {
        if (formatVersion == CurrentFormat)
            return;
        Debug.Log("Collection source " + name + ": upgrading from format " + formatVersion);
        if (formatVersion == 0)
        {
            modeFromLegacy = legacyUseDensity ? 0 : 1;
            flagFromLegacy = true;
        }
        if (formatVersion < 3)
        {
            if (legacyReferences != null && indexRecords != null && legacyReferences.Length == indexRecords.Count)
                for (int i = 0; i < legacyReferences.Length; ++i)
                    indexRecords[i].index = legacyReferences[i] == null ? -1 : legacyReferences[i].GetInstanceID();
            legacyReferences = null;
        }
        if (formatVersion < 4)
            sizeSpec.SetFromLegacy(legacyUseDensity, legacyOrthoSize, legacyTargetHeight);
        formatVersion = CurrentFormat;
    }
}
