using VeltoEngine;

/// Moves its object with the finger that presses its item, keeping the
/// offset between the object and the finger's world point at the press.
public class Pix2dUIDragItem : Pix2dUIBaseItemControl
{
    public int reserved;
    Vector3 dragOffset;
    bool dragging;

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.OnPress += OnDragPress;
        uiItem.OnRelease += OnDragRelease;
    }

    void OnDisable()
    {
        if (uiItem != null)
        {
            uiItem.OnPress -= OnDragPress;
            uiItem.OnRelease -= OnDragRelease;
        }
        if (dragging)
        {
            Pix2dUIManager manager = Pix2dUIManager.InstanceIfExists;
            if (manager != null)
                manager.FrameUpdate -= UpdateDrag;
            dragging = false;
        }
    }

    /// The finger's world point at the object's depth, plus the drag
    /// offset; without a UI camera the object's position stays.
    Vector3 TouchToWorld()
    {
        Vector3 world;
        if (!Pix2dUIManager.Instance.TouchToWorld(gameObject, uiItem, out world))
            return transform.position;
        return world + dragOffset;
    }

    void OnDragPress()
    {
        if (!dragging)
            Pix2dUIManager.Instance.FrameUpdate += UpdateDrag;
        dragging = true;
        dragOffset = Vector3.zero;
        dragOffset = transform.position - TouchToWorld();
    }

    void UpdateDrag()
    {
        transform.position = TouchToWorld();
    }

    void OnDragRelease()
    {
        if (dragging)
            Pix2dUIManager.Instance.FrameUpdate -= UpdateDrag;
        dragging = false;
    }
}
