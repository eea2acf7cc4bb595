using VeltoEngine;

/// Shows the face cam's picture on a material while a face-cam session
/// runs: the SDK fills a texture this behaviour makes, and the material's
/// main texture is swapped for it and back.
public class FaceCamTexture : MonoBehaviour
{
    public Material targetMaterial;
    public Texture originalTexture;
    public Texture2D cameraTexture;
    public int textureSize = 128;
    public int textureFormat = (int)TextureFormat.RGBA32;
    public int wrapMode = (int)TextureWrapMode.Repeat;
    bool m_Subscribed;

    void Start()
    {
        cameraTexture = new Texture2D(textureSize, textureSize, (TextureFormat)textureFormat, false);
        cameraTexture.wrapMode = (TextureWrapMode)wrapMode;
        if (targetMaterial == null || cameraTexture == null)
            return;
        // Uploaded once, so the texture has its GL name for the SDK.
        cameraTexture.Apply(false);
        originalTexture = targetMaterial.mainTexture;
        Reelcast.FaceCamSetTargetTextureId(cameraTexture.GetNativeTextureID());
        Reelcast.FaceCamSetTargetTextureWidth(textureSize);
        Reelcast.FaceCamSetTargetTextureHeight(textureSize);
        Reelcast.FaceCamSessionStarted += OnSessionStarted;
        Reelcast.FaceCamSessionStopped += OnSessionStopped;
        m_Subscribed = true;
    }

    void OnSessionStarted()
    {
        if (targetMaterial != null && cameraTexture != null)
            targetMaterial.mainTexture = cameraTexture;
    }

    void OnSessionStopped()
    {
        targetMaterial.mainTexture = originalTexture;
    }

    void OnDestroy()
    {
        if (!m_Subscribed)
            return;
        Reelcast.FaceCamSessionStarted -= OnSessionStarted;
        Reelcast.FaceCamSessionStopped -= OnSessionStopped;
    }
}
