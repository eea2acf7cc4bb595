using System.Collections;
using VeltoEngine;

/// The toolkit's simple button, older than the UI items: it polls touches
/// and the mouse itself, casts the press against its own collider and runs
/// a press routine that swaps sprites, scales the object while pressed,
/// plays sounds, sends a message and raises its events. It times
/// everything in real time, so it still animates while the game is paused.
public class Pix2dButton : MonoBehaviour
{
    public delegate void ButtonHandler(Pix2dButton source);

    public const string DefaultUpSpriteName = "button_up";
    public const string DefaultPressedSpriteName = "button_down";
    const float PressRayLength = 100000000f;
    // Keeps the button's own collider from blocking its press.
    const float BlockingMargin = 0.01f;
    const float ColliderDepth = 0.2f;
    const int MouseFinger = -1;

    public Camera viewCamera;
    public string pressedSpriteName = DefaultPressedSpriteName;
    public string upSpriteName = DefaultUpSpriteName;
    public string clickSpriteName = DefaultUpSpriteName;
    public AudioClip pressSound;
    public AudioClip leaveSound;
    public AudioClip clickSound;
    public GameObject messageTarget;
    public string messageName = "";
    Pix2dBaseSprite sprite;
    public event ButtonHandler Clicked;
    public event ButtonHandler Held;
    public event ButtonHandler Pressed;
    public event ButtonHandler Released;
    int pressedSpriteId = -1;
    int upSpriteId = -1;
    int clickSpriteId = -1;
    bool isPressed;
    public float pressedScale = 1.1f;
    public float scaleTweenSeconds = 0.05f;
    public float clickHoldSeconds = 0.3f;

    public bool IsPressed { get { return isPressed; } }

    /// Looks the three sprite names up; an empty name means none, and a
    /// name the collection lacks is reported and means none, so the
    /// sprite keeps what it shows.
    public void UpdateSpriteIds()
    {
        pressedSpriteId = SpriteIdOf(pressedSpriteName);
        upSpriteId = SpriteIdOf(upSpriteName);
        clickSpriteId = SpriteIdOf(clickSpriteName);
    }

    int SpriteIdOf(string spriteName)
    {
        if (string.IsNullOrEmpty(spriteName) || sprite == null)
            return -1;
        Pix2dSpriteCollectionData collection = sprite.Collection;
        int id = collection != null ? collection.FindSpriteId(spriteName, -1) : -1;
        if (id == -1)
            Debug.LogError("Pix2d: button " + name + " finds no sprite named " + spriteName);
        return id;
    }

    public void PlaySound(AudioClip clip)
    {
        if (clip == null)
            return;
        AudioSource source = GetComponent<AudioSource>();
        if (source != null)
            source.PlayOneShot(clip);
    }

    void Start()
    {
        if (viewCamera == null)
            viewCamera = FindViewCamera();
        sprite = GetComponent<Pix2dBaseSprite>();
        if (sprite != null)
            UpdateSpriteIds();
        if (GetComponent<Collider>() == null)
        {
            BoxCollider box = gameObject.AddComponent<BoxCollider>();
            Vector3 size = box.size;
            box.size = new Vector3(size.x, size.y, ColliderDepth);
        }
        if ((pressSound != null || leaveSound != null || clickSound != null) && GetComponent<AudioSource>() == null)
            gameObject.AddComponent<AudioSource>().playOnAwake = false;
    }

    Camera FindViewCamera()
    {
        for (Transform t = transform; t != null; t = t.parent)
        {
            Camera own = t.GetComponent<Camera>();
            if (own != null)
                return own;
        }
        Pix2dCamera spriteCamera = Pix2dCamera.Instance;
        if (spriteCamera != null && spriteCamera.CameraComponent != null)
            return spriteCamera.CameraComponent;
        return Camera.main;
    }

    void OnEnable()
    {
        isPressed = false;
    }

    void Update()
    {
        if (isPressed || viewCamera == null)
            return;
        if (Input.multiTouchEnabled)
        {
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase == TouchPhase.Began && PressStartsHere(touch.position))
                {
                    StartCoroutine(PressRoutine(touch.fingerId));
                    return;
                }
            }
        }
        if (Input.GetMouseButtonDown(0) && PressStartsHere(Input.mousePosition))
            StartCoroutine(PressRoutine(MouseFinger));
    }

    /// The point's ray meets this button's collider and nothing nearer.
    bool PressStartsHere(Vector3 screenPoint)
    {
        Collider own = GetComponent<Collider>();
        if (own == null)
            return false;
        Ray ray = viewCamera.ScreenPointToRay(screenPoint);
        RaycastHit hit;
        if (!own.Raycast(ray, out hit, PressRayLength))
            return false;
        RaycastHit nearer;
        return !Physics.Raycast(ray, out nearer, hit.distance - BlockingMargin);
    }

    bool OverButton(Vector3 screenPoint)
    {
        Collider own = GetComponent<Collider>();
        RaycastHit hit;
        return own != null && own.Raycast(viewCamera.ScreenPointToRay(screenPoint), out hit, float.PositiveInfinity);
    }

    /// Where the pressing pointer is; false once it is let go.
    bool FindPointer(int finger, out Vector3 position)
    {
        position = Vector3.zero;
        if (finger == MouseFinger)
        {
            position = Input.mousePosition;
            return Input.GetMouseButton(0);
        }
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.fingerId != finger)
                continue;
            if (touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled)
                return false;
            position = touch.position;
            return true;
        }
        return false;
    }

    void Show(int spriteId)
    {
        if (spriteId != -1 && sprite != null)
            sprite.SetSprite(spriteId);
    }

    void Raise(ButtonHandler handler)
    {
        if (handler != null)
            handler(this);
    }

    IEnumerator PressRoutine(int finger)
    {
        isPressed = true;
        bool inside = true;
        Vector3 baseScale = transform.localScale;
        if (pressedScale != 1f)
            yield return StartCoroutine(ScaleTween(baseScale, 1f, pressedScale));
        PlaySound(pressSound);
        Show(pressedSpriteId);
        Raise(Pressed);
        Vector3 pointer;
        while (FindPointer(finger, out pointer))
        {
            bool hit = OverButton(pointer);
            if (inside && !hit)
            {
                if (pressedScale != 1f)
                    yield return StartCoroutine(ScaleTween(baseScale, pressedScale, 1f));
                PlaySound(leaveSound);
                Show(upSpriteId);
                Raise(Released);
                inside = false;
            }
            else if (!inside && hit)
            {
                if (pressedScale != 1f)
                    yield return StartCoroutine(ScaleTween(baseScale, 1f, pressedScale));
                PlaySound(pressSound);
                Show(pressedSpriteId);
                Raise(Pressed);
                inside = true;
            }
            if (inside)
                Raise(Held);
            yield return null;
        }
        if (inside)
        {
            if (pressedScale != 1f)
                yield return StartCoroutine(ScaleTween(baseScale, pressedScale, 1f));
            PlaySound(clickSound);
            Show(clickSpriteId);
            if (messageTarget != null)
                messageTarget.SendMessage(messageName);
            Raise(Released);
            Raise(Clicked);
            if (gameObject.activeInHierarchy)
                yield return StartCoroutine(RealTimeWait(clickHoldSeconds));
            Show(upSpriteId);
        }
        isPressed = false;
    }

    IEnumerator ScaleTween(Vector3 baseScale, float from, float to)
    {
        float start = Time.realtimeSinceStartup;
        float elapsed = 0f;
        while (elapsed < scaleTweenSeconds)
        {
            transform.localScale = baseScale * Mathf.Lerp(from, to, Mathf.Clamp01(elapsed / scaleTweenSeconds));
            yield return null;
            elapsed = Time.realtimeSinceStartup - start;
        }
        transform.localScale = baseScale * to;
    }

    static IEnumerator RealTimeWait(float seconds)
    {
        float end = Time.realtimeSinceStartup + seconds;
        while (Time.realtimeSinceStartup < end)
            yield return null;
    }
}
