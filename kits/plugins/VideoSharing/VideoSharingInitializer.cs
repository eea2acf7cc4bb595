using VeltoEngine;

/// Put in a scene to create the video-sharing SDK's object early; it lives
/// for one frame.
public class VideoSharingInitializer : MonoBehaviour
{
    void Awake()
    {
        Reelcast.Initialize();
    }

    void Start()
    {
        Destroy(gameObject);
    }
}
