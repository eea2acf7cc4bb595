using System.Collections;
using VeltoEngine;

namespace Misc
{
    /// A side-view character on the input axes: runs with a force up to a
    /// top speed, jumps only from the ground, faces the way it moves, and
    /// now and then taunts. A jump without jump sounds, and a taunt with
    /// fewer than two taunt sounds, play nothing.
    public class PlatformerController : MonoBehaviour
    {
        const string ProbeName = "GroundProbe";
        const string JumpButton = "Jump";
        const string HorizontalAxis = "Horizontal";
        const string SpeedParameter = "Speed";

        public AudioClip[] jumpSounds;
        public AudioClip[] tauntSounds;
        public Transform groundProbe;
        public Animator animator;
        public bool facesRight = true;
        public bool jumpRequested;
        public float runForce = 365f;
        public float topSpeed = 5f;
        public float jumpForce = 1000f;
        public float tauntChance = 50f;
        public float tauntWait = 1f;
        public int lastTaunt;
        public bool onGround;
        /// The last speed given to the animator, and the jumps triggered.
        public float speedParameter;
        public int jumpTriggers;

        void Awake()
        {
            groundProbe = transform.Find(ProbeName);
            animator = GetComponent<Animator>();
        }

        void Update()
        {
            int mask = 1 << LayerMask.NameToLayer(Names.Layers.Kill);
            Vector3 probe = groundProbe != null ? groundProbe.position : transform.position;
            onGround = Physics2D.Linecast(transform.position, probe, mask);
            if (Input.GetButtonDown(JumpButton) && onGround)
                jumpRequested = true;
        }

        void FixedUpdate()
        {
            float h = Input.GetAxis(HorizontalAxis);
            SetSpeed(Mathf.Abs(h));
            Rigidbody2D body = GetComponent<Rigidbody2D>();
            if (h * body.velocity.x < topSpeed)
                body.AddForce(new Vector2(h * runForce, 0f));
            Vector2 v = body.velocity;
            if (Mathf.Abs(v.x) > topSpeed)
                body.velocity = new Vector2(Mathf.Sign(v.x) * topSpeed, v.y);
            if (h > 0f && !facesRight || h < 0f && facesRight)
                Flip();
            if (!jumpRequested)
                return;
            TriggerJump();
            if (jumpSounds != null && jumpSounds.Length > 0)
                ClipAtPoint.Play(jumpSounds[Random.Range(0, jumpSounds.Length)], transform.position, 1f);
            body.AddForce(new Vector2(0f, jumpForce));
            jumpRequested = false;
        }

        /// An animator without a controller has no parameters to set: the
        /// values are still kept on the controller.
        bool Animates()
        {
            return animator != null && animator.runtimeAnimatorController != null;
        }

        void SetSpeed(float speed)
        {
            speedParameter = speed;
            if (Animates())
                animator.SetFloat(SpeedParameter, speed);
        }

        void TriggerJump()
        {
            jumpTriggers++;
            if (Animates())
                animator.SetTrigger(JumpButton);
        }

        public void Flip()
        {
            facesRight = !facesRight;
            Vector3 scale = transform.localScale;
            scale.x *= -1f;
            transform.localScale = scale;
        }

        public IEnumerator Taunt()
        {
            float r = Random.Range(0f, 100f);
            if (r <= tauntChance || tauntSounds == null || tauntSounds.Length < 2)
                yield break;
            yield return new WaitForSeconds(tauntWait);
            AudioSource source = GetComponent<AudioSource>();
            if (source == null || source.isPlaying)
                yield break;
            lastTaunt = PickTaunt();
            source.clip = tauntSounds[lastTaunt];
            source.Play();
        }

        /// Never the clip played last; needs at least two clips.
        public int PickTaunt()
        {
            int i = Random.Range(0, tauntSounds.Length);
            while (i == lastTaunt)
                i = Random.Range(0, tauntSounds.Length);
            return i;
        }
    }
}
