using System.Globalization;
using VeltoEngine;

namespace Pix2dSamples
{
    /// Makes its body hop left or right on the arrow keys or a tap on either
    /// half of the screen, at most once a jump interval; shows a ready or a
    /// waiting sprite, counts the objects it touches and keeps a text beside it.
    public class JumpDemoController : MonoBehaviour
    {
        public const string ReadySpriteName = "ready";
        public const string WaitingSpriteName = "waiting";
        const string StartText = "Jump to collect the pickups";
        const string StartedText = "Collected";
        const string DesktopInstruction = "Arrow keys jump";
        const string TouchInstruction = "Tap left or right to jump";
        // A 2D body takes the jump as a force over one frame; these bring
        // it to the size of the 3D impulse.
        const float ForceScale2D = 50f;
        const float TorqueScale2D = 20f;

        public Pix2dTextMesh followText;
        public Pix2dTextMesh statusText;
        Pix2dBaseSprite sprite;
        Vector3 textOffset = Vector3.zero;
        bool started;
        public float jumpInterval = 1f;
        public float jumpForce = 500f;
        public float jumpTorque = 50f;
        int pickupCount;
        float jumpTimer;
        float jumpDirection;

        public bool CanJump { get { return jumpTimer < 0f; } }

        public int PickupCount { get { return pickupCount; } }

        void Start()
        {
            sprite = GetComponent<Pix2dBaseSprite>();
            if (followText == null || followText.transform.parent != transform)
            {
                Debug.LogError("Pix2d: jump controller " + name + " needs its follow text as a child");
                enabled = false;
                if (followText == null)
                    return;
            }
            textOffset = followText.transform.position - transform.position;
            followText.transform.parent = null;
            if (statusText != null)
                statusText.text = StartText;
            int platform = (int)Application.platform;
            bool desktop = platform <= 5 || platform == 7;
            followText.text = desktop ? DesktopInstruction : TouchInstruction;
            Pix2dTextMesh.Commit();
            Application.targetFrameRate = 60;
        }

        void Update()
        {
            jumpTimer -= Time.deltaTime;
            ShowLook();
            if (jumpTimer < 0f)
                ReadInput();
            followText.transform.position = transform.position + textOffset;
        }

        void ShowLook()
        {
            if (sprite == null)
                return;
            string look = jumpTimer < 0f ? ReadySpriteName : WaitingSpriteName;
            Pix2dSpriteDefinition shown = sprite.CurrentSprite;
            if (shown == null || shown.name != look)
                sprite.SetSprite(look);
        }

        void ReadInput()
        {
            float d = 0f;
            if (Input.GetKeyDown(KeyCode.RightArrow))
                d = 1f;
            else if (Input.GetKeyDown(KeyCode.LeftArrow))
                d = -1f;
            // A began touch overrides a key.
            for (int i = 0; i < Input.touchCount; ++i)
            {
                Touch touch = Input.GetTouch(i);
                if (touch.phase == TouchPhase.Began)
                {
                    d = touch.position.x - Screen.width * 0.5f >= 0f ? 1f : -1f;
                    break;
                }
            }
            if (d == 0f)
                return;
            if (!started)
            {
                if (statusText != null)
                    statusText.text = StartedText;
                followText.text = pickupCount.ToString(CultureInfo.InvariantCulture);
                Pix2dTextMesh.Commit();
                started = true;
            }
            jumpDirection = d;
        }

        void LateUpdate()
        {
            if (!(jumpTimer < 0f) || jumpDirection == 0f)
                return;
            jumpTimer = jumpInterval;
            float dt = Time.deltaTime;
            Rigidbody body = GetComponent<Rigidbody>();
            if (body != null)
            {
                body.AddForce(new Vector3(jumpDirection * jumpForce, jumpForce, 0f) * dt, ForceMode.Impulse);
                body.AddTorque(new Vector3(0f, 0f, -jumpDirection * jumpTorque) * dt, ForceMode.Impulse);
            }
            else
            {
                Rigidbody2D body2D = GetComponent<Rigidbody2D>();
                if (body2D != null)
                {
                    body2D.AddForce(new Vector2(jumpDirection * jumpForce, jumpForce) * dt * ForceScale2D);
                    body2D.AddTorque(-jumpDirection * jumpTorque * dt * TorqueScale2D);
                }
            }
            jumpDirection = 0f;
        }

        void OnTriggerEnter(Collider other) { Collect(other.gameObject); }

        void OnTriggerEnter2D(Collider2D other) { Collect(other.gameObject); }

        void Collect(GameObject intruder)
        {
            Destroy(intruder);
            ++pickupCount;
            if (followText == null)
                return;
            followText.text = pickupCount.ToString(CultureInfo.InvariantCulture);
            Pix2dTextMesh.Commit();
        }
    }
}
