using VeltoEngine;

/// Keeps at most one of its toggle buttons on: a button switched on by
/// the user switches the others off, and the one that is on cannot be
/// switched off by the user.
public class Pix2dUIToggleButtonGroup : MonoBehaviour
{
    public Pix2dUIToggleButton[] toggleButtons;
    public GameObject sendMessageTarget;
    Pix2dUIToggleButton selectedButton;
    public string changeMessageName = "";
    public event System.Action<Pix2dUIToggleButtonGroup> SelectionChanged;
    public int selectedIndex;

    public Pix2dUIToggleButton[] ToggleButtons { get { return toggleButtons; } }

    public int SelectedIndex
    {
        get { return selectedIndex; }
        set
        {
            if (value == selectedIndex)
                return;
            selectedIndex = value;
            ApplySelectedIndex();
        }
    }

    public Pix2dUIToggleButton SelectedButton
    {
        get { return selectedButton; }
        set { OnButtonToggled(value); }
    }

    protected virtual void Start() { Setup(); }

    public void AddNewToggleButtons(Pix2dUIToggleButton[] buttons)
    {
        ClearToggleButtons();
        toggleButtons = buttons;
        Setup();
    }

    void Setup()
    {
        if (toggleButtons != null)
            foreach (Pix2dUIToggleButton button in toggleButtons)
            {
                if (button == null)
                    continue;
                button.InToggleGroup = true;
                button.IsOn = false;
                button.Toggled += OnButtonToggled;
            }
        ApplySelectedIndex();
    }

    void ClearToggleButtons()
    {
        if (toggleButtons == null)
            return;
        foreach (Pix2dUIToggleButton button in toggleButtons)
        {
            if (button == null)
                continue;
            button.InToggleGroup = false;
            button.Toggled -= OnButtonToggled;
            button.IsOn = false;
        }
    }

    void ApplySelectedIndex()
    {
        int count = toggleButtons == null ? 0 : toggleButtons.Length;
        if (selectedIndex < 0 || selectedIndex >= count)
        {
            selectedIndex = -1;
            OnButtonToggled(null);
        }
        else if (toggleButtons[selectedIndex] != null)
        {
            toggleButtons[selectedIndex].IsOn = true;
        }
    }

    void OnButtonToggled(Pix2dUIToggleButton button)
    {
        if (button != null && !button.IsOn)
            return;
        if (toggleButtons != null)
            foreach (Pix2dUIToggleButton other in toggleButtons)
                if (other != null && other != button)
                    other.IsOn = false;
        if (button == selectedButton)
            return;
        selectedButton = button;
        selectedIndex = -1;
        if (button != null && toggleButtons != null)
            selectedIndex = System.Array.IndexOf(toggleButtons, button);
        if (SelectionChanged != null)
            SelectionChanged(this);
        if (sendMessageTarget != null && !string.IsNullOrEmpty(changeMessageName))
            sendMessageTarget.SendMessage(changeMessageName, this, SendMessageOptions.RequireReceiver);
    }
}
