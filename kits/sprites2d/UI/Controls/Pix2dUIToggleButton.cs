using VeltoEngine;

/// A two-state button flipped by a click (or a press) on its item. In a
/// toggle button group a button that is on cannot be switched off by the
/// user, only by the group or by code.
public class Pix2dUIToggleButton : Pix2dUIBaseItemControl
{
    public GameObject offStateObject;
    public GameObject onStateObject;
    public string toggleMessageName = "";
    public event System.Action<Pix2dUIToggleButton> Toggled;
    public bool toggleOnPress;
    public bool isOn = true;
    public bool inToggleGroup;

    public bool IsOn
    {
        get { return isOn; }
        set
        {
            if (value == isOn)
                return;
            isOn = value;
            RefreshStateObjects();
            if (Toggled != null)
                Toggled(this);
        }
    }

    public bool InToggleGroup { get { return inToggleGroup; } set { inToggleGroup = value; } }

    void Start() { RefreshStateObjects(); }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.OnClick += OnItemClick;
        uiItem.OnPress += OnItemPress;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.OnClick -= OnItemClick;
        uiItem.OnPress -= OnItemPress;
    }

    void OnItemClick() { if (!toggleOnPress) ToggleByUser(); }
    void OnItemPress() { if (toggleOnPress) ToggleByUser(); }

    void ToggleByUser()
    {
        if (isOn && inToggleGroup)
            return;
        isOn = !isOn;
        RefreshStateObjects();
        if (Toggled != null)
            Toggled(this);
        SendItemMessage(toggleMessageName, this);
    }

    void RefreshStateObjects()
    {
        SetObjectActiveIfExists(offStateObject, !isOn);
        SetObjectActiveIfExists(onStateObject, isOn);
    }
}
