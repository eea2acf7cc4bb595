using VeltoEngine;

/// Adds a point to a terrain's path where the player clicks or taps.
public class Ridge2DT_ClickToAddPoint : MonoBehaviour
{
    public const string Button = "Fire1";

    public Ridge2DT_PathTerrain terrain;

    void Update()
    {
        if (!Input.GetButtonDown(Button) || terrain == null || Camera.main == null)
            return;
        Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
        Plane plane = new Plane(new Vector3(0, 0, 1), Vector3.zero);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector3 p = ray.GetPoint(distance) - terrain.transform.position;
        terrain.AddAutoPoint(new Vector2(p.x, p.y));
        terrain.RebuildFromPath(false);
        terrain.RecreateCollider();
    }
}
