using Enums;
using Screens;
using Signals;
using VeltoEngine;

namespace Hud
{
    /// The HUD's prize icon: the prize's picture popping in, a fill that
    /// counts the effect down, and a button the prize handler listens to.
    /// A kind without a picture switches the icon's object off for good.
    public class KindIcon : MonoBehaviour
    {
        public Pix2dClippedSprite icon;
        public MenuButton button;
        public readonly Signal pressed = new Signal();
        public Rect clip = new Rect(0f, 0f, 1f, 1f);

        void Start()
        {
            button.Clicked.AddListener(gameObject, nameof(OnPressed));
            icon = button.GetComponent<Pix2dClippedSprite>();
            icon.GetComponent<Renderer>().enabled = false;
        }

        public void OnPressed()
        {
            Collider2D area = button.GetComponent<Collider2D>();
            if (area != null)
                area.enabled = false;
            pressed.Send();
        }

        public static bool HasPicture(PrizeKind kind)
        {
            switch (kind)
            {
                case PrizeKind.Shield:
                case PrizeKind.SlowTime:
                case PrizeKind.BreakThrough:
                case PrizeKind.CheckpointTime:
                case PrizeKind.Magnet:
                case PrizeKind.DoubleCoins:
                    return true;
                default:
                    return false;
            }
        }

        public void Show(PrizeKind kind)
        {
            if (!HasPicture(kind))
            {
                gameObject.SetActive(false);
                return;
            }
            ShowKind(kind);
            PopIn();
        }

        public static string PictureOf(PrizeKind kind)
        {
            return Literals.KindIconPrefix + kind.ToString().ToLowerInvariant();
        }

        void ShowKind(PrizeKind kind)
        {
            icon.SetSprite(PictureOf(kind));
            icon.GetComponent<Renderer>().enabled = true;
        }

        void PopIn()
        {
            transform.localScale = Vector3.zero;
            Tweener pop = Twine.To(transform, 0.6f, Literals.ScaleMember, Vector3.one);
            pop.easeType = EaseKind.QuadraticOut;
        }

        public void SetFill(float percent)
        {
            clip.height = percent / 100f;
            icon.ClipRect = clip;
        }
    }
}
