using VeltoEngine;

/// Shows and edits a scroll fraction 0..1 along one axis: a thumb on a
/// track, a track press that jumps the thumb, a thumb drag, two optional
/// step buttons that repeat while held, and the wheel over the track.
public class Pix2dUIScrollbar : MonoBehaviour
{
    public enum Axis { Horizontal = 0, Vertical = 1 }

    const float StepSize = 0.1f;
    const float FirstRepeatDelay = 0.55f;
    const float RepeatDelay = 0.45f;

    public Pix2dUIItem trackItem;
    public Pix2dUIItem thumbItem;
    public Transform thumbTransform;
    public Pix2dUIItem upButton;
    Pix2dUIHoverItem upButtonHover;
    public Pix2dUIItem downButton;
    Pix2dUIHoverItem downButtonHover;
    public Pix2dUIProgressBar progressBar;
    public Pix2dUILayout trackLayout;
    public string scrollMessageName = "";
    public event System.Action<Pix2dUIScrollbar> Scrolled;
    public float trackLength;
    public float thumbLength;
    public float stepScale = 1f;
    public bool wheelEnabled = true;
    public Axis scrollAxis = Axis.Vertical;
    bool thumbDragging;
    bool wheelRegistered;
    public float value;
    Vector3 thumbGrabOffset = Vector3.zero;
    int repeatDirection;
    float repeatStartTime;
    float repeatCount;

    public float Value
    {
        get { return value; }
        set
        {
            this.value = Mathf.Clamp01(value);
            if (Scrolled != null)
                Scrolled(this);
            UpdateThumb();
            GameObject target = MessageTarget;
            if (target != null && !string.IsNullOrEmpty(scrollMessageName))
                target.SendMessage(scrollMessageName, this, SendMessageOptions.RequireReceiver);
        }
    }

    public void SetValueQuietly(float newValue)
    {
        value = Mathf.Clamp01(newValue);
        UpdateThumb();
    }

    public GameObject MessageTarget
    {
        get { return trackItem != null ? trackItem.sendMessageTarget : null; }
        set
        {
            if (trackItem != null && trackItem.sendMessageTarget != value)
                trackItem.sendMessageTarget = value;
        }
    }

    public Pix2dUILayout TrackLayout
    {
        get { return trackLayout; }
        set
        {
            if (trackLayout == value)
                return;
            if (trackLayout != null)
                trackLayout.Reshaped -= OnTrackReshaped;
            trackLayout = value;
            if (trackLayout != null)
                trackLayout.Reshaped += OnTrackReshaped;
        }
    }

    public float StepFraction { get { return StepSize; } }

    public void StepUp() { Step(-1); }

    public void StepDown() { Step(1); }

    void OnEnable()
    {
        if (trackItem != null)
        {
            trackItem.OnPress += OnTrackPress;
            trackItem.OnHoverEnter += OnTrackHoverEnter;
            trackItem.OnHoverExit += OnTrackHoverExit;
        }
        if (thumbItem != null)
        {
            thumbItem.OnPress += OnThumbPress;
            thumbItem.OnRelease += OnThumbRelease;
        }
        if (upButton != null)
        {
            upButton.OnPress += OnUpButtonPress;
            upButton.OnPressEnd += OnUpButtonUp;
        }
        if (downButton != null)
        {
            downButton.OnPress += OnDownButtonPress;
            downButton.OnPressEnd += OnDownButtonUp;
        }
        if (trackLayout != null)
            trackLayout.Reshaped += OnTrackReshaped;
    }

    void OnDisable()
    {
        if (trackItem != null)
        {
            trackItem.OnPress -= OnTrackPress;
            trackItem.OnHoverEnter -= OnTrackHoverEnter;
            trackItem.OnHoverExit -= OnTrackHoverExit;
        }
        if (thumbItem != null)
        {
            thumbItem.OnPress -= OnThumbPress;
            thumbItem.OnRelease -= OnThumbRelease;
        }
        if (upButton != null)
        {
            upButton.OnPress -= OnUpButtonPress;
            upButton.OnPressEnd -= OnUpButtonUp;
        }
        if (downButton != null)
        {
            downButton.OnPress -= OnDownButtonPress;
            downButton.OnPressEnd -= OnDownButtonUp;
        }
        Pix2dUIManager manager = Pix2dUIManager.InstanceIfExists;
        if (thumbDragging)
        {
            if (manager != null)
                manager.FrameUpdate -= UpdateThumbDrag;
            thumbDragging = false;
        }
        if (wheelRegistered)
        {
            if (manager != null)
                manager.WheelScrolled -= OnWheel;
            wheelRegistered = false;
        }
        if (repeatDirection != 0)
        {
            if (manager != null)
                manager.FrameUpdate -= UpdateRepeat;
            repeatDirection = 0;
        }
        if (trackLayout != null)
            trackLayout.Reshaped -= OnTrackReshaped;
    }

    void Start()
    {
        if (upButton != null)
            upButtonHover = upButton.GetComponent<Pix2dUIHoverItem>();
        if (downButton != null)
            downButtonHover = downButton.GetComponent<Pix2dUIHoverItem>();
        UpdateThumb();
    }

    void UpdateThumb()
    {
        if (thumbTransform != null)
        {
            float along = (trackLength - thumbLength) * value;
            Vector3 p = thumbTransform.localPosition;
            if (scrollAxis == Axis.Horizontal)
                p.x = along;
            else if (scrollAxis == Axis.Vertical)
                p.y = -along;
            thumbTransform.localPosition = p;
        }
        if (progressBar != null)
            progressBar.Value = value;
    }

    void SetValueFromWorldPoint(Vector3 world)
    {
        // A track no longer than its thumb has no room to move in.
        float room = trackLength - thumbLength;
        if (room <= 0f || thumbTransform == null)
            return;
        Transform space = thumbTransform.parent;
        Vector3 q = space != null ? space.InverseTransformPoint(world) : world;
        float along = scrollAxis == Axis.Horizontal ? q.x : scrollAxis == Axis.Vertical ? -q.y : 0f;
        Value = along / room;
    }

    void OnTrackPress()
    {
        Vector3 world;
        if (Pix2dUIManager.Instance.TouchToWorld(gameObject, trackItem, out world))
            SetValueFromWorldPoint(world);
    }

    void OnThumbPress()
    {
        if (!thumbDragging)
            Pix2dUIManager.Instance.FrameUpdate += UpdateThumbDrag;
        thumbDragging = true;
        Vector3 world;
        thumbGrabOffset = Vector3.zero;
        if (Pix2dUIManager.Instance.TouchToWorld(gameObject, thumbItem, out world))
        {
            thumbGrabOffset = thumbItem.transform.position - world;
            thumbGrabOffset.z = 0f;
        }
        if (upButtonHover != null)
            upButtonHover.IsOver = true;
        if (downButtonHover != null)
            downButtonHover.IsOver = true;
    }

    void UpdateThumbDrag()
    {
        Vector3 world;
        if (Pix2dUIManager.Instance.TouchToWorld(gameObject, thumbItem, out world))
            SetValueFromWorldPoint(world + thumbGrabOffset);
    }

    void OnThumbRelease()
    {
        if (thumbDragging)
            Pix2dUIManager.Instance.FrameUpdate -= UpdateThumbDrag;
        thumbDragging = false;
        if (upButtonHover != null)
            upButtonHover.IsOver = false;
        if (downButtonHover != null)
            downButtonHover.IsOver = false;
    }

    void OnTrackHoverEnter()
    {
        if (!wheelEnabled)
            return;
        if (!wheelRegistered)
            Pix2dUIManager.Instance.WheelScrolled += OnWheel;
        wheelRegistered = true;
    }

    void OnTrackHoverExit()
    {
        if (!wheelRegistered)
            return;
        Pix2dUIManager.Instance.WheelScrolled -= OnWheel;
        wheelRegistered = false;
    }

    void OnWheel(float amount)
    {
        if (amount > 0f)
            StepUp();
        else if (amount < 0f)
            StepDown();
    }

    /// Up (-1) moves a vertical bar towards 0 and a horizontal one towards 1.
    void Step(int direction)
    {
        if (scrollAxis == Axis.Horizontal)
            Value = value - StepSize * direction * stepScale;
        else
            Value = value + StepSize * direction * stepScale;
    }

    void OnUpButtonPress() { StartRepeat(-1); }

    void OnDownButtonPress() { StartRepeat(1); }

    void StartRepeat(int direction)
    {
        repeatStartTime = Time.realtimeSinceStartup;
        repeatCount = 0f;
        if (repeatDirection == 0)
            Pix2dUIManager.Instance.FrameUpdate += UpdateRepeat;
        repeatDirection = direction;
        Step(direction);
    }

    void OnUpButtonUp() { StopRepeat(); }

    void OnDownButtonUp() { StopRepeat(); }

    void StopRepeat()
    {
        if (repeatDirection != 0)
            Pix2dUIManager.Instance.FrameUpdate -= UpdateRepeat;
        repeatDirection = 0;
    }

    /// At most one step a frame: the first 0.55 s after the press, then one
    /// every further 0.45 s while the button is held.
    void UpdateRepeat()
    {
        if (repeatDirection == 0)
            return;
        float elapsed = Time.realtimeSinceStartup - repeatStartTime;
        float delay = repeatCount == 0f ? FirstRepeatDelay : RepeatDelay;
        if (elapsed > delay)
        {
            repeatCount += 1f;
            repeatStartTime += delay;
            Step(repeatDirection);
        }
    }

    void OnTrackReshaped(Vector3 dMin, Vector3 dMax)
    {
        trackLength += scrollAxis == Axis.Horizontal ? dMax.x - dMin.x : dMax.y - dMin.y;
    }
}
