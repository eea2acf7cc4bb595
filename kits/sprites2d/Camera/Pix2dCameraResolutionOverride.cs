using System;
using VeltoEngine;

/// How the native area is scaled and placed on a screen resolution that
/// this entry matches.
[Serializable]
public class Pix2dCameraResolutionOverride
{
    public const string DefaultName = "Default";

    public string name;
    public int matchBy;
    public int width;
    public int height;
    public float aspectNumerator = 4f;
    public float aspectDenominator = 3f;
    public float scale = 1f;
    public Vector2 offsetPixels = Vector2.zero;
    public int autoScaleMode;
    public int fitMode;

    public static Pix2dCameraResolutionOverride DefaultOverride
    {
        get
        {
            Pix2dCameraResolutionOverride o = new Pix2dCameraResolutionOverride();
            o.name = DefaultName;
            o.matchBy = 2;
            o.autoScaleMode = 3;
            o.fitMode = 1;
            return o;
        }
    }

    public bool Matches(int pixelWidth, int pixelHeight)
    {
        switch (matchBy)
        {
            case 0: return width == pixelWidth && height == pixelHeight;
            case 1: return Mathf.Approximately(pixelWidth * aspectDenominator / aspectNumerator, pixelHeight);
            case 2: return true;
            default: return false;
        }
    }

    public void Upgrade(int version)
    {
        if (version == 0)
            matchBy = (width == -1 && height == -1) || (width == 0 && height == 0) ? 2 : 0;
    }
}
