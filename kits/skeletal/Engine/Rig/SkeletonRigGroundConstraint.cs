using VeltoEngine;

/// Keeps its transform, and its bone, from sinking below the ground found
/// by a downward ray or sphere (circle, in 2D) cast; the kept height follows
/// changes at adjustSpeed units per second.
public class SkeletonRigGroundConstraint : SkeletonRigConstraint
{
    public int groundMask;
    public bool use2D;
    public bool useRadius;
    public float castRadius = 0.1f;
    public float castDistance = 5;
    public float castOffset;
    public float groundOffset;
    public float adjustSpeed = 5;
    Vector3 rayOrigin;
    Vector3 rayDirection = new Vector3(0, -1, 0);
    float hitY;
    float lastHitY;

    protected override void OnEnable() { base.OnEnable(); }
    protected override void OnDisable() { base.OnDisable(); }

    public override void UpdateConstraint()
    {
        Vector3 p = transform.position;
        rayOrigin = p + new Vector3(castOffset, castDistance, 0);
        hitY = float.MinValue;
        float length = castDistance + groundOffset;
        bool hit;
        float pointY = 0;
        if (use2D)
        {
            RaycastHit2D result = useRadius
                ? Physics2D.CircleCast(rayOrigin, castRadius, rayDirection, length, groundMask)
                : Physics2D.Raycast(rayOrigin, rayDirection, length, groundMask);
            hit = result.collider != null;
            if (hit) pointY = result.point.y;
        }
        else
        {
            RaycastHit result;
            hit = useRadius
                ? Physics.SphereCast(rayOrigin, castRadius, rayDirection, out result, length, groundMask)
                : Physics.Raycast(rayOrigin, rayDirection, out result, length, groundMask);
            if (hit) pointY = result.point.y;
        }
        bool playing = Application.isPlaying;
        if (hit)
        {
            hitY = pointY + groundOffset;
            if (playing) hitY = Mathf.MoveTowards(lastHitY, hitY, adjustSpeed * Time.deltaTime);
        }
        else if (playing)
            hitY = Mathf.MoveTowards(lastHitY, transform.position.y, adjustSpeed * Time.deltaTime);

        Vector3 q = transform.position;
        q.y = Mathf.Clamp(q.y, Mathf.Min(lastHitY, hitY), float.MaxValue);
        transform.position = q;
        Vector3 local = transform.localPosition;
        rigBone.bone.x = local.x;
        rigBone.bone.y = local.y;
        lastHitY = hitY;
    }

    void OnDrawGizmos()
    {
        if (!Application.isEditor) return;
        Vector3 hitPoint = rayOrigin + rayDirection * castDistance;
        Gizmos.DrawLine(rayOrigin, hitPoint);
        Gizmos.color = Color.red;
        Gizmos.DrawLine(new Vector3(hitPoint.x - 0.1f, hitY, hitPoint.z), new Vector3(hitPoint.x + 0.1f, hitY, hitPoint.z));
    }
}
