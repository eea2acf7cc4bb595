using VeltoEngine;

/// A blob shadow: put on the nearest ground below its target, turned along
/// the ground, larger and fainter the farther the target is from it.
public class Ridge2D_GroundShadow : MonoBehaviour
{
    public GameObject target;
    public Collider targetCollider;
    public Collider2D targetCollider2D;
    public Vector3 offset = Vector3.zero;
    public float reach = 5.0f;
    public float farScale = 1.5f;
    public bool fade = true;
    public bool use3D;

    void Start()
    {
        if (target == null)
            return;
        targetCollider = target.GetComponent<Collider>();
        targetCollider2D = target.GetComponent<Collider2D>();
    }

    void Update()
    {
        if (target == null)
            return;
        Vector3 origin = target.transform.position;
        bool found = false;
        float best = 0;
        Vector3 point = Vector3.zero, normal = Vector3.zero;
        if (use3D)
        {
            foreach (RaycastHit hit in Physics.RaycastAll(origin, new Vector3(0, -1, 0), reach))
            {
                if (hit.collider == targetCollider)
                    continue;
                if (!found || hit.distance <= best)
                {
                    found = true;
                    best = hit.distance;
                    point = hit.point;
                    normal = hit.normal;
                }
            }
        }
        else
        {
            Vector2 from = new Vector2(origin.x, origin.y);
            foreach (RaycastHit2D hit in Physics2D.RaycastAll(from, new Vector2(0, -1), reach))
            {
                if (hit.collider == targetCollider2D)
                    continue;
                float distance = (from - hit.point).magnitude;
                if (!found || distance <= best)
                {
                    found = true;
                    best = distance;
                    point = new Vector3(hit.point.x, hit.point.y, 0);
                    normal = new Vector3(hit.normal.x, hit.normal.y, 0);
                }
            }
        }
        Renderer shadow = GetComponent<Renderer>();
        if (!found)
        {
            if (shadow != null)
                shadow.enabled = false;
            return;
        }
        transform.position = point + offset;
        AlignTo(normal);
        ApplyDistance(best / reach);
        if (shadow != null)
            shadow.enabled = true;
    }

    void AlignTo(Vector3 n)
    {
        transform.rotation = Quaternion.FromToRotation(new Vector3(1, 0, 0), n);
        Vector3 e = transform.eulerAngles;
        transform.eulerAngles = e.y == 0 ? new Vector3(0, 0, e.z - 90) : new Vector3(0, 0, e.z - 270);
    }

    void ApplyDistance(float t)
    {
        Renderer shadow = GetComponent<Renderer>();
        if (fade && shadow != null)
        {
            Color c = shadow.material.color;
            c.a = 1 - t;
            shadow.material.color = c;
        }
        float s = Mathf.Lerp(1, farScale, t);
        transform.localScale = new Vector3(s, s, s);
    }
}
