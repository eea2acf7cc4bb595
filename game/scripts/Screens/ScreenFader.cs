using System.Collections;
using VeltoEngine;

namespace Screens
{
    /// Fades the whole screen to a colour, loads a scene while it is
    /// covered and fades back over the new scene. One instance, made on
    /// first use, survives scene loads; a request while a fade runs is
    /// dropped. The quad is drawn in immediate mode after each frame.
    public class ScreenFader : MonoBehaviour
    {
        static ScreenFader instance;

        public Material material;
        public string levelName = string.Empty;
        public int levelIndex;
        public bool fading;

        /// The opacity of the last quad drawn.
        public float amount;

        public static ScreenFader Instance
        {
            get
            {
                if (instance == null)
                    new GameObject(Literals.FaderObjectName).AddComponent<ScreenFader>();
                return instance;
            }
        }

        public static bool IsFading() { return Instance.fading; }

        void Awake()
        {
            DontDestroyOnLoad(gameObject);
            instance = this;
            material = new Material(Literals.FaderShader);
        }

        public static void FadeToLevel(string scene, float fadeOutTime, float fadeInTime, Color colour)
        {
            ScreenFader fader = Instance;
            if (fader.fading)
                return;
            fader.levelName = scene;
            fader.StartFade(fadeOutTime, fadeInTime, colour);
        }

        public static void FadeToLevel(int scene, float fadeOutTime, float fadeInTime, Color colour)
        {
            ScreenFader fader = Instance;
            if (fader.fading)
                return;
            fader.levelName = string.Empty;
            fader.levelIndex = scene;
            fader.StartFade(fadeOutTime, fadeInTime, colour);
        }

        public void StartFade(float fadeOutTime, float fadeInTime, Color colour)
        {
            fading = true;
            StartCoroutine(Fade(fadeOutTime, fadeInTime, colour));
        }

        public IEnumerator Fade(float fadeOutTime, float fadeInTime, Color colour)
        {
            float progress = 0f;
            while (progress < 1f)
            {
                yield return new WaitForEndOfFrame();
                progress = Mathf.Clamp01(progress + Time.deltaTime / fadeOutTime);
                DrawQuad(colour, progress);
            }
            if (levelName != string.Empty)
                Application.LoadLevel(levelName);
            else
                Application.LoadLevel(levelIndex);
            while (progress > 0f)
            {
                yield return new WaitForEndOfFrame();
                progress = Mathf.Clamp01(progress - Time.deltaTime / fadeInTime);
                DrawQuad(colour, progress);
            }
            fading = false;
        }

        public void DrawQuad(Color colour, float alpha)
        {
            amount = alpha;
            material.SetPass(0);
            GL.Color(new Color(colour.r, colour.g, colour.b, alpha));
            GL.PushMatrix();
            GL.LoadOrtho();
            GL.Begin(GL.QUADS);
            GL.Vertex3(0f, 0f, -1f);
            GL.Vertex3(0f, 1f, -1f);
            GL.Vertex3(1f, 1f, -1f);
            GL.Vertex3(1f, 0f, -1f);
            GL.End();
            GL.PopMatrix();
        }
    }
}
