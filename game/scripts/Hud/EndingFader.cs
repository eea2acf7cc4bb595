using Scenes;
using Screens;
using VeltoEngine;

namespace Hud
{
    /// Covers the screen with a black sprite that fades in by a fixed step
    /// a frame when the results announce a progress milestone, then loads
    /// the ending scene once.
    public class EndingFader : MonoBehaviour
    {
        public const float Step = 0.014f;

        public Renderer coverRenderer;
        /// A second component of the cover, switched on with it; set in the scene.
        public Behaviour coverBehaviour;
        public Pix2dSprite coverSprite;
        public Color colour = new Color(0f, 0f, 0f, 1f);
        public bool fading;
        public bool loaded;

        void Start()
        {
            colour.a = 0f;
            coverSprite = GetComponent<Pix2dSprite>();
            coverRenderer = GetComponent<Renderer>();
            RunResults.ProgressReached.AddListener(gameObject, nameof(OnProgressReached));
        }

        public void OnProgressReached(int progress) { Show(); }

        public void Show()
        {
            coverRenderer.enabled = true;
            if (coverBehaviour != null)
                coverBehaviour.enabled = true;
            Debug.Log(Literals.EndingShown);
            fading = true;
        }

        void Update()
        {
            if (fading)
            {
                if (colour.a >= 1f)
                    LoadEnding();
                else
                    colour.a += Step;
            }
            coverSprite.color = colour;
        }

        void LoadEnding()
        {
            if (loaded)
                return;
            SceneLoader.LoadLevel(Literals.EndingScene);
            loaded = true;
        }
    }
}
