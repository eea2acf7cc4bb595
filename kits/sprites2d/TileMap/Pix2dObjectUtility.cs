using VeltoEngine;
using Object = VeltoEngine.Object;

/// How the tile map code creates, destroys, activates and re-parents
/// engine objects.
public static class Pix2dObjectUtility
{
    static string groupLabel = "";
    static bool groupOpen;

    public static string GroupLabel { get { return groupLabel; } }

    public static bool GroupOpen { get { return groupOpen; } set { groupOpen = value; } }

    public static void BeginGroup(string label)
    {
        groupOpen = true;
        groupLabel = label;
    }

    public static void EndGroup() { groupLabel = ""; }

    public static void DestroyImmediate(Object target)
    {
        if (target != null)
            Object.DestroyImmediate(target);
    }

    public static GameObject CreateGameObject(string name) { return new GameObject(name); }

    public static Mesh CreateMesh() { return new Mesh(); }

    public static T AddComponent<T>(GameObject go) where T : Component { return go.AddComponent<T>(); }

    public static void SetActive(GameObject go, bool active)
    {
        if (go.activeSelf != active)
            go.SetActive(active);
    }

    public static void SetTransformParent(Transform transform, Transform parent) { transform.parent = parent; }
}
