using VeltoEngine;

/// A 2D body launched when the button is released and stuck to whatever it
/// hits; its visual child shows the heading and plays "idle", "fly" and "land".
public class Ridge2D_StickyJumper : MonoBehaviour
{
    public const string Button = "Fire1";
    public const string IdleAnimation = "idle";
    public const string FlyAnimation = "fly";
    public const string LandAnimation = "land";

    public GameObject visual;
    public Rigidbody2D body;
    public Vector3 pressPosition;
    public bool dragMode;

    Ridge2D_Animator Animator
    {
        get { return visual == null ? null : visual.GetComponent<Ridge2D_Animator>(); }
    }

    void Start()
    {
        body = GetComponent<Rigidbody2D>();
        body.gravityScale = 1;
        if (Animator != null)
            Animator.SetAnimation(IdleAnimation);
    }

    static void Align(Transform t, Vector3 n)
    {
        t.rotation = Quaternion.FromToRotation(new Vector3(1, 0, 0), n);
        Vector3 e = t.eulerAngles;
        t.eulerAngles = e.y == 0 ? new Vector3(0, 0, e.z - 90) : new Vector3(0, 0, e.z - 270);
    }

    void Update()
    {
        if (body.gravityScale > 0 && visual != null)
        {
            Vector2 v = body.velocity;
            visual.transform.rotation = Quaternion.FromToRotation(new Vector3(1, 0, 0), new Vector3(v.x, v.y, 0));
            visual.transform.eulerAngles -= new Vector3(0, 0, 90);
        }
        if (Input.GetButtonDown(Button))
            pressPosition = Input.mousePosition;
        else if (Input.GetButtonUp(Button))
            Launch(Input.mousePosition);
    }

    /// The force of a release at the pointer position (pixels).
    public Vector2 LaunchForce(Vector3 pointer)
    {
        if (dragMode)
        {
            Vector3 drag = (pointer - pressPosition) * 2.1f;
            return new Vector2(drag.x, drag.y);
        }
        Ray ray = Camera.main.ScreenPointToRay(pointer);
        Plane plane = new Plane(new Vector3(0, 0, -1), transform.position);
        float distance;
        plane.Raycast(ray, out distance);
        Vector3 force = (ray.GetPoint(distance) - transform.position) * 100;
        return new Vector2(force.x, force.y);
    }

    void Launch(Vector3 pointer)
    {
        body.AddForce(LaunchForce(pointer), ForceMode2D.Force);
        if (Animator != null)
            Animator.SetAnimation(FlyAnimation);
        body.gravityScale = 1;
    }

    void OnCollisionEnter2D(Collision2D collision)
    {
        if (Animator != null)
            Animator.SetAnimation(LandAnimation);
        body.gravityScale = 0;
        body.velocity = Vector2.zero;
        body.Sleep();
        if (visual != null && collision.contacts.Length > 0)
        {
            Vector2 n = collision.contacts[0].normal;
            Align(visual.transform, new Vector3(n.x, n.y, 0));
        }
    }
}
