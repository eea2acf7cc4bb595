using VeltoEngine;

/// Plays the UI's one-shot sounds through one audio source, at the
/// listener's master volume. A scene singleton, not kept across loads.
public class Pix2dUISoundPlayer : MonoBehaviour
{
    public const string ObjectName = "Pix2dUISoundPlayer";

    static Pix2dUISoundPlayer instance;

    public AudioSource audioSource;

    public static Pix2dUISoundPlayer Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(Pix2dUISoundPlayer)) as Pix2dUISoundPlayer;
                if (instance == null)
                    instance = new GameObject(ObjectName).AddComponent<Pix2dUISoundPlayer>();
            }
            return instance;
        }
    }

    public void Play(AudioClip clip)
    {
        if (audioSource != null)
            audioSource.PlayOneShot(clip, AudioListener.volume);
    }

    void Awake()
    {
        if (instance == null)
        {
            instance = this;
        }
        else if (instance != this)
        {
            Destroy(this);
            return;
        }
        Setup();
    }

    void Setup()
    {
        if (audioSource == null)
            audioSource = GetComponent<AudioSource>();
        if (audioSource == null)
        {
            audioSource = gameObject.AddComponent<AudioSource>();
            audioSource.playOnAwake = false;
        }
    }
}
