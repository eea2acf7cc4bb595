using System.Collections.Generic;
using VeltoEngine;

/// Shows the selected string of a list; its button opens the list below
/// it as a column of template clones, and a click on one selects it and
/// closes the list. At most one entry looks hovered at a time.
public class Pix2dUIDropDownMenu : MonoBehaviour
{
    public const string EntryName = "Entry";

    public Pix2dUIItem dropDownButton;
    public Pix2dTextMesh selectedLabel;
    public Pix2dUIDropDownItem itemTemplate;
    public string[] startingItems;
    public List<string> items = new List<string>();
    public string selectionMessageName = "";
    public List<Pix2dUIDropDownItem> itemControls = new List<Pix2dUIDropDownItem>();
    public Pix2dUILayout menuLayout;
    public Pix2dUILayout templateLayout;
    public event System.Action SelectedItemChanged;
    public float headerHeight;
    public int startIndex;
    public int index;
    bool isExpanded;

    public List<string> ItemList { get { return items; } set { items = value; } }

    public int Index
    {
        get { return index; }
        set
        {
            index = Mathf.Clamp(value, 0, items.Count - 1);
            ApplySelection();
        }
    }

    public string SelectedItem { get { return index >= 0 && index < items.Count ? items[index] : ""; } }

    public GameObject MessageTarget
    {
        get { return dropDownButton != null ? dropDownButton.sendMessageTarget : null; }
        set
        {
            if (dropDownButton != null && dropDownButton.sendMessageTarget != value)
                dropDownButton.sendMessageTarget = value;
        }
    }

    public Pix2dUILayout MenuLayout { get { return menuLayout; } set { menuLayout = value; } }

    public Pix2dUILayout TemplateLayout { get { return templateLayout; } set { templateLayout = value; } }

    public bool IsExpanded { get { return isExpanded; } }

    void OnEnable()
    {
        if (dropDownButton != null)
            dropDownButton.OnPress += OnDropDownButtonPress;
    }

    void OnDisable()
    {
        if (dropDownButton != null)
            dropDownButton.OnPress -= OnDropDownButtonPress;
    }

    void Start()
    {
        if (dropDownButton == null || selectedLabel == null || itemTemplate == null)
            Debug.LogError("Pix2d: drop-down menu " + name + " needs its button, selected label and item template");
        if (startingItems != null)
            items.AddRange(startingItems);
        index = startIndex;
        if (itemTemplate != null)
            itemTemplate.gameObject.SetActive(false);
        RefreshList();
    }

    void OnDestroy()
    {
        for (int i = 0; i < itemControls.Count; ++i)
        {
            Pix2dUIDropDownItem entry = itemControls[i];
            if (entry == null)
                continue;
            entry.ItemSelected -= OnItemSelected;
            if (entry.hoverButton != null)
                entry.hoverButton.OverChanged -= OnItemOverChanged;
        }
    }

    public void RefreshList()
    {
        for (int i = items.Count; i < itemControls.Count; ++i)
            if (itemControls[i] != null)
                itemControls[i].gameObject.SetActive(false);
        while (itemControls.Count < items.Count && itemTemplate != null)
            itemControls.Add(CreateItem());
        bool layouts = menuLayout != null && templateLayout != null;
        int placed = System.Math.Min(items.Count, itemControls.Count);
        for (int j = 0; j < placed; ++j)
        {
            Pix2dUIDropDownItem entry = itemControls[j];
            Vector3 p = entry.transform.localPosition;
            double y = layouts
                ? (double)menuLayout.boundsMin.y - j * ((double)templateLayout.boundsMax.y - templateLayout.boundsMin.y)
                : -(double)headerHeight - j * (double)entry.height;
            p.y = (float)y;
            entry.transform.localPosition = p;
            if (entry.label != null)
                entry.LabelText = items[j];
            entry.index = j;
        }
        ApplySelection();
    }

    Pix2dUIDropDownItem CreateItem()
    {
        Transform template = itemTemplate.transform;
        GameObject copy = Object.Instantiate(itemTemplate.gameObject) as GameObject;
        copy.name = EntryName;
        Transform placed = copy.transform;
        placed.parent = transform;
        placed.localPosition = template.localPosition;
        placed.localRotation = template.localRotation;
        placed.localScale = template.localScale;
        Pix2dUIDropDownItem entry = copy.GetComponent<Pix2dUIDropDownItem>();
        entry.ItemSelected += OnItemSelected;
        entry.hoverButton = copy.GetComponent<Pix2dUIUpDownHoverButton>();
        if (entry.hoverButton != null)
            entry.hoverButton.OverChanged += OnItemOverChanged;
        return entry;
    }

    void ApplySelection()
    {
        if (index < 0 || index >= items.Count)
            index = 0;
        if (selectedLabel != null)
        {
            selectedLabel.text = items.Count > 0 ? items[index] : "";
            Pix2dTextMesh.Commit();
        }
        if (SelectedItemChanged != null)
            SelectedItemChanged();
        GameObject target = MessageTarget;
        if (target != null && !string.IsNullOrEmpty(selectionMessageName))
            target.SendMessage(selectionMessageName, this, SendMessageOptions.RequireReceiver);
    }

    void OnDropDownButtonPress()
    {
        if (isExpanded)
            Collapse();
        else
            Expand();
    }

    void Expand()
    {
        isExpanded = true;
        int shown = System.Math.Min(items.Count, itemControls.Count);
        for (int i = 0; i < shown; ++i)
            itemControls[i].gameObject.SetActive(true);
        if (index < itemControls.Count && itemControls[index].hoverButton != null)
            itemControls[index].hoverButton.IsOver = true;
    }

    void Collapse()
    {
        isExpanded = false;
        for (int i = 0; i < itemControls.Count; ++i)
            itemControls[i].gameObject.SetActive(false);
    }

    void OnItemSelected(Pix2dUIDropDownItem entry)
    {
        if (isExpanded)
            Collapse();
        Index = entry.index;
    }

    void OnItemOverChanged(Pix2dUIUpDownHoverButton button)
    {
        if (!button.IsOver)
            return;
        for (int i = 0; i < itemControls.Count; ++i)
        {
            Pix2dUIUpDownHoverButton other = itemControls[i].hoverButton;
            if (other != null && other != button)
                other.IsOver = false;
        }
    }
}
