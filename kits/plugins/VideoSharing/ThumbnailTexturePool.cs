using VeltoEngine;

/// A persistent ring of textures that the video-sharing SDK draws its
/// stills into: after each still the SDK is pointed at the next slot, and
/// while recording stills are taken at random intervals. The slideshows
/// show the slots that are ready. The pool owns the textures.
public class ThumbnailTexturePool : MonoBehaviour
{
    public const float ShortestInterval = 3f;
    public const float LongestInterval = 15f;

    Texture2D[] m_Textures;
    public int count = 4;
    public int width = 128;
    public bool cropToPowerOfTwo;
    public bool randomStills = true;
    public int textureFormat = (int)TextureFormat.RGBA32;
    bool m_Initialized;
    int m_CurrentIndex;
    float m_NextStillTime;
    int m_ReadyCount;
    float m_Aspect;
    Vector2 m_TextureScale;

    public Texture2D[] Textures { get { return m_Textures; } set { m_Textures = value; } }
    public int ReadyCount { get { return m_ReadyCount; } set { m_ReadyCount = value; } }
    public float Aspect { get { return m_Aspect; } set { m_Aspect = value; } }
    public Vector2 TextureScale { get { return m_TextureScale; } set { m_TextureScale = value; } }
    public bool IsInitialized { get { return m_Initialized; } }
    public int CurrentIndex { get { return m_CurrentIndex; } }

    void Awake()
    {
        if (FindObjectsOfType(GetType()).Length > 1)
        {
            Destroy(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        Reelcast.ReadyForRecording += OnReadyForRecording;
    }

    void Start()
    {
        if (enabled)
            Initialize();
    }

    void OnReadyForRecording(bool ready)
    {
        if (ready)
            Initialize();
    }

    public void Initialize()
    {
        if (m_Initialized || !Reelcast.IsRecordingSupported())
            return;
        width = Mathf.Clamp(width, 32, 2048);
        m_Aspect = (float)Mathf.Min(Screen.width, Screen.height) / Mathf.Max(Screen.width, Screen.height);
        int height = (int)(width * m_Aspect);
        bool npot = SystemInfo.npotSupport != NPOTSupport.None;
        int potWidth = Mathf.NextPowerOfTwo(width);
        int potHeight = Mathf.NextPowerOfTwo(height);
        m_Textures = new Texture2D[count];
        for (int i = 0; i < count; ++i)
        {
            Texture2D texture = npot
                ? new Texture2D(width, height, (TextureFormat)textureFormat, false)
                : new Texture2D(potWidth, potHeight, (TextureFormat)textureFormat, false);
            texture.wrapMode = TextureWrapMode.Clamp;
            // Uploaded once, so the texture has its GL name for the SDK.
            texture.Apply(false);
            m_Textures[i] = texture;
        }
        m_CurrentIndex = 0;
        Reelcast.SetThumbnailTargetTextureId(m_Textures[0].GetNativeTextureID());
        if (npot)
        {
            Reelcast.SetThumbnailTargetTextureWidth(width);
            Reelcast.SetThumbnailTargetTextureHeight(height);
            m_TextureScale = new Vector2(1f, 1f);
        }
        else if (cropToPowerOfTwo)
        {
            Reelcast.SetThumbnailTargetTextureWidth(width);
            Reelcast.SetThumbnailTargetTextureHeight(height);
            m_TextureScale = new Vector2((float)width / potWidth, (float)height / potHeight);
        }
        else
        {
            Reelcast.SetThumbnailTargetTextureWidth(potWidth);
            Reelcast.SetThumbnailTargetTextureHeight(potHeight);
            m_TextureScale = new Vector2(1f, 1f);
        }
        Reelcast.ThumbnailReadyAtTextureId += OnStillReady;
        Reelcast.RecordingStarted += OnRecordingStarted;
        m_Initialized = true;
    }

    void OnRecordingStarted()
    {
        m_ReadyCount = 0;
        m_CurrentIndex = 0;
        Reelcast.SetThumbnailTargetTextureId(m_Textures[0].GetNativeTextureID());
        if (!randomStills)
            return;
        Reelcast.TakeThumbnail();
        m_NextStillTime = Time.time + Random.Range(ShortestInterval, LongestInterval);
    }

    void OnStillReady(int textureId, bool portrait)
    {
        if (textureId != m_Textures[m_CurrentIndex].GetNativeTextureID())
            return;
        m_CurrentIndex = (m_CurrentIndex + 1) % m_Textures.Length;
        if (m_ReadyCount != m_Textures.Length)
            ++m_ReadyCount;
        Reelcast.SetThumbnailTargetTextureId(m_Textures[m_CurrentIndex].GetNativeTextureID());
    }

    void Update()
    {
        if (randomStills && Reelcast.IsRecording() && !Reelcast.IsPaused() && m_NextStillTime < Time.time)
        {
            Reelcast.TakeThumbnail();
            m_NextStillTime = Time.time + Random.Range(ShortestInterval, LongestInterval);
        }
    }

    void OnDestroy()
    {
        Reelcast.ReadyForRecording -= OnReadyForRecording;
        if (!m_Initialized)
            return;
        Reelcast.SetThumbnailTargetTextureId(0);
        Reelcast.RecordingStarted -= OnRecordingStarted;
        Reelcast.ThumbnailReadyAtTextureId -= OnStillReady;
        foreach (Texture2D texture in m_Textures)
            Destroy(texture);
        m_Initialized = false;
    }
}
