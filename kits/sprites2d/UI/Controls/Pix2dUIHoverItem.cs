using VeltoEngine;

/// Shows one of two objects, as the pointer hovers its item or not.
public class Pix2dUIHoverItem : Pix2dUIBaseItemControl
{
    public GameObject outStateObject;
    public GameObject overStateObject;
    public string hoverMessageName = "";
    public event System.Action<Pix2dUIHoverItem> HoverChanged;
    bool isOver;

    public bool IsOver
    {
        get { return isOver; }
        set
        {
            if (value == isOver)
                return;
            isOver = value;
            RefreshStateObjects();
            if (HoverChanged != null)
                HoverChanged(this);
            SendItemMessage(hoverMessageName, this);
        }
    }

    void Start() { RefreshStateObjects(); }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.OnHoverEnter += OnItemHoverEnter;
        uiItem.OnHoverExit += OnItemHoverExit;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.OnHoverEnter -= OnItemHoverEnter;
        uiItem.OnHoverExit -= OnItemHoverExit;
    }

    void OnItemHoverEnter() { IsOver = true; }
    void OnItemHoverExit() { IsOver = false; }

    void RefreshStateObjects()
    {
        SetObjectActiveIfExists(overStateObject, isOver);
        SetObjectActiveIfExists(outStateObject, !isOver);
    }
}
