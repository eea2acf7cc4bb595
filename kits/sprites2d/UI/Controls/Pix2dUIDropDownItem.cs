using VeltoEngine;

/// One entry of a drop-down list: a clone of the menu's template that
/// shows its string and reports a click on its item.
public class Pix2dUIDropDownItem : Pix2dUIBaseItemControl
{
    public Pix2dTextMesh label;
    public Pix2dUIUpDownHoverButton hoverButton;
    public event System.Action<Pix2dUIDropDownItem> ItemSelected;
    public float height;
    public int index;

    public int Index { get { return index; } set { index = value; } }

    public string LabelText
    {
        get { return label != null ? label.text : ""; }
        set
        {
            if (label == null)
                return;
            label.text = value;
            Pix2dTextMesh.Commit();
        }
    }

    void OnEnable()
    {
        if (uiItem != null)
            uiItem.OnClick += OnItemClick;
    }

    void OnDisable()
    {
        if (uiItem != null)
            uiItem.OnClick -= OnItemClick;
    }

    void OnItemClick()
    {
        if (ItemSelected != null)
            ItemSelected(this);
    }
}
