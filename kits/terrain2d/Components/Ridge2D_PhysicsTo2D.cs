using VeltoEngine;

/// Moves an object set up with 3D box physics into the 2D world (or, with
/// keep3D, only makes sure it has a 3D box collider), then removes itself.
public class Ridge2D_PhysicsTo2D : MonoBehaviour
{
    public bool keep3D;

    const int kFreezeRotationZ = 64;

    void Start()
    {
        if (!keep3D)
        {
            Rigidbody body = GetComponent<Rigidbody>();
            // Without a 3D body: no rotation lock, discrete.
            bool lockRotation = body != null && ((int)body.constraints & kFreezeRotationZ) != 0;
            bool continuous = body != null && (int)body.collisionDetectionMode == 1;
            if (body != null)
                DestroyImmediate(body);
            BoxCollider box = GetComponent<BoxCollider>();
            BoxCollider2D box2D = GetComponent<BoxCollider2D>();
            if (box != null && box2D == null)
            {
                Vector3 c = box.center, s = box.size;
                DestroyImmediate(box);
                box2D = gameObject.AddComponent<BoxCollider2D>();
                box2D.center = new Vector2(c.x, c.y);
                box2D.size = new Vector2(s.x, s.y);
            }
            else if (box2D == null)
                gameObject.AddComponent<BoxCollider2D>();
            Rigidbody2D body2D = GetComponent<Rigidbody2D>();
            if (body2D == null)
                body2D = gameObject.AddComponent<Rigidbody2D>();
            if (lockRotation)
                body2D.fixedAngle = true;
            if (continuous)
                body2D.collisionDetectionMode = (CollisionDetectionMode2D)1;
        }
        else if (GetComponent<BoxCollider>() == null)
            gameObject.AddComponent<BoxCollider>();
        Destroy(this);
    }
}
