using VeltoEngine;

/// A drop-down menu of five strings on the right of the scroll scene:
/// its button at (2.2, 0.4), its entries 0.3 apart below it. Prints each
/// change as "uidrop <frame> <open> <index> '<label>' <selections>".
public class UIDropDownProbe : MonoBehaviour
{
    Pix2dUIDropDownMenu menu;
    int selections;
    string last;

    static BoxCollider2D Box(GameObject go)
    {
        BoxCollider2D box = go.AddComponent<BoxCollider2D>();
        box.size = new Vector2(1f, 0.25f);
        return box;
    }

    void Start()
    {
        GameObject go = new GameObject("Menu");
        go.transform.position = new Vector3(2.2f, 0.4f, 0f);
        Box(go);
        menu = go.AddComponent<Pix2dUIDropDownMenu>();
        menu.enabled = false;
        menu.dropDownButton = go.AddComponent<Pix2dUIItem>();
        menu.selectedLabel = new GameObject("Selected").AddComponent<Pix2dTextMesh>();
        GameObject template = new GameObject("Template");
        template.transform.parent = go.transform;
        template.transform.localPosition = Vector3.zero;
        Box(template);
        Pix2dUIDropDownItem entry = template.AddComponent<Pix2dUIDropDownItem>();
        entry.uiItem = template.AddComponent<Pix2dUIItem>();
        entry.height = 0.3f;
        GameObject label = new GameObject("EntryLabel");
        label.transform.parent = template.transform;
        entry.label = label.AddComponent<Pix2dTextMesh>();
        menu.itemTemplate = entry;
        menu.startingItems = new[] { "zero", "one", "two", "three", "four" };
        menu.headerHeight = 0.3f;
        menu.SelectedItemChanged += () => ++selections;
        menu.enabled = true;
    }

    void LateUpdate()
    {
        if (menu == null)
            return;
        string now = (menu.IsExpanded ? 1 : 0) + " " + menu.Index + " '" + menu.selectedLabel.text + "' " + selections;
        if (now == last)
            return;
        last = now;
        Debug.Log("uidrop " + Time.frameCount + " " + now);
    }
}
