using VeltoEngine;

/// Stacks its child layouts in a column (top to bottom) or a row (left to
/// right), dividing the length by fixed sizes, percentages and weights.
public class Pix2dUILayoutStack : Pix2dUILayoutGroup
{
    public bool horizontal;
    public bool expand = true;
    public Vector2 margin = Vector2.zero;
    public float spacing;
    float[] sizes = new float[0];

    public override void DoChildLayout()
    {
        int n = entries.Count;
        if (n == 0)
            return;
        if (sizes.Length < n)
            sizes = new float[n];
        float length = horizontal ? boundsMax.x - boundsMin.x - 2f * margin.x : boundsMax.y - boundsMin.y - 2f * margin.y;
        float available = length - spacing * (n - 1);
        float fractionLeft = 1f, weightSum = 0f, remaining = available;
        int weighted = 0;
        for (int i = 0; i < n; ++i)
        {
            Pix2dUILayoutEntry entry = entries[i];
            sizes[i] = 0f;
            if (entry.layout == null)
                continue;
            if (entry.fixedSize)
            {
                Vector3 extent = entry.layout.boundsMax - entry.layout.boundsMin;
                sizes[i] = horizontal ? extent.x : extent.y;
                remaining -= sizes[i];
            }
            else if (entry.fillPercentage > 0f)
            {
                float f = fractionLeft * entry.fillPercentage / 100f;
                sizes[i] = available * f;
                remaining -= sizes[i];
                fractionLeft -= f;
            }
            else
            {
                weightSum += entry.sizeWeight;
                ++weighted;
            }
        }
        for (int i = 0; i < n; ++i)
        {
            Pix2dUILayoutEntry entry = entries[i];
            if (entry.layout == null || entry.fixedSize || entry.fillPercentage > 0f)
                continue;
            // Weights summing to 0 share the length equally.
            sizes[i] = weightSum != 0f ? remaining * entry.sizeWeight / weightSum : remaining / weighted;
        }
        float gaps = spacing * (n - 1);
        innerSize = horizontal
            ? new Vector2(2f * margin.x + gaps, boundsMax.y - boundsMin.y)
            : new Vector2(boundsMax.x - boundsMin.x, 2f * margin.y + gaps);
        Matrix4x4 toWorld = transform.localToWorldMatrix;
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        float pos = 0f;
        for (int i = 0; i < n; ++i)
        {
            Pix2dUILayout child = entries[i].layout;
            if (child == null)
            {
                Debug.LogError("Pix2d: an entry of layout stack " + name + " has no layout");
                continue;
            }
            Vector3 min, max;
            Matrix4x4 childToStack = toLocal * child.transform.localToWorldMatrix;
            if (horizontal)
            {
                min.x = boundsMin.x + margin.x + pos;
                max.x = min.x + sizes[i];
                if (expand)
                {
                    min.y = boundsMin.y + margin.y;
                    max.y = boundsMax.y - margin.y;
                }
                else
                {
                    min.y = childToStack.MultiplyPoint3x4(child.boundsMin).y;
                    max.y = childToStack.MultiplyPoint3x4(child.boundsMax).y;
                }
                innerSize.x += sizes[i];
            }
            else
            {
                max.y = boundsMax.y - margin.y - pos;
                min.y = max.y - sizes[i];
                if (expand)
                {
                    min.x = boundsMin.x + margin.x;
                    max.x = boundsMax.x - margin.x;
                }
                else
                {
                    min.x = childToStack.MultiplyPoint3x4(child.boundsMin).x;
                    max.x = childToStack.MultiplyPoint3x4(child.boundsMax).x;
                }
                innerSize.y += sizes[i];
            }
            min.z = 0f;
            max.z = 0f;
            child.SetBounds(toWorld.MultiplyPoint3x4(min), toWorld.MultiplyPoint3x4(max));
            pos += sizes[i] + spacing;
        }
    }
}
