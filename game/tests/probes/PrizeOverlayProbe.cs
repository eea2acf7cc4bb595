using System.Collections.Generic;
using System.Text;
using Hud;
using VeltoEngine;

namespace GameProbes
{
    /// Builds a prize overlay of plain sprites and two clips (the intro of
    /// three frames, the outro of two, both once at 30 fps), shows a prize
    /// from LateUpdate and logs one "Overlay frame" line a frame after the
    /// overlay's own Update: the backdrop's alpha and the badge's scale as
    /// float32 bits, the time scale, the four renderers, the animators'
    /// playing flags, the overlay's position and the badge shown. The
    /// checker replays the sequence in float32.
    public class PrizeOverlayProbe : MonoBehaviour
    {
        const int ShowAt = 5;
        const int ShowKind = 3;
        const int MoveAt = 12;
        const int FramesAfterHidden = 10;

        PrizeOverlay m_Overlay;
        GameObject m_Target;
        int m_HiddenAt = -1;

        Pix2dSprite Part(Transform parent, string name, Pix2dSpriteCollectionData collection)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            return Pix2dSprite.AddComponent(go, collection, "frame");
        }

        static Pix2dSpriteAnimator Animated(Pix2dSprite sprite, string clipName, int frames)
        {
            Pix2dSpriteAnimationLibrary library = sprite.gameObject.AddComponent<Pix2dSpriteAnimationLibrary>();
            Pix2dSpriteAnimationClip clip = new Pix2dSpriteAnimationClip();
            clip.name = clipName;
            clip.framesPerSecond = 30f;
            clip.playMode = ClipPlayMode.Once;
            for (int i = 0; i < frames; i++)
                clip.frames.Add(new Pix2dSpriteAnimationFrame { collection = sprite.Collection, spriteId = 0 });
            library.clips.Add(clip);
            return Pix2dSpriteAnimator.AddAnimatorComponent(sprite.gameObject, library, 0);
        }

        void Awake()
        {
            Application.targetFrameRate = 60;
            List<string> names = new List<string> { "frame" };
            for (int kind = 0; kind <= 10; kind++)
                names.Add(PrizeOverlay.BadgeSpritePrefix + kind);
            Rect[] regions = new Rect[names.Count];
            Vector2[] anchors = new Vector2[names.Count];
            for (int i = 0; i < regions.Length; i++)
                regions[i] = new Rect(0, 0, 4, 4);
            Pix2dSpriteCollectionData collection = Pix2dSpriteCollectionData.CreateFromTexture(
                new Texture2D(8, 8), Pix2dSpriteSizeSpec.FromOrthoSize(3.2f, 640f), names.ToArray(), regions, anchors);

            m_Target = new GameObject("Target");
            m_Target.transform.position = new Vector3(5f, 7f, 0f);
            GameObject holder = new GameObject("Overlay");
            holder.transform.position = new Vector3(0f, 0f, -3f);
            m_Overlay = holder.AddComponent<PrizeOverlay>();
            m_Overlay.backdrop = Part(holder.transform, "Backdrop", collection);
            m_Overlay.introAnimator = Animated(Part(holder.transform, "Intro", collection), PrizeOverlay.IntroClipName, 3);
            m_Overlay.outroAnimator = Animated(Part(holder.transform, "Outro", collection), PrizeOverlay.OutroClipName, 2);
            m_Overlay.badge = Part(holder.transform, "Badge", collection);
            m_Overlay.followTarget = m_Target.transform;
            PrizeOverlay.Shown.AddListener(gameObject, nameof(OnShown));
            PrizeOverlay.Hidden.AddListener(gameObject, nameof(OnHidden));
            Debug.Log("Overlay fixed=" + ProbeFiles.FloatBits(Time.fixedDeltaTime));
        }

        public void OnShown() { Debug.Log("Overlay shown frame=" + Time.frameCount); }

        public void OnHidden()
        {
            Debug.Log("Overlay hidden frame=" + Time.frameCount);
            if (m_HiddenAt < 0)
                m_HiddenAt = Time.frameCount;
        }

        static char On(Component holder) { return holder.GetComponent<Renderer>().enabled ? '1' : '0'; }

        void LateUpdate()
        {
            int frame = Time.frameCount;
            if (frame < ShowAt)
                return;
            if (frame == ShowAt || frame == ShowAt + 1)
                m_Overlay.Show(ShowKind);
            if (frame == MoveAt)
                m_Target.transform.position = new Vector3(-2.5f, 11f, 0f);
            Vector3 at = m_Overlay.transform.position;
            StringBuilder line = new StringBuilder("Overlay frame=").Append(frame);
            line.Append(" alpha=").Append(ProbeFiles.FloatBits(m_Overlay.backdrop.color.a));
            line.Append(" badge=").Append(ProbeFiles.FloatBits(m_Overlay.badge.transform.localScale.x));
            line.Append(" scale=").Append(Time.timeScale.ToString("R"));
            line.Append(" renderers=").Append(On(m_Overlay.backdrop)).Append(On(m_Overlay.introAnimator))
                .Append(On(m_Overlay.outroAnimator)).Append(On(m_Overlay.badge));
            line.Append(" playing=").Append(m_Overlay.introAnimator.Playing ? '1' : '0')
                .Append(m_Overlay.outroAnimator.Playing ? '1' : '0');
            line.Append(" showing=").Append(m_Overlay.IsShowing() ? '1' : '0');
            line.Append(" at=").Append(ProbeFiles.FloatBits(at.x)).Append(',').Append(ProbeFiles.FloatBits(at.y))
                .Append(',').Append(ProbeFiles.FloatBits(at.z));
            line.Append(" sprite=").Append(m_Overlay.badge.CurrentSprite == null ? "-" : m_Overlay.badge.CurrentSprite.name);
            Debug.Log(line.ToString());
            if (m_HiddenAt > 0 && frame == m_HiddenAt + FramesAfterHidden)
                Debug.Log("Overlay done");
        }
    }
}
