using VeltoEngine;

/// The authoring settings a font's data is built from; at run time only
/// the upgrade of old settings runs.
public class Pix2dFont : MonoBehaviour
{
    public static readonly int CurrentVersion;

    public Pix2dSpriteSizeSpec sizeSpec = Pix2dSpriteSizeSpec.FromPixelDensity(100f);
    public int legacyTargetHeight = 640;
    public float legacyTargetOrthoSize = 1.0f;
    public int buildScale = 1;
    public bool legacyForToolkitCamera;
    public int dataVersion;

    static Pix2dFont()
    {
        CurrentVersion = 1;
    }

    public void Upgrade()
    {
        if (dataVersion >= CurrentVersion)
            return;
        Debug.Log("Pix2d: font " + name + " upgraded from version " + dataVersion);
        if (dataVersion == 0)
            sizeSpec.SetFromLegacy(legacyForToolkitCamera, legacyTargetOrthoSize, legacyTargetHeight);
        dataVersion = CurrentVersion;
    }
}
