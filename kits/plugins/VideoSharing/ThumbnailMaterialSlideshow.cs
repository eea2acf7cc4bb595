using System.Collections;
using VeltoEngine;

/// Shows the thumbnail pool's stills on this object's material, moving to
/// the next ready still every 50 frames with a short cross-fade. The
/// material mixes its second texture over the main one by its blend value.
public class ThumbnailMaterialSlideshow : MonoBehaviour
{
    public const string SecondTextureProperty = "_BlendTex";
    public const string BlendProperty = "_Blend";
    public const int FramesPerStill = 50;
    const string kNoPool = "ThumbnailMaterialSlideshow: there is no thumbnail texture pool";

    ThumbnailTexturePool m_Pool;
    Renderer m_Renderer;
    Texture m_OriginalTexture;
    int m_Index = -1;
    bool m_Fading;
    float m_Blend;

    public int Index { get { return m_Index; } }

    Material TargetMaterial
    {
        get { return m_Renderer.material; }
    }

    void Awake()
    {
        m_Renderer = GetComponent<Renderer>();
    }

    void Start()
    {
        m_Pool = FindObjectOfType(typeof(ThumbnailTexturePool)) as ThumbnailTexturePool;
        if (m_Pool == null)
        {
            Debug.Log(kNoPool);
            return;
        }
        m_OriginalTexture = TargetMaterial.mainTexture;
        Reset();
    }

    public void Reset()
    {
        m_Index = -1;
        Stop();
        m_Blend = 0f;
        TargetMaterial.SetFloat(BlendProperty, 0f);
        if (TargetMaterial.mainTexture != m_OriginalTexture)
        {
            TargetMaterial.mainTextureScale = new Vector2(1f, 1f);
            TargetMaterial.mainTexture = m_OriginalTexture;
        }
    }

    public void Stop()
    {
        m_Fading = false;
        StopAllCoroutines();
    }

    void OnDisable()
    {
        Stop();
    }

    void OnDestroy()
    {
        Stop();
    }

    void Update()
    {
        if (m_Pool == null || m_Fading)
            return;
        int ready = m_Pool.ReadyCount;
        if (ready <= 0)
        {
            if (m_Index >= 0)
                Reset();
            return;
        }
        if (m_Index < 0)
        {
            m_Index = 0;
            TargetMaterial.mainTextureScale = m_Pool.TextureScale;
            TargetMaterial.mainTexture = m_Pool.Textures[0];
            return;
        }
        if (ready > 1 && Time.frameCount % FramesPerStill == 0)
        {
            m_Index = (m_Index + 1) % ready;
            TargetMaterial.SetTextureScale(SecondTextureProperty, m_Pool.TextureScale);
            TargetMaterial.SetTexture(SecondTextureProperty, m_Pool.Textures[m_Index]);
            m_Fading = true;
            StartCoroutine("Fade");
        }
    }

    IEnumerator Fade()
    {
        while (m_Blend < 1f && m_Fading)
        {
            m_Blend += 0.1f;
            TargetMaterial.SetFloat(BlendProperty, m_Blend);
            yield return new WaitForSeconds(0.025f);
        }
        TargetMaterial.mainTexture = TargetMaterial.GetTexture(SecondTextureProperty);
        TargetMaterial.mainTextureScale = TargetMaterial.GetTextureScale(SecondTextureProperty);
        m_Blend = 0f;
        TargetMaterial.SetFloat(BlendProperty, 0f);
        m_Fading = false;
    }
}
