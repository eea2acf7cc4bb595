using VeltoEngine;

/// Steps through a list of state objects, one per state, on each click
/// (or press) of its item, wrapping from the last to the first.
public class Pix2dUIMultiStateToggleButton : Pix2dUIBaseItemControl
{
    public GameObject[] stateObjects;
    public string stateMessageName = "";
    public event System.Action<Pix2dUIMultiStateToggleButton> StateChanged;
    public bool advanceOnPress;
    public int index;

    int StateCount { get { return stateObjects == null ? 0 : stateObjects.Length; } }

    public int Index
    {
        get { return index; }
        set
        {
            int clamped = Mathf.Clamp(value, 0, Mathf.Max(0, StateCount - 1));
            if (clamped == index)
                return;
            index = clamped;
            RefreshStateObjects();
            if (StateChanged != null)
                StateChanged(this);
            SendItemMessage(stateMessageName, this);
        }
    }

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

    void OnItemClick() { if (!advanceOnPress) Advance(); }
    void OnItemPress() { if (advanceOnPress) Advance(); }

    void Advance()
    {
        int next = index + 1;
        if (next >= StateCount)
            next = 0;
        Index = next;
    }

    void RefreshStateObjects()
    {
        for (int i = 0; i < StateCount; ++i)
        {
            GameObject state = stateObjects[i];
            if (state == null)
                continue;
            if (i == index)
            {
                if (!state.activeInHierarchy)
                    state.SetActive(true);
            }
            else if (state.activeInHierarchy)
            {
                state.SetActive(false);
            }
        }
    }
}
