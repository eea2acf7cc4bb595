using System.Globalization;
using Enums;
using Game;
using Rider;
using VeltoEngine;

namespace Hud
{
    /// A full-screen flash on a death or a flip, fading out over its
    /// duration. A flash still running is not restarted.
    public class ScreenFlash : MonoBehaviour
    {
        public Pix2dSprite sprite;
        public Color tint = new Color(1f, 1f, 1f, 1f);
        public float alpha = 1f;
        public float duration = 0.6f;

        void Start()
        {
            sprite = GetComponent<Pix2dSprite>();
            GameController.PlayerDied.AddListener(gameObject, nameof(OnDied));
            VornController.FlipCompleted.AddListener(gameObject, nameof(Flash));
        }

        public void OnDied(Death death) { Flash(); }

        public void Flash()
        {
            Renderer view = sprite.GetComponent<Renderer>();
            if (view.enabled)
                return;
            Debug.Log(string.Format(CultureInfo.InvariantCulture, Literals.FlashShown, Time.frameCount));
            view.enabled = true;
            alpha = 1f;
            Twine.To(this, duration, new TweenParms().Prop(Literals.AlphaMember, 0f).OnComplete(OnFaded));
        }

        void OnFaded() { sprite.GetComponent<Renderer>().enabled = false; }

        void Update()
        {
            sprite.color = new Color(tint.r, tint.g, tint.b, alpha);
        }
    }
}
