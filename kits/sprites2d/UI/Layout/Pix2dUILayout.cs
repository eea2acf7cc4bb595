using System.Collections.Generic;
using VeltoEngine;

/// A rectangle on its object that can be reshaped at run time, dragging
/// the sprites, quads, nested layouts and objects registered with it along
/// with its edges. After every reshape the object's origin sits at the
/// rectangle's top-left corner.
public class Pix2dUILayout : MonoBehaviour
{
    public List<Pix2dUILayoutEntry> entries = new List<Pix2dUILayoutEntry>();
    public event System.Action<Vector3, Vector3> Reshaped;
    public Vector3 boundsMin = new Vector3(0f, -1f, 0f);
    public Vector3 boundsMax = new Vector3(1f, 0f, 0f);
    public bool resizeCollider;

    public int EntryCount { get { return entries.Count; } }

    public virtual void Reshape(Vector3 dMin, Vector3 dMax, bool updateChildren)
    {
        for (int i = 0; i < entries.Count; ++i)
            if (entries[i].gameObj != null)
                entries[i].startPosition = entries[i].gameObj.transform.position;
        boundsMin += dMin;
        boundsMax += dMax;
        Vector3 offset = new Vector3(boundsMin.x, boundsMax.y, 0f);
        transform.position += transform.localToWorldMatrix.MultiplyVector(offset);
        boundsMin -= offset;
        boundsMax -= offset;
        if (resizeCollider)
        {
            BoxCollider box = GetComponent<BoxCollider>();
            if (box != null)
            {
                box.center += (dMin + dMax) * 0.5f - offset;
                box.size += dMax - dMin;
            }
        }
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        Matrix4x4 toWorld = transform.localToWorldMatrix;
        for (int i = 0; i < entries.Count; ++i)
        {
            Pix2dUILayoutEntry entry = entries[i];
            if (entry.gameObj == null)
                continue;
            Transform moved = entry.gameObj.transform;
            // What the entry already moved with its parent's origin.
            Vector3 shift = toLocal.MultiplyVector(moved.position - entry.startPosition);
            Vector3 eMin = -shift, eMax = -shift;
            if (updateChildren)
            {
                eMin.x += entry.snapLeft ? dMin.x : entry.snapRight ? dMax.x : 0f;
                eMin.y += entry.snapBottom ? dMin.y : entry.snapTop ? dMax.y : 0f;
                eMax.x += entry.snapRight ? dMax.x : entry.snapLeft ? dMin.x : 0f;
                eMax.y += entry.snapTop ? dMax.y : entry.snapBottom ? dMin.y : 0f;
            }
            if (entry.sprite != null || entry.quad != null || entry.layout != null)
            {
                // From this layout's space into the entry object's own.
                Matrix4x4 toEntry = moved.worldToLocalMatrix * toWorld;
                eMin = toEntry.MultiplyVector(eMin);
                eMax = toEntry.MultiplyVector(eMax);
            }
            if (entry.sprite != null)
            {
                entry.sprite.ResizeBounds(eMin, eMax);
            }
            else if (entry.quad != null)
            {
                entry.quad.ResizeBounds(eMin, eMax);
            }
            else if (entry.layout != null)
            {
                entry.layout.Reshape(eMin, eMax, true);
            }
            else
            {
                Vector3 move = eMin;
                if (entry.snapLeft && entry.snapRight)
                    move.x = (eMin.x + eMax.x) * 0.5f;
                if (entry.snapTop && entry.snapBottom)
                    move.y = (eMin.y + eMax.y) * 0.5f;
                // The move is in this layout's units; a scaled parent scales it.
                moved.position += toWorld.MultiplyVector(move);
            }
        }
        RaiseReshaped(dMin, dMax);
    }

    protected void RaiseReshaped(Vector3 dMin, Vector3 dMax)
    {
        if (Reshaped != null)
            Reshaped(dMin, dMax);
    }

    public void SetBounds(Vector3 worldMin, Vector3 worldMax)
    {
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        Reshape(toLocal.MultiplyPoint3x4(worldMin) - boundsMin, toLocal.MultiplyPoint3x4(worldMax) - boundsMax, true);
    }

    public Vector3 GetMinBounds() { return transform.localToWorldMatrix.MultiplyPoint3x4(boundsMin); }

    public Vector3 GetMaxBounds() { return transform.localToWorldMatrix.MultiplyPoint3x4(boundsMax); }

    public void Refresh() { Reshape(Vector3.zero, Vector3.zero, true); }

    /// Takes the rectangle from the object's box collider, leaving the
    /// children and the collider where they were, and keeps the collider in
    /// step from then on.
    public void FitToCollider()
    {
        BoxCollider box = GetComponent<Collider>() as BoxCollider;
        if (box == null)
            return;
        Bounds bounds = box.bounds;
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        Vector3 before = transform.position;
        Vector3 dMin = toLocal.MultiplyPoint3x4(bounds.min) - boundsMin;
        Vector3 dMax = toLocal.MultiplyPoint3x4(bounds.max) - boundsMax;
        Reshape(dMin, dMax, true);
        Vector3 shift = toLocal.MultiplyVector(transform.position - before);
        for (int i = 0; i < transform.childCount; ++i)
            transform.GetChild(i).localPosition -= shift;
        box.center -= shift;
        resizeCollider = true;
    }
}
