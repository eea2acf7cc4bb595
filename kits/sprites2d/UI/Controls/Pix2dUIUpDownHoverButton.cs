using VeltoEngine;

/// Shows an up, a down and a hover object as its item is pressed or
/// hovered, and reports when it starts or stops being "over" (down or
/// hovered).
public class Pix2dUIUpDownHoverButton : Pix2dUIBaseItemControl
{
    public GameObject upStateObject;
    public GameObject downStateObject;
    public GameObject hoverStateObject;
    public string overMessageName = "";
    public event System.Action<Pix2dUIUpDownHoverButton> OverChanged;
    public bool endOnRelease;
    bool isDown;
    bool isHover;

    public bool EndOnRelease { get { return endOnRelease; } set { endOnRelease = value; } }

    public bool IsOver
    {
        get { return isDown || isHover; }
        set
        {
            if (value == isDown && !isHover)
                return;
            if (value)
                isHover = true;
            else if (isDown && isHover)
                isDown = isHover = false;
            else if (isDown)
                isDown = false;
            else
                isHover = false;
            ShowState();
            RaiseOverChanged();
            SendItemMessage(overMessageName, this);
        }
    }

    void Start() { ShowState(); }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.OnPress += Down;
        if (endOnRelease) uiItem.OnRelease += Up;
        else uiItem.OnPressEnd += Up;
        uiItem.OnHoverEnter += HoverEnter;
        uiItem.OnHoverExit += HoverExit;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.OnPress -= Down;
        uiItem.OnRelease -= Up;
        uiItem.OnPressEnd -= Up;
        uiItem.OnHoverEnter -= HoverEnter;
        uiItem.OnHoverExit -= HoverExit;
    }

    void RaiseOverChanged()
    {
        if (OverChanged != null)
            OverChanged(this);
    }

    void Down()
    {
        if (isDown) return;
        isDown = true;
        ShowState();
        if (!isHover) RaiseOverChanged();
    }

    void Up()
    {
        if (!isDown) return;
        isDown = false;
        ShowState();
        if (!isHover) RaiseOverChanged();
    }

    void HoverEnter()
    {
        if (isHover) return;
        isHover = true;
        ShowState();
        if (!isDown) RaiseOverChanged();
    }

    void HoverExit()
    {
        if (!isHover) return;
        isHover = false;
        ShowState();
        if (!isDown) RaiseOverChanged();
    }

    void ShowState()
    {
        SetObjectActiveIfExists(upStateObject, !isDown && !isHover);
        if (downStateObject != hoverStateObject)
        {
            SetObjectActiveIfExists(downStateObject, isDown);
            SetObjectActiveIfExists(hoverStateObject, isHover);
        }
        else
        {
            SetObjectActiveIfExists(downStateObject, isDown || isHover);
        }
    }
}
