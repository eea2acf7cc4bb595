using System.Collections.Generic;
using VeltoEngine;

/// The one component that reads touches and the mouse for the UI. Once a
/// frame it casts through the UI cameras, highest depth first, finds the
/// item under each pointer and drives the items' press, press-end, click,
/// release and hover calls. Single-touch mode follows one pointer and
/// hovers with the mouse; multi-touch mode follows up to five touches.
public class Pix2dUIManager : MonoBehaviour
{
    public const string ObjectName = "Pix2dUIManager";
    public const string WheelAxis = "Mouse ScrollWheel";
    public const int mouseFingerId = Pix2dUITouch.mouseFingerId;
    const int MaxTouches = 5;

    static Pix2dUIManager instance;
    static List<Pix2dUICamera> allCameras = new List<Pix2dUICamera>();
    static readonly CameraDepthOrder cameraOrder = new CameraDepthOrder();

    public Camera uiCamera;
    List<Pix2dUICamera> sortedCameras = new List<Pix2dUICamera>();
    Pix2dUIItem pressedItem;
    Pix2dUIItem hoverItem;
    Pix2dUITouch[] frameTouches = new Pix2dUITouch[MaxTouches];
    List<Pix2dUIItem> pressedItems = new List<Pix2dUIItem>();
    Pix2dUIItem[] touchHitItems = new Pix2dUIItem[MaxTouches];
    Pix2dUIItem hitItem;
    RaycastHit rayHit;

    public event System.Action AnyPress;
    public event System.Action FrameUpdate;
    public event System.Action<float> WheelScrolled;

    public LayerMask legacyCameraMask = -1;
    public bool inputEnabled = true;
    public bool hoverTracking = true;
    Pix2dUITouch pressTouch;
    bool checkForHovers = true;
    public bool useMultiTouch;
    int frameTouchCount;
    Vector2 mousePressPosition;
    Pix2dUITouch beganTouch, heldTouch, currentTouch;

    sealed class CameraDepthOrder : IComparer<Pix2dUICamera>
    {
        public int Compare(Pix2dUICamera a, Pix2dUICamera b)
        {
            return b.HostCamera.depth.CompareTo(a.HostCamera.depth);
        }
    }

    public static Pix2dUIManager Instance
    {
        get
        {
            if (instance == null)
            {
                instance = Object.FindObjectOfType(typeof(Pix2dUIManager)) as Pix2dUIManager;
                if (instance == null)
                    instance = new GameObject(ObjectName).AddComponent<Pix2dUIManager>();
            }
            return instance;
        }
    }

    public static Pix2dUIManager InstanceIfExists { get { return instance; } }

    public Camera UICamera { get { return uiCamera; } set { uiCamera = value; } }

    public bool InputEnabled
    {
        get { return inputEnabled; }
        set
        {
            if (inputEnabled && !value)
            {
                SortCameras();
                inputEnabled = false;
                // With input off the pass releases whatever is pressed.
                if (useMultiTouch)
                    MultiTouchPass();
                else
                    SingleTouchPass();
            }
            else
            {
                inputEnabled = value;
            }
        }
    }

    public bool UseMultiTouch
    {
        get { return useMultiTouch; }
        set
        {
            if (value != useMultiTouch && inputEnabled)
            {
                InputEnabled = false;
                useMultiTouch = value;
                InputEnabled = true;
            }
            else
            {
                useMultiTouch = value;
            }
        }
    }

    /// Single-touch: the pressed item. Multi-touch: the most recently
    /// pressed entry still held, or none.
    public Pix2dUIItem PressedItem
    {
        get
        {
            if (!useMultiTouch)
                return pressedItem;
            for (int i = pressedItems.Count - 1; i >= 0; --i)
                if (pressedItems[i] != null)
                    return pressedItems[i];
            return null;
        }
    }

    public Pix2dUIItem[] TouchHitItems { get { return touchHitItems; } }

    public static void RegisterCamera(Pix2dUICamera camera) { allCameras.Add(camera); }

    public static void UnregisterCamera(Pix2dUICamera camera) { allCameras.Remove(camera); }

    public Camera GetUICameraForControl(GameObject control)
    {
        int bit = 1 << control.layer;
        for (int i = 0; i < allCameras.Count; ++i)
        {
            Pix2dUICamera camera = allCameras[i];
            if (camera != null && (camera.FilteredMask.value & bit) != 0)
                return camera.HostCamera;
        }
        Debug.LogError("Pix2d: no UI camera draws the layer of " + control.name);
        return null;
    }

    /// The world point under the touch of an item, at the item's depth,
    /// through the UI camera that draws the control; false, with the
    /// item's own position, when no UI camera draws it.
    public bool TouchToWorld(GameObject control, Pix2dUIItem item, out Vector3 world)
    {
        world = item.transform.position;
        Camera camera = GetUICameraForControl(control);
        if (camera == null)
            return false;
        Vector2 point = item.Touch.Position;
        float z = world.z;
        world = camera.ScreenToWorldPoint(new Vector3(point.x, point.y, z - camera.transform.position.z));
        world.z = z;
        return true;
    }

    /// Pressed items inside the given item lose their press without a click.
    public void CancelChildPresses(Pix2dUIItem item)
    {
        if (useMultiTouch)
        {
            for (int i = 0; i < MaxTouches; ++i)
            {
                Pix2dUIItem held = touchHitItems[i];
                if (held != null && item.IsAncestorOf(held))
                    held.CurrentOverItem(item);
            }
        }
        else if (pressedItem != null && item.IsAncestorOf(pressedItem))
        {
            pressedItem.CurrentOverItem(item);
        }
    }

    void Awake()
    {
        if (instance == null)
        {
            instance = this;
            if (transform.childCount > 0)
                Debug.LogError("Pix2d: the UI manager's object should have no children");
            if (Application.isPlaying)
                Object.DontDestroyOnLoad(gameObject);
        }
        else if (instance != this)
        {
            Debug.Log("Pix2d UI: a second UI manager hands its camera over and removes itself");
            if (uiCamera != null)
            {
                AddCameraComponent(uiCamera);
                uiCamera = null;
            }
            Destroy(this);
            return;
        }
        Pix2dUITime.Init();
        if (!hoverTracking)
            checkForHovers = false;
    }

    void Start()
    {
        if (uiCamera != null)
        {
            Debug.Log("Pix2d UI: the manager's camera setting becomes a UI camera component");
            AddCameraComponent(uiCamera);
            uiCamera = null;
        }
        if (allCameras.Count == 0)
            Debug.LogError("Pix2d: no UI camera is registered, so touches find no items");
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void AddCameraComponent(Camera camera)
    {
        if (camera.GetComponent<Pix2dUICamera>() == null)
            camera.gameObject.AddComponent<Pix2dUICamera>().raycastMask = legacyCameraMask;
    }

    void SortCameras()
    {
        sortedCameras.Clear();
        for (int i = 0; i < allCameras.Count; ++i)
            if (allCameras[i] != null)
                sortedCameras.Add(allCameras[i]);
        // An insertion sort over the few cameras: List.Sort wraps the
        // comparer in a new delegate on every call.
        for (int i = 1; i < sortedCameras.Count; ++i)
        {
            Pix2dUICamera camera = sortedCameras[i];
            int j = i - 1;
            for (; j >= 0 && cameraOrder.Compare(sortedCameras[j], camera) > 0; --j)
                sortedCameras[j + 1] = sortedCameras[j];
            sortedCameras[j + 1] = camera;
        }
    }

    void Update()
    {
        FramePass();
    }

    void FramePass()
    {
        Pix2dUITime.Update();
        if (!inputEnabled)
            return;
        SortCameras();
        if (useMultiTouch)
            MultiTouchPass();
        else
            SingleTouchPass();
        if (FrameUpdate != null)
            FrameUpdate();
        if (WheelScrolled != null)
        {
            float wheel = Input.GetAxis(WheelAxis);
            if (wheel != 0f)
                WheelScrolled(wheel);
        }
    }

    Pix2dUIItem RaycastForItem(Vector2 point)
    {
        int count = sortedCameras.Count;
        for (int i = 0; i < count; ++i)
        {
            Pix2dUICamera camera = sortedCameras[i];
            Camera host = camera.HostCamera;
            if (host == null)
                continue;
            if (camera.Kind == Pix2dUICamera.RaycastKind.Ray3D)
            {
                Ray ray = host.ScreenPointToRay(new Vector3(point.x, point.y, 0f));
                if (Physics.Raycast(ray, out rayHit, host.farClipPlane - host.nearClipPlane, camera.FilteredMask.value))
                    return rayHit.collider.GetComponent<Pix2dUIItem>();
            }
            else if (camera.Kind == Pix2dUICamera.RaycastKind.Point2D)
            {
                Vector3 world = host.ScreenToWorldPoint(new Vector3(point.x, point.y, 0f));
                Collider2D hit = Physics2D.OverlapPoint(new Vector2(world.x, world.y), camera.FilteredMask.value,
                                                        float.NegativeInfinity, float.PositiveInfinity);
                if (hit != null)
                    return hit.GetComponent<Pix2dUIItem>();
            }
        }
        return null;
    }

    static TouchPhase HeldPhase(bool wentUp, Vector2 delta)
    {
        if (wentUp)
            return TouchPhase.Ended;
        return delta == Vector2.zero ? TouchPhase.Stationary : TouchPhase.Moved;
    }

    void SingleTouchPass()
    {
        beganTouch = heldTouch = currentTouch = new Pix2dUITouch();
        hitItem = null;
        bool began = false, held = false, newPress = false;
        if (inputEnabled)
        {
            int touchCount = Input.touchCount;
            if (touchCount < 1)
            {
                Vector2 mouse = Input.mousePosition;
                bool up = Input.GetMouseButtonUp(0);
                if (Input.GetMouseButtonDown(0))
                {
                    beganTouch = new Pix2dUITouch(TouchPhase.Began, mouseFingerId, mouse, Vector2.zero, 0f);
                    began = newPress = true;
                }
                else if (up || Input.GetMouseButton(0))
                {
                    Vector2 delta = pressedItem != null ? pressTouch.Position - mouse : Vector2.zero;
                    heldTouch = new Pix2dUITouch(HeldPhase(up, delta), mouseFingerId, mouse, delta, Pix2dUITime.deltaTime);
                    held = true;
                }
            }
            else
            {
                for (int i = 0; i < touchCount; ++i)
                {
                    Touch touch = Input.GetTouch(i);
                    if (touch.phase == TouchPhase.Began)
                    {
                        beganTouch = new Pix2dUITouch(touch);
                        began = newPress = true;
                    }
                    else if (pressedItem != null && touch.fingerId == pressTouch.FingerId)
                    {
                        heldTouch = new Pix2dUITouch(touch);
                        held = true;
                    }
                }
                checkForHovers = false;
            }
        }
        if (began)
            currentTouch = beganTouch;
        else if (held)
            currentTouch = heldTouch;

        if (began || held)
        {
            hitItem = RaycastForItem(currentTouch.Position);
            TouchPhase phase = currentTouch.Phase;
            if (phase == TouchPhase.Began)
            {
                if (pressedItem != null)
                {
                    pressedItem.CurrentOverItem(hitItem);
                    if (pressedItem == hitItem)
                    {
                        pressTouch = currentTouch;
                    }
                    else if (pressedItem != null)
                    {
                        pressedItem.Release();
                        pressedItem = null;
                    }
                }
                if (hitItem != null)
                    hitItem.Press(currentTouch);
                pressedItem = hitItem;
                pressTouch = currentTouch;
            }
            else if (phase == TouchPhase.Ended)
            {
                if (pressedItem != null)
                {
                    pressedItem.CurrentOverItem(hitItem);
                    if (pressedItem != null) pressedItem.UpdateTouch(currentTouch);
                    if (pressedItem != null) pressedItem.Release();
                    pressedItem = null;
                }
            }
            else if (pressedItem != null)
            {
                pressedItem.CurrentOverItem(hitItem);
                if (pressedItem != null)
                    pressedItem.UpdateTouch(currentTouch);
            }
        }
        else if (pressedItem != null)
        {
            pressedItem.CurrentOverItem(null);
            if (pressedItem != null)
                pressedItem.Release();
            pressedItem = null;
        }

        if (checkForHovers)
            HoverStep(began, held);

        if (newPress && AnyPress != null)
            AnyPress();
    }

    void HoverStep(bool began, bool held)
    {
        if (inputEnabled)
        {
            if (!began && !held && !Input.GetMouseButton(0))
                hitItem = RaycastForItem(Input.mousePosition);
            else if (Input.GetMouseButton(0))
                hitItem = null;
        }
        if (hitItem == null || !hitItem.hoverEnabled)
        {
            if (hoverItem != null)
                hoverItem.HoverOut(null);
        }
        else
        {
            bool same = hitItem.HoverOver(hoverItem);
            if (!same && hoverItem != null)
                hoverItem.HoverOut(hitItem);
            hoverItem = hitItem;
        }
    }

    void MultiTouchPass()
    {
        frameTouchCount = 0;
        bool newPress = false;
        if (inputEnabled)
        {
            int touchCount = Input.touchCount;
            if (touchCount < 1)
            {
                Vector2 mouse = Input.mousePosition;
                bool up = Input.GetMouseButtonUp(0);
                if (Input.GetMouseButtonDown(0))
                {
                    frameTouches[frameTouchCount++] = new Pix2dUITouch(TouchPhase.Began, mouseFingerId, mouse, Vector2.zero, 0f);
                    mousePressPosition = mouse;
                }
                else if (up || Input.GetMouseButton(0))
                {
                    Vector2 delta = mousePressPosition - mouse;
                    frameTouches[frameTouchCount++] = new Pix2dUITouch(HeldPhase(up, delta), mouseFingerId, mouse, delta, Pix2dUITime.deltaTime);
                }
            }
            else
            {
                for (int i = 0; i < touchCount && frameTouchCount < MaxTouches; ++i)
                    frameTouches[frameTouchCount++] = new Pix2dUITouch(Input.GetTouch(i));
            }
        }
        for (int i = 0; i < frameTouchCount; ++i)
            touchHitItems[i] = RaycastForItem(frameTouches[i].Position);

        for (int i = 0; i < pressedItems.Count; ++i)
        {
            Pix2dUIItem item = pressedItems[i];
            if (item == null)
                continue;
            int finger = item.Touch.FingerId;
            int slot = -1;
            for (int s = 0; s < frameTouchCount; ++s)
                if (frameTouches[s].FingerId == finger)
                {
                    slot = s;
                    break;
                }
            if (slot < 0)
            {
                item.CurrentOverItem(null);
                if (item != null) item.Release();
                pressedItems.RemoveAt(i--);
                continue;
            }
            Pix2dUIItem hit = touchHitItems[slot];
            TouchPhase phase = frameTouches[slot].Phase;
            item.CurrentOverItem(hit);
            if (phase == TouchPhase.Began)
            {
                if (item != hit)
                {
                    if (item != null) item.Release();
                    pressedItems.RemoveAt(i--);
                }
            }
            else if (phase == TouchPhase.Ended)
            {
                if (item != null) item.UpdateTouch(frameTouches[slot]);
                if (item != null) item.Release();
                pressedItems.RemoveAt(i--);
            }
            else if (item != null)
            {
                item.UpdateTouch(frameTouches[slot]);
            }
        }

        for (int i = 0; i < frameTouchCount; ++i)
        {
            if (frameTouches[i].Phase != TouchPhase.Began)
                continue;
            Pix2dUIItem hit = touchHitItems[i];
            if (hit != null && hit.Press(frameTouches[i]))
                pressedItems.Add(hit);
            newPress = true;
        }
        if (newPress && AnyPress != null)
            AnyPress();
    }
}
