using VeltoEngine;

/// Makes its object touchable: the UI manager finds it under a pointer
/// through its collider and calls it. It keeps its pressed and hovered
/// state, raises its notifications (the event, its twin with the item,
/// then a script message to the target) and forwards every call to its
/// parent item, so a button of several touchable parts acts as one.
public class Pix2dUIItem : MonoBehaviour
{
    public GameObject sendMessageTarget;
    public string pressMessageName = "";
    public string pressEndMessageName = "";
    public string clickMessageName = "";
    public string releaseMessageName = "";
    public Transform[] reservedTransforms1 = new Transform[0];
    public Transform[] reservedTransforms2 = new Transform[0];
    public Pix2dUIItem parentItem;

    public event System.Action OnPress;
    public event System.Action OnPressEnd;
    public event System.Action OnClick;
    public event System.Action OnRelease;
    public event System.Action OnHoverEnter;
    public event System.Action OnHoverExit;
    public event System.Action<Pix2dUIItem> OnPressItem;
    public event System.Action<Pix2dUIItem> OnPressEndItem;
    public event System.Action<Pix2dUIItem> OnClickItem;
    public event System.Action<Pix2dUIItem> OnReleaseItem;
    public event System.Action<Pix2dUIItem> OnHoverEnterItem;
    public event System.Action<Pix2dUIItem> OnHoverExitItem;

    public bool isChildItem;
    public bool pressFromChildren;
    public bool hoverEnabled;
    bool isPressed;
    bool isHoverOver;
    Pix2dUITouch touch;

    public bool IsPressed { get { return isPressed; } }
    public Pix2dUITouch Touch { get { return touch; } }
    public Pix2dUIItem ParentItem { get { return parentItem; } set { parentItem = value; } }
    public bool IsChildItem { get { return isChildItem; } set { isChildItem = value; } }

    public void UpdateParent() { parentItem = FindParentItem(); }
    public void RemoveParent() { parentItem = null; }

    void Awake()
    {
        if (isChildItem)
            UpdateParent();
    }

    void Start()
    {
        if (Pix2dUIManager.Instance == null)
            Debug.LogError("Pix2d: UI item " + name + " found no UI manager");
        if (isChildItem && parentItem == null)
            UpdateParent();
    }

    public bool Press(Pix2dUITouch pressTouch) { return Press(pressTouch, null); }

    public bool Press(Pix2dUITouch pressTouch, Pix2dUIItem sendingChild)
    {
        if (isPressed)
            return false;
        touch = pressTouch;
        if ((pressFromChildren || sendingChild == null) && enabled)
        {
            isPressed = true;
            NotifyPress();
        }
        if (parentItem != null)
            parentItem.Press(pressTouch, this);
        return true;
    }

    public void UpdateTouch(Pix2dUITouch newTouch)
    {
        touch = newTouch;
        if (parentItem != null)
            parentItem.UpdateTouch(newTouch);
    }

    public void Release()
    {
        if (isPressed)
        {
            isPressed = false;
            NotifyPressEnd();
            NotifyClick();
        }
        NotifyRelease();
        if (parentItem != null)
            parentItem.Release();
    }

    /// The press ends without a click; nothing is forwarded.
    public void ExitPress()
    {
        if (!isPressed)
            return;
        isPressed = false;
        NotifyPressEnd();
    }

    /// Tells the item what is now under its pressing touch: leaving for
    /// anything but one of its own descendants ends its press.
    public void CurrentOverItem(Pix2dUIItem over)
    {
        if (over == this)
            return;
        if (isPressed)
        {
            if (IsAncestorOf(over))
                return;
            ExitPress();
        }
        if (parentItem != null)
            parentItem.CurrentOverItem(over);
    }

    /// Answers whether the previous item is this one or a hover-enabled
    /// ancestor reached, so the manager keeps that hover.
    public bool HoverOver(Pix2dUIItem previous)
    {
        if (!isHoverOver)
        {
            if (OnHoverEnter != null) OnHoverEnter();
            if (OnHoverEnterItem != null) OnHoverEnterItem(this);
            isHoverOver = true;
        }
        bool same = previous == this;
        if (parentItem != null && parentItem.hoverEnabled)
            same = parentItem.HoverOver(previous) || same;
        return same;
    }

    public void HoverOut(Pix2dUIItem next)
    {
        if (isHoverOver)
        {
            if (OnHoverExit != null) OnHoverExit();
            if (OnHoverExitItem != null) OnHoverExitItem(this);
            isHoverOver = false;
        }
        if (parentItem != null && parentItem.hoverEnabled)
        {
            if (next == null)
                parentItem.HoverOut(null);
            else if (!parentItem.IsAncestorOf(next) && parentItem != next)
                parentItem.HoverOut(next);
        }
    }

    public bool IsAncestorOf(Pix2dUIItem other)
    {
        if (other == null || other == this)
            return false;
        // Bounded, so a parent chain made into a loop by code cannot hang the pass.
        Pix2dUIItem step = other.parentItem;
        for (int guard = 0; step != null && guard < 1024; ++guard)
        {
            if (step == this)
                return true;
            step = step.parentItem;
        }
        return false;
    }

    public Pix2dUIItem FindParentItem()
    {
        for (Transform t = transform.parent; t != null; t = t.parent)
        {
            Pix2dUIItem item = t.GetComponent<Pix2dUIItem>();
            if (item != null)
                return item;
        }
        return null;
    }

    /// All four notifications in order, leaving every state and parent alone.
    public void SimulateClick()
    {
        NotifyPress();
        NotifyPressEnd();
        NotifyClick();
        NotifyRelease();
    }

    void NotifyPress()
    {
        if (OnPress != null) OnPress();
        if (OnPressItem != null) OnPressItem(this);
        SendNotification(pressMessageName);
    }

    void NotifyPressEnd()
    {
        if (OnPressEnd != null) OnPressEnd();
        if (OnPressEndItem != null) OnPressEndItem(this);
        SendNotification(pressEndMessageName);
    }

    void NotifyClick()
    {
        if (OnClick != null) OnClick();
        if (OnClickItem != null) OnClickItem(this);
        SendNotification(clickMessageName);
    }

    void NotifyRelease()
    {
        if (OnRelease != null) OnRelease();
        if (OnReleaseItem != null) OnReleaseItem(this);
        SendNotification(releaseMessageName);
    }

    void SendNotification(string methodName)
    {
        if (sendMessageTarget != null && !string.IsNullOrEmpty(methodName))
            sendMessageTarget.SendMessage(methodName, this, SendMessageOptions.RequireReceiver);
    }
}
