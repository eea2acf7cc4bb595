using System.Globalization;
using System.Text;
using Pix2dSamples;
using VeltoEngine;

/// Sets up the small sample behaviours and prints each frame
/// "uibehave <frame> <dt> <fixed dt> <began x or -1> <vx> <vy> <mass>
/// <pickups> '<follow text>' <zoom> <camera z> <switched on>": a jumper on a
/// 2D body without gravity, pickups dropped onto it as triggers, a follow
/// camera behind a 3D body moving at 30, and a switch over a component.
public class UIBehaviourProbe : MonoBehaviour
{
    const int FirstPickupFrame = 70;
    const int SecondPickupFrame = 80;
    const int SwitchOnFrame = 10;

    readonly StringBuilder line = new StringBuilder(200);
    JumpDemoController jumper;
    Rigidbody2D body;
    Pix2dTextMesh followText;
    Pix2dCamera zoomed;
    Pix2dUIHoverItem switched;
    GameObject switchHolder;

    void Awake()
    {
        Input.simulateMouseWithTouches = false;
    }

    void Start()
    {
        GameObject go = new GameObject("Jumper");
        go.transform.position = new Vector3(0f, 0f, 0f);
        go.AddComponent<BoxCollider2D>().size = new Vector2(0.5f, 0.5f);
        body = go.AddComponent<Rigidbody2D>();
        body.gravityScale = 0f;
        GameObject text = new GameObject("FollowText");
        text.transform.parent = go.transform;
        text.transform.localPosition = new Vector3(0f, 0.6f, 0f);
        followText = text.AddComponent<Pix2dTextMesh>();
        jumper = go.AddComponent<JumpDemoController>();
        jumper.followText = followText;
        jumper.statusText = new GameObject("StatusText").AddComponent<Pix2dTextMesh>();

        GameObject target = new GameObject("Runner");
        target.transform.position = new Vector3(50f, 0f, 0f);
        Rigidbody runner = target.AddComponent<Rigidbody>();
        runner.useGravity = false;
        runner.velocity = new Vector3(30f, 0f, 0f);
        GameObject cameraObject = new GameObject("FollowCameraObject");
        cameraObject.transform.position = new Vector3(48f, 0f, -10f);
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.enabled = false;
        zoomed = cameraObject.AddComponent<Pix2dCamera>();
        FollowCamera follow = cameraObject.AddComponent<FollowCamera>();
        follow.target = target.transform;

        switchHolder = new GameObject("Switched");
        switched = switchHolder.AddComponent<Pix2dUIHoverItem>();
        switchHolder.AddComponent<BehaviourSwitch>().target = switched;
    }

    void DropPickup(string name)
    {
        GameObject pickup = new GameObject(name);
        pickup.transform.position = jumper.transform.position;
        BoxCollider2D trigger = pickup.AddComponent<BoxCollider2D>();
        trigger.size = new Vector2(0.3f, 0.3f);
        trigger.isTrigger = true;
    }

    void Update()
    {
        int frame = Time.frameCount;
        if (frame == SwitchOnFrame)
            switchHolder.SendMessage("SwitchOn");
        if (frame == FirstPickupFrame)
            DropPickup("Pickup1");
        if (frame == SecondPickupFrame)
            DropPickup("Pickup2");
    }

    // After every Update, so the camera's zoom of this frame is in.
    void LateUpdate()
    {
        int frame = Time.frameCount;
        float beganX = -1f;
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase == TouchPhase.Began)
            {
                beganX = touch.position.x;
                break;
            }
        }
        Vector2 v = body.velocity;
        line.Length = 0;
        line.Append("uibehave ").Append(frame).Append(' ').Append(ProbeLog.F(Time.deltaTime)).Append(' ')
            .Append(ProbeLog.F(Time.fixedDeltaTime)).Append(' ').Append(ProbeLog.F(beganX)).Append(' ')
            .Append(ProbeLog.F(v.x)).Append(' ').Append(ProbeLog.F(v.y)).Append(' ').Append(ProbeLog.F(body.mass))
            .Append(' ').Append(jumper.PickupCount.ToString(CultureInfo.InvariantCulture)).Append(" '")
            .Append(followText.text).Append("' ").Append(ProbeLog.F(zoomed.ZoomFactor)).Append(' ')
            .Append(ProbeLog.F(zoomed.transform.position.z)).Append(' ').Append(switched.enabled ? 1 : 0);
        Debug.Log(line.ToString());
    }
}
