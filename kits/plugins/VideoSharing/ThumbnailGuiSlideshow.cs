using System.Collections;
using VeltoEngine;

/// The thumbnail pool's stills as a picture in a fixed screen rectangle,
/// moving to the next ready still every 50 frames with a short cross-fade.
/// The picture is drawn by the immediate-mode GUI from the fields below.
public class ThumbnailGuiSlideshow : MonoBehaviour
{
    const string kNoPool = "ThumbnailGuiSlideshow: there is no thumbnail texture pool";

    public Texture defaultTexture;
    ThumbnailTexturePool m_Pool;
    public Texture currentTexture;
    public Texture nextTexture;
    public Rect rectangle = new Rect(10, 10, 256, 196);
    int m_Index = -1;
    bool m_Fading;
    float m_Blend;
    public Vector2 currentScale;
    public Vector2 nextScale;

    public int Index { get { return m_Index; } }
    public float Blend { get { return m_Blend; } }

    void Awake()
    {
        currentTexture = defaultTexture;
    }

    void Start()
    {
        m_Pool = FindObjectOfType(typeof(ThumbnailTexturePool)) as ThumbnailTexturePool;
        if (m_Pool == null)
        {
            Debug.Log(kNoPool);
            return;
        }
        Reset();
    }

    public void Reset()
    {
        m_Index = -1;
        Stop();
        m_Blend = 0f;
        currentScale = new Vector2(1f, 1f);
        currentTexture = defaultTexture;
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
            currentScale = m_Pool.TextureScale;
            currentTexture = m_Pool.Textures[0];
            return;
        }
        if (ready > 1 && Time.frameCount % ThumbnailMaterialSlideshow.FramesPerStill == 0)
        {
            m_Index = (m_Index + 1) % ready;
            nextScale = m_Pool.TextureScale;
            nextTexture = m_Pool.Textures[m_Index];
            m_Fading = true;
            StartCoroutine("Fade");
        }
    }

    void OnGUI()
    {
        if (Event.current.type != EventType.Repaint)
            return;
        if (currentTexture != null)
            GUI.DrawTextureWithTexCoords(rectangle, currentTexture, new Rect(0f, 0f, currentScale.x, currentScale.y));
        if (nextTexture != null && m_Blend > 0f)
        {
            Color before = GUI.color;
            GUI.color = new Color(before.r, before.g, before.b, m_Blend);
            GUI.DrawTextureWithTexCoords(rectangle, nextTexture, new Rect(0f, 0f, nextScale.x, nextScale.y));
            GUI.color = before;
        }
    }

    IEnumerator Fade()
    {
        while (m_Blend < 1f && m_Fading)
        {
            m_Blend += 0.1f;
            yield return new WaitForSeconds(0.025f);
        }
        currentTexture = nextTexture;
        currentScale = nextScale;
        m_Blend = 0f;
        m_Fading = false;
    }
}
