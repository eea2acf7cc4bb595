using System;

/// One resolution variant of the toolkit's assets: its name and its scale
/// against the normal set.
[Serializable]
public class Pix2dAssetPlatform
{
    public string name = "";
    public float scale = 1.0f;

    public Pix2dAssetPlatform() { }

    public Pix2dAssetPlatform(string name, float scale)
    {
        this.name = name;
        this.scale = scale;
    }
}
