using VeltoEngine;

/// Moves a set of transforms (eyes) up to radius toward a target point, at
/// speed units per second.
public class SkeletonRigLookConstraint : SkeletonRigConstraint
{
    public Transform[] eyes;
    public Transform target;
    Vector3[] origins;
    public float radius = 0.5f;
    public Vector3 targetPosition;
    public float speed = 10;
    Vector3 center;

    protected override void OnEnable()
    {
        if (!Application.isPlaying) return;
        base.OnEnable();
        Bounds bounds = new Bounds(eyes[0].localPosition, Vector3.zero);
        origins = new Vector3[eyes.Length];
        for (int i = 0; i < eyes.Length; i++)
        {
            origins[i] = eyes[i].localPosition;
            bounds.Encapsulate(origins[i]);
        }
        center = bounds.center;
    }

    protected override void OnDisable()
    {
        if (!Application.isPlaying) return;
        base.OnDisable();
    }

    public override void UpdateConstraint()
    {
        if (target != null) targetPosition = target.position;
        Vector3 c = transform.TransformPoint(center);
        Vector3 d = targetPosition - c;
        if (d.magnitude > 1) d.Normalize();
        if (origins == null) return;
        for (int i = 0; i < eyes.Length && i < origins.Length; i++)
        {
            Vector3 rest = transform.TransformPoint(origins[i]);
            eyes[i].position = Vector3.MoveTowards(eyes[i].position, rest + d * radius, speed * Time.deltaTime);
        }
    }
}
