using System;

/// How a sprite's world size follows from its texel size: an orthographic
/// size over a target resolution, or a pixel density.
[Serializable]
public class Pix2dSpriteSizeSpec
{
    public int mode = 1;
    public float orthoSize = 10f;
    public float pixelsPerWorldUnit = 100f;
    public float targetWidth = 960f;
    public float targetHeight = 640f;

    public static Pix2dSpriteSizeSpec FromOrthoSize(float orthoSize, float targetHeight)
    {
        Pix2dSpriteSizeSpec s = new Pix2dSpriteSizeSpec();
        s.mode = 0;
        s.orthoSize = orthoSize;
        s.targetWidth = targetHeight;
        s.targetHeight = targetHeight;
        return s;
    }

    public static Pix2dSpriteSizeSpec FromResolution(float orthoSize, float width, float height)
    {
        Pix2dSpriteSizeSpec s = new Pix2dSpriteSizeSpec();
        s.mode = 0;
        s.orthoSize = orthoSize;
        s.targetWidth = width;
        s.targetHeight = height;
        return s;
    }

    public static Pix2dSpriteSizeSpec FromPixelDensity(float density)
    {
        Pix2dSpriteSizeSpec s = new Pix2dSpriteSizeSpec();
        s.mode = 1;
        s.pixelsPerWorldUnit = density;
        return s;
    }

    public static Pix2dSpriteSizeSpec Default { get { return FromPixelDensity(100f); } }
    public static Pix2dSpriteSizeSpec OnePixelPerUnit { get { return FromPixelDensity(1f); } }

    public static Pix2dSpriteSizeSpec FromCamera(Pix2dCamera camera)
    {
        Pix2dCameraSettings settings = camera.SettingsRoot.CameraSettings;
        if (settings.projection != 0)
            return FromPixelDensity(100f);
        if (settings.orthographicType == 0)
            return FromPixelDensity(settings.pixelsPerMeter);
        Pix2dSpriteSizeSpec s = new Pix2dSpriteSizeSpec();
        s.mode = 0;
        s.orthoSize = settings.orthographicSize;
        s.targetHeight = camera.SettingsRoot.NativeResolution.y;
        return s;
    }

    public void SetFromLegacy(bool useDensity, float legacyOrthoSize, float legacyTargetHeight)
    {
        if (useDensity)
        {
            mode = 1;
            pixelsPerWorldUnit = 1f;
        }
        else
        {
            mode = 0;
            orthoSize = legacyOrthoSize;
            targetHeight = legacyTargetHeight;
        }
    }

    public void CopyFrom(Pix2dSpriteSizeSpec other)
    {
        mode = other.mode;
        orthoSize = other.orthoSize;
        pixelsPerWorldUnit = other.pixelsPerWorldUnit;
        targetWidth = other.targetWidth;
        targetHeight = other.targetHeight;
    }

    public float OrthoSize { get { return mode == 1 ? 0.5f : orthoSize; } }
    public float TargetHeight { get { return mode == 1 ? pixelsPerWorldUnit : targetHeight; } }
}
