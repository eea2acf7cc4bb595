using System.Collections.Generic;
using VeltoEngine;
using Random = VeltoEngine.Random;

/// Keeps a window of random ground heights around a followed object and
/// rebuilds its terrain from it whenever the window shifts.
public class Ridge2DT_EndlessTerrain : MonoBehaviour
{
    public GameObject followed;
    public Ridge2DT_PathTerrain terrain;
    public List<float> firstHeights = new List<float>();
    public List<float> secondHeights = new List<float>();
    public int vertexCount = 10;
    public float spacing = 1.0f;
    public float minHeight = 2.0f;
    public float maxHeight = 10.0f;
    public float maxStep = 4.0f;
    public float cliffChance = 0.1f;
    public int centerIndex;

    // Columns whose two heights differ by less than this are not cliffs.
    const float kCliffMinimum = 3;

    void Start()
    {
        terrain = GetComponent<Ridge2DT_PathTerrain>();
        firstHeights = new List<float>();
        secondHeights = new List<float>();
        for (int i = 0; i < vertexCount; i++)
            Extend(true);
        Rebuild();
    }

    float FollowedX()
    {
        return followed.transform.position.x;
    }

    void Update()
    {
        if (followed == null)
            return;
        bool shifted = false;
        while ((centerIndex + 1) * spacing < FollowedX())
        {
            centerIndex++;
            Extend(true);
            firstHeights.RemoveAt(0);
            secondHeights.RemoveAt(0);
            shifted = true;
        }
        while (FollowedX() < (centerIndex - 1) * spacing)
        {
            centerIndex--;
            Extend(false);
            firstHeights.RemoveAt(firstHeights.Count - 1);
            secondHeights.RemoveAt(secondHeights.Count - 1);
            shifted = true;
        }
        if (shifted)
            Rebuild();
    }

    float NextHeight(bool right)
    {
        if (firstHeights.Count == 0)
            return minHeight + (maxHeight - minHeight) / 2;
        float from = right ? secondHeights[secondHeights.Count - 1] : secondHeights[0];
        return Mathf.Clamp(from + (Random.value * 2 - 1) * maxStep, minHeight, maxHeight);
    }

    void Extend(bool right)
    {
        float a = NextHeight(right);
        float b = a;
        if (Random.value < cliffChance)
            b = NextHeight(right);
        if (Mathf.Abs(a - b) < kCliffMinimum)
            a = b;
        if (right)
        {
            firstHeights.Add(a);
            secondHeights.Add(b);
        }
        else
        {
            firstHeights.Insert(0, a);
            secondHeights.Insert(0, b);
        }
    }

    /// The window's columns as the terrain's path: a cliff gives two points.
    public void Rebuild()
    {
        terrain.ClearPoints();
        for (int i = 0; i < firstHeights.Count; i++)
        {
            float x = centerIndex * spacing - (vertexCount / 2) * spacing + i * spacing;
            terrain.AddPoint(new Vector2(x, firstHeights[i]), -1);
            if (secondHeights[i] != firstHeights[i])
                terrain.AddPoint(new Vector2(x, secondHeights[i]), -1);
        }
        terrain.RebuildFromPath(false);
        terrain.RecreateCollider();
    }
}
