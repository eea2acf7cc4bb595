using Signals;
using VeltoEngine;

namespace Hud
{
    /// The full-screen announcement of a prize won on the wheel. Game time
    /// stops while it shows: the backdrop darkens, the intro clip plays,
    /// the kind's badge grows from nothing, the outro clip plays, then the
    /// backdrop fades out and time runs again. With time stopped it steps
    /// itself by the fixed step every rendered frame.
    public class PrizeOverlay : MonoBehaviour
    {
        const int Idle = 0;
        const int Appearing = 1;
        const int Leaving = 2;

        public static readonly Signal Shown = new Signal();
        public static readonly Signal Hidden = new Signal();
        public static readonly Color BackdropColour = new Color(0f, 0f, 0f, 0.5f);

        public const string BadgeSpritePrefix = Names.Sprites.PrizeBadgePrefix;
        public const string IntroClipName = Names.Clips.PrizeIntro;
        public const string OutroClipName = Names.Clips.PrizeOutro;

        public Pix2dSprite backdrop;
        public Pix2dSpriteAnimator introAnimator;
        public Pix2dSpriteAnimator outroAnimator;
        public Pix2dSprite badge;
        public Transform followTarget;
        public Color backdropColour = new Color(1f, 1f, 1f, 1f);
        int state;
        Vector3 position = new Vector3(1f, 1f, 1f);
        Vector3 badgeScale = new Vector3(0.1f, 0.1f, 0.1f);
        bool introDone;
        bool outroDone;
        bool showing;

        void Start()
        {
            position = new Vector3(1f, 1f, 1f);
            badgeScale = new Vector3(0.1f, 0.1f, 0.1f);
            showing = false;
            SetRenderers(false);
            introAnimator.ClipCompleted = OnClipCompleted;
            outroAnimator.ClipCompleted = OnClipCompleted;
        }

        static Renderer RendererOf(Component holder)
        {
            return holder.GetComponent<Renderer>();
        }

        void SetRenderers(bool on)
        {
            RendererOf(backdrop).enabled = on;
            RendererOf(introAnimator).enabled = on;
            RendererOf(outroAnimator).enabled = on;
            RendererOf(badge).enabled = on;
        }

        public bool IsShowing() { return RendererOf(backdrop).enabled; }

        public void Show(int kind)
        {
            if (showing)
                return;
            badge.SetSprite(BadgeSpritePrefix + kind.ToString(System.Globalization.CultureInfo.InvariantCulture));
            badgeScale = Vector3.zero;
            badge.transform.localScale = Vector3.zero;
            Time.timeScale = 0f;
            introDone = false;
            outroDone = false;
            showing = true;
            state = Appearing;
            backdropColour.r = BackdropColour.r;
            backdropColour.g = BackdropColour.g;
            backdropColour.b = BackdropColour.b;
            backdropColour.a = 0f;
            backdrop.color = backdropColour;
            RendererOf(backdrop).enabled = true;
            SetRenderers(true);
            RendererOf(introAnimator).enabled = false;
            RendererOf(outroAnimator).enabled = false;
            Shown.Send();
        }

        /// Back to idle as well: a hidden overlay must not hide again every
        /// frame, which would resend Hidden and keep forcing the time scale.
        public void Hide()
        {
            state = Idle;
            Time.timeScale = 1f;
            showing = false;
            SetRenderers(false);
            Hidden.Send();
        }

        void Update()
        {
            if (followTarget != null)
            {
                position.x = followTarget.position.x;
                position.y = followTarget.position.y;
                position.z = transform.position.z;
                transform.position = position;
            }
            // Game time stands still here: the fixed step paces the sequence.
            float fixedStep = Time.fixedDeltaTime;
            float step = 4f * fixedStep;
            float alpha = backdropColour.a;
            if (state == Appearing)
            {
                if (badgeScale.x < 1f && RendererOf(badge).enabled)
                {
                    float grow = step / 2f;
                    badgeScale = new Vector3(badgeScale.x + grow, badgeScale.y + grow, badgeScale.z + grow);
                    badge.transform.localScale = badgeScale;
                }
                if (alpha >= BackdropColour.a)
                {
                    if (!introAnimator.Playing && !introDone)
                    {
                        RendererOf(introAnimator).enabled = true;
                        introAnimator.Play();
                    }
                    if (!introDone)
                        introAnimator.UpdateAnimation(fixedStep);
                    if (!outroDone)
                        outroAnimator.UpdateAnimation(fixedStep);
                    return;
                }
                alpha += step;
            }
            else if (state == Leaving)
            {
                if (alpha <= 0f)
                {
                    Hide();
                    return;
                }
                alpha -= step;
            }
            else
                return;
            backdropColour.a = alpha;
            backdrop.color = backdropColour;
        }

        public void OnClipCompleted(Pix2dSpriteAnimator animator, Pix2dSpriteAnimationClip clip)
        {
            string name = clip == null ? null : clip.name;
            if (name == IntroClipName)
            {
                introDone = true;
                RendererOf(introAnimator).enabled = false;
                introAnimator.Stop();
                RendererOf(badge).enabled = true;
                RendererOf(outroAnimator).enabled = true;
                outroAnimator.Play();
            }
            else if (name == OutroClipName)
            {
                outroDone = true;
                RendererOf(outroAnimator).enabled = false;
                outroAnimator.Stop();
                state = Leaving;
            }
        }
    }
}
