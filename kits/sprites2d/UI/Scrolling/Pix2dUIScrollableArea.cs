using VeltoEngine;

/// Scrolls a content object along one axis behind a fixed window: by
/// swipes on a background item (a rubber band past the ends, inertia after
/// release, a damped bounce back), by the wheel over the background, by a
/// linked scrollbar and by code. The scroll offset s is the content's
/// local -x (horizontal) or +y (vertical); the value is s / range.
public class Pix2dUIScrollableArea : MonoBehaviour
{
    public enum Axis { Horizontal = 0, Vertical = 1 }

    // A finger must move this far (local units) before the content follows.
    const float SwipeStartDistance = 0.02f;
    const float BounceSmoothTime = 0.05f;
    const float InertiaDecay = 2.5f;
    const float RestFraction = 0.001f;
    const float WheelStep = 0.1f;
    const float UnmeasuredFraction = 0.9f;

    static readonly Vector3[] cubeCorners = BuildCubeCorners();

    public GameObject contentRoot;
    public Pix2dUIScrollbar scrollbar;
    public Pix2dUIItem backgroundItem;
    public Pix2dUILayout viewLayout;
    public Pix2dUILayoutGroup contentContainer;
    public string scrollMessageName = "";
    public event System.Action<Pix2dUIScrollableArea> Scrolled;
    public float contentLength = 1f;
    public float visibleLength = 1f;
    public Axis scrollAxis = Axis.Vertical;
    public bool swipeEnabled = true;
    public bool wheelEnabled = true;
    bool backgroundPressed;
    bool wheelRegistered;
    Vector3 pressStartLocal = Vector3.zero;
    Vector3 contentStartPos = Vector3.zero;
    Vector3 contentTargetPos = Vector3.zero;
    bool swiping;
    Vector3 prevPressLocal = Vector3.zero;
    float swipeVelocity;
    float bounceVelocity;
    public float velocityFrameRate = 60f;
    public float value;

    static Vector3[] BuildCubeCorners()
    {
        Vector3[] corners = new Vector3[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = new Vector3((i & 1) != 0 ? 1f : -1f, (i & 2) != 0 ? 1f : -1f, (i & 4) != 0 ? 1f : -1f);
        return corners;
    }

    public float ContentLength
    {
        get { return contentLength; }
        set { ChangeLengths(contentLength, value, visibleLength, visibleLength); }
    }

    public float VisibleLength
    {
        get { return visibleLength; }
        set { ChangeLengths(contentLength, contentLength, visibleLength, value); }
    }

    /// The swipe speed along the axis in offset units a frame; 0 at rest.
    public float SwipeVelocity { get { return swipeVelocity; } }

    public Pix2dUILayout ViewLayout
    {
        get { return viewLayout; }
        set
        {
            if (viewLayout == value)
                return;
            if (viewLayout != null)
                viewLayout.Reshaped -= OnViewReshaped;
            viewLayout = value;
            if (viewLayout != null)
                viewLayout.Reshaped += OnViewReshaped;
        }
    }

    public Pix2dUILayoutGroup ContentContainer
    {
        get { return contentContainer; }
        set
        {
            if (contentContainer == value)
                return;
            if (contentContainer != null)
                contentContainer.ContentChanged -= OnContentChanged;
            contentContainer = value;
            if (contentContainer != null)
                contentContainer.ContentChanged += OnContentChanged;
        }
    }

    public GameObject MessageTarget
    {
        get { return backgroundItem != null ? backgroundItem.sendMessageTarget : null; }
        set
        {
            if (backgroundItem != null && backgroundItem.sendMessageTarget != value)
                backgroundItem.sendMessageTarget = value;
        }
    }

    float Range { get { return contentLength - visibleLength; } }

    public float Value
    {
        get { return Mathf.Clamp01(value); }
        set
        {
            float v = Mathf.Clamp01(value);
            if (v != this.value)
            {
                this.value = v;
                if (Scrolled != null)
                    Scrolled(this);
                StopSwipe();
                SendScrollMessage();
            }
            if (scrollbar != null)
                scrollbar.SetValueQuietly(this.value);
            ApplyValueToContent();
        }
    }

    public void SetValueQuietly(float newValue)
    {
        value = Mathf.Clamp01(newValue);
        if (scrollbar != null)
            scrollbar.SetValueQuietly(value);
        ApplyValueToContent();
    }

    void StopSwipe()
    {
        if (!backgroundPressed && !swiping)
            return;
        Pix2dUIManager manager = Pix2dUIManager.InstanceIfExists;
        if (manager != null)
            manager.FrameUpdate -= UpdateScrolling;
        backgroundPressed = false;
        swiping = false;
    }

    /// Keeps the scrolled distance when the lengths change.
    void ChangeLengths(float prevContent, float newContent, float prevVisible, float newVisible)
    {
        float newRange = newContent - newVisible;
        float newValue = newRange == 0f ? 0f : (prevContent - prevVisible) * Value / newRange;
        contentLength = newContent;
        visibleLength = newVisible;
        UpdateScrollbarVisibility();
        Value = newValue;
    }

    Vector3 GetContentPosition()
    {
        Vector3 p = contentRoot.transform.localPosition;
        p.x = -p.x;
        return p;
    }

    void SetContentPosition(Vector3 p)
    {
        p.x = -p.x;
        contentRoot.transform.localPosition = p;
    }

    void ApplyValueToContent()
    {
        if (contentRoot == null)
            return;
        Vector3 p = GetContentPosition();
        float s = Range * Value;
        if (s < 0f)
            s = 0f;
        SetAlong(ref p, s);
        SetContentPosition(p);
    }

    float Along(Vector3 p)
    {
        return scrollAxis == Axis.Horizontal ? p.x : scrollAxis == Axis.Vertical ? p.y : 0f;
    }

    void SetAlong(ref Vector3 p, float s)
    {
        if (scrollAxis == Axis.Horizontal)
            p.x = s;
        else if (scrollAxis == Axis.Vertical)
            p.y = s;
    }

    void SendScrollMessage()
    {
        GameObject target = MessageTarget;
        if (target != null && !string.IsNullOrEmpty(scrollMessageName))
            target.SendMessage(scrollMessageName, this, SendMessageOptions.RequireReceiver);
    }

    /// The item's touch in the area's local space; false without a UI camera.
    bool TouchToLocal(Pix2dUIItem item, out Vector3 local)
    {
        Vector3 world;
        bool found = Pix2dUIManager.Instance.TouchToWorld(gameObject, item, out world);
        local = found ? transform.InverseTransformPoint(world) : Vector3.zero;
        return found;
    }

    void UpdateScrollbarVisibility()
    {
        if (scrollbar == null)
            return;
        bool needed = visibleLength < contentLength;
        if (scrollbar.gameObject.activeSelf != needed)
            scrollbar.gameObject.SetActive(needed);
    }

    void OnEnable()
    {
        if (scrollbar != null)
            scrollbar.Scrolled += OnScrollbarMoved;
        if (backgroundItem != null)
        {
            backgroundItem.OnPress += OnBackgroundPress;
            backgroundItem.OnRelease += OnBackgroundRelease;
            backgroundItem.OnHoverEnter += OnBackgroundHoverEnter;
            backgroundItem.OnHoverExit += OnBackgroundHoverExit;
        }
        if (viewLayout != null)
            viewLayout.Reshaped += OnViewReshaped;
        if (contentContainer != null)
            contentContainer.ContentChanged += OnContentChanged;
    }

    void Start()
    {
        UpdateScrollbarVisibility();
    }

    void OnDisable()
    {
        if (scrollbar != null)
            scrollbar.Scrolled -= OnScrollbarMoved;
        if (backgroundItem != null)
        {
            backgroundItem.OnPress -= OnBackgroundPress;
            backgroundItem.OnRelease -= OnBackgroundRelease;
            backgroundItem.OnHoverEnter -= OnBackgroundHoverEnter;
            backgroundItem.OnHoverExit -= OnBackgroundHoverExit;
        }
        if (wheelRegistered)
        {
            Pix2dUIManager manager = Pix2dUIManager.InstanceIfExists;
            if (manager != null)
                manager.WheelScrolled -= OnWheel;
            wheelRegistered = false;
        }
        StopSwipe();
        if (viewLayout != null)
            viewLayout.Reshaped -= OnViewReshaped;
        if (contentContainer != null)
            contentContainer.ContentChanged -= OnContentChanged;
        swipeVelocity = 0f;
    }

    void OnBackgroundPress()
    {
        if (!swipeEnabled || !(visibleLength < contentLength) || contentRoot == null)
            return;
        if (!backgroundPressed && !swiping)
            Pix2dUIManager.Instance.FrameUpdate += UpdateScrolling;
        Vector3 q;
        if (!TouchToLocal(backgroundItem, out q))
            q = prevPressLocal;
        pressStartLocal = q;
        prevPressLocal = q;
        contentStartPos = GetContentPosition();
        contentTargetPos = contentStartPos;
        backgroundPressed = true;
        swipeVelocity = 0f;
    }

    void UpdateDrag()
    {
        Vector3 q;
        if (!TouchToLocal(backgroundItem, out q))
            q = prevPressLocal;
        Vector3 d = q - pressStartLocal;
        d.x = -d.x;
        float a;
        if (scrollAxis == Axis.Horizontal)
        {
            a = d.x;
            swipeVelocity = prevPressLocal.x - q.x;
        }
        else
        {
            a = d.y;
            swipeVelocity = q.y - prevPressLocal.y;
        }
        if (!swiping && Mathf.Abs(a) > SwipeStartDistance)
        {
            swiping = true;
            // Buttons inside the content must not fire once the content moves.
            Pix2dUIManager.Instance.CancelChildPresses(backgroundItem);
        }
        if (swiping)
        {
            Vector3 now = GetContentPosition();
            Vector3 t = contentStartPos + d;
            if (scrollAxis == Axis.Horizontal)
                t.y = now.y;
            else
                t.x = now.x;
            t.z = now.z;
            contentTargetPos = t;
            prevPressLocal = q;
        }
    }

    void UpdateScrolling()
    {
        if (contentRoot == null)
            return;
        if (backgroundPressed)
            UpdateDrag();
        if (!swiping)
            return;
        float s = Along(contentTargetPos);
        float range = Range;
        float newValue = value;
        if (backgroundPressed)
        {
            // The rubber band: past an end the content follows at half pace.
            if (s < 0f)
            {
                s += (-s / visibleLength) / 2f;
                if (s > 0f)
                    s = 0f;
            }
            else if (s > range)
            {
                s -= ((s - range) / visibleLength) / 2f;
                if (s < range)
                    s = range;
            }
            SetAlong(ref contentTargetPos, s);
            newValue = range > 0f ? s / range : 0f;
        }
        else
        {
            float threshold = visibleLength * RestFraction;
            float dt = Pix2dUITime.deltaTime;
            if (s < 0f || s > range)
            {
                float edge = s < 0f ? 0f : range;
                s = Mathf.SmoothDamp(s, edge, ref bounceVelocity, BounceSmoothTime, float.PositiveInfinity, dt);
                if (Mathf.Abs(bounceVelocity) < threshold)
                {
                    s = edge;
                    bounceVelocity = 0f;
                }
                swipeVelocity = 0f;
            }
            else if (swipeVelocity == 0f)
            {
                swiping = false;
                Pix2dUIManager.Instance.FrameUpdate -= UpdateScrolling;
            }
            else
            {
                s += swipeVelocity * dt * velocityFrameRate;
                if (Mathf.Abs(swipeVelocity) > threshold)
                    swipeVelocity = Mathf.Lerp(swipeVelocity, 0f, dt * InertiaDecay);
                else
                    swipeVelocity = 0f;
            }
            SetAlong(ref contentTargetPos, s);
            newValue = range > 0f ? s / range : 0f;
        }
        if (newValue != value)
        {
            value = newValue;
            SetContentPosition(contentTargetPos);
            if (Scrolled != null)
                Scrolled(this);
            SendScrollMessage();
        }
        if (scrollbar != null)
            scrollbar.SetValueQuietly(range > 0f ? Along(GetContentPosition()) / range : 0f);
    }

    void OnBackgroundRelease()
    {
        if (!swipeEnabled)
            return;
        if (backgroundPressed && !swiping)
            Pix2dUIManager.Instance.FrameUpdate -= UpdateScrolling;
        backgroundPressed = false;
    }

    void OnBackgroundHoverEnter()
    {
        if (!wheelEnabled)
            return;
        if (!wheelRegistered)
            Pix2dUIManager.Instance.WheelScrolled += OnWheel;
        wheelRegistered = true;
    }

    void OnBackgroundHoverExit()
    {
        if (!wheelRegistered)
            return;
        Pix2dUIManager.Instance.WheelScrolled -= OnWheel;
        wheelRegistered = false;
    }

    void OnWheel(float amount)
    {
        if (amount > 0f)
        {
            if (scrollbar != null)
                scrollbar.StepUp();
            else
                Value = Value - WheelStep;
        }
        else if (amount < 0f)
        {
            if (scrollbar != null)
                scrollbar.StepDown();
            else
                Value = Value + WheelStep;
        }
    }

    void OnScrollbarMoved(Pix2dUIScrollbar bar)
    {
        Value = bar.Value;
        swiping = false;
        if (backgroundPressed)
            OnBackgroundRelease();
    }

    void OnViewReshaped(Vector3 dMin, Vector3 dMax)
    {
        VisibleLength = visibleLength + (scrollAxis == Axis.Horizontal ? dMax.x - dMin.x : dMax.y - dMin.y);
    }

    void OnContentChanged()
    {
        if (contentContainer != null)
            ContentLength = scrollAxis == Axis.Horizontal ? contentContainer.innerSize.x : contentContainer.innerSize.y;
    }

    /// The extent of the meshes under the content root along the axis, the
    /// root's origin included.
    public float MeasureContentLength()
    {
        Vector3 start = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        Vector3 min = start, max = -start;
        if (contentRoot != null)
        {
            Matrix4x4 toRoot = contentRoot.transform.worldToLocalMatrix;
            CollectMeshBounds(contentRoot.transform, toRoot, ref min, ref max);
        }
        if (min != start && max != -start)
        {
            min = Vector3.Min(min, Vector3.zero);
            max = Vector3.Max(max, Vector3.zero);
            return scrollAxis == Axis.Vertical ? max.y - min.y : max.x - min.x;
        }
        Debug.LogError("Pix2d: scroll area " + name + " found no mesh under its content to measure");
        return visibleLength * UnmeasuredFraction;
    }

    static void CollectMeshBounds(Transform t, Matrix4x4 toRoot, ref Vector3 min, ref Vector3 max)
    {
        MeshFilter filter = t.GetComponent<MeshFilter>();
        if (filter != null && filter.sharedMesh != null)
        {
            Bounds b = filter.sharedMesh.bounds;
            Matrix4x4 toContent = toRoot * t.localToWorldMatrix;
            for (int i = 0; i < cubeCorners.Length; ++i)
            {
                Vector3 c = cubeCorners[i];
                Vector3 p = toContent.MultiplyPoint3x4(b.center + Vector3.Scale(b.extents, c));
                min = Vector3.Min(min, p);
                max = Vector3.Max(max, p);
            }
        }
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (child.gameObject.activeSelf)
                CollectMeshBounds(child, toRoot, ref min, ref max);
        }
    }
}
