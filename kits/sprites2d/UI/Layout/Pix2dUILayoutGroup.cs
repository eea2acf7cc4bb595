using VeltoEngine;

/// A layout that places its entries itself instead of snapping them, and
/// reports the size of what it placed.
public abstract class Pix2dUILayoutGroup : Pix2dUILayout
{
    public event System.Action ContentChanged;
    public Vector2 innerSize = Vector2.zero;

    public Vector2 InnerSize { get { return innerSize; } }

    public override void Reshape(Vector3 dMin, Vector3 dMax, bool updateChildren)
    {
        boundsMin += dMin;
        boundsMax += dMax;
        Vector3 offset = new Vector3(boundsMin.x, boundsMax.y, 0f);
        // The corners are local: a scaled or turned group moves by the world form.
        transform.position += transform.localToWorldMatrix.MultiplyVector(offset);
        boundsMin -= offset;
        boundsMax -= offset;
        DoChildLayout();
        if (ContentChanged != null)
            ContentChanged();
    }

    public abstract void DoChildLayout();

    public void AddLayout(Pix2dUILayout child, Pix2dUILayoutEntry entry)
    {
        InsertLayout(child, entry, entries.Count);
    }

    public void InsertLayout(Pix2dUILayout child, Pix2dUILayoutEntry entry, int index)
    {
        entry.gameObj = child.gameObject;
        entry.layout = child;
        entries.Insert(index, entry);
        child.transform.parent = transform;
        Refresh();
    }

    public void RemoveLayout(Pix2dUILayout child)
    {
        for (int i = 0; i < entries.Count; ++i)
        {
            if (entries[i].layout == child)
            {
                entries.RemoveAt(i);
                child.transform.parent = null;
                break;
            }
        }
        Refresh();
    }
}
