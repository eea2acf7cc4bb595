using System.Collections;
using VeltoEngine;

namespace Samples
{
    /// Buttons of the immediate-mode GUI that play the sprite animator's
    /// clips, and a label that shows each animation event for a second,
    /// fading in the second half.
    public class AnimationDebugPanel : MonoBehaviour
    {
        /// The clips the buttons play, in button order (A to G).
        public static string[] ClipNames { get { return (string[])Literals.Clips.Clone(); } }
        /// The chained button's caption, logged as the chain goes on.
        public static string ChainCaption { get { return Literals.Captions[5]; } }

        public Pix2dSpriteAnimator animator;
        public Pix2dTextMesh messageLabel;

        void Start()
        {
            animator = GetComponent<Pix2dSpriteAnimator>();
            if (animator != null)
                animator.FrameEventTriggered += OnAnimationEvent;
            if (messageLabel != null)
                messageLabel.gameObject.SetActive(false);
        }

        public void OnAnimationEvent(Pix2dSpriteAnimator source, Pix2dSpriteAnimationClip clip, int frame)
        {
            string text = source.name + Literals.EventSeparator + clip.name + Literals.ClipSeparator +
                          clip.GetFrame(frame).eventText;
            StartCoroutine(ShowMessage(text));
        }

        /// Clip D once after clip C: the callback clears itself.
        public void OnClipCompleted(Pix2dSpriteAnimator source, Pix2dSpriteAnimationClip clip)
        {
            Debug.Log(ChainCaption);
            animator.Play(Literals.Clips[3]);
            animator.ClipCompleted = null;
        }

        /// Plays a clip by its place in the panel; the chained button plays
        /// clip C with clip D to follow.
        public void Press(int button)
        {
            if (button == 7)
            {
                animator.Play(Literals.Clips[2]);
                animator.ClipCompleted = OnClipCompleted;
                return;
            }
            animator.Play(Literals.Clips[button]);
        }

        bool Button(int clip)
        {
            return GUILayout.Button(Literals.Captions[clip], GUILayout.MaxWidth(100f));
        }

        void OnGUI()
        {
            if (animator == null)
                return;
            GUILayout.BeginVertical();
            GUILayout.Label(Literals.PanelTitle);
            for (int clip = 0; clip < 4; clip++)
            {
                if (Button(clip))
                    Press(clip);
                GUILayout.Label(Literals.Clips[clip]);
            }
            GUILayout.BeginHorizontal();
            if (GUILayout.Button(Literals.Captions[4], GUILayout.MaxWidth(100f)))
                Press(4);
            if (GUILayout.Button(Literals.Captions[4], GUILayout.MaxWidth(100f)))
                Press(5);
            GUILayout.EndHorizontal();
            GUILayout.Label(Literals.Clips[4]);
            GUILayout.Space(20f);
            GUILayout.Label(Literals.ChainTitle);
            if (GUILayout.Button(Literals.Captions[5], GUILayout.MaxWidth(100f)))
                Press(7);
            GUILayout.Label(Literals.Clips[2]);
            if (Button(6))
                Press(6);
            GUILayout.Label(Literals.Clips[6]);
            GUILayout.EndVertical();
        }

        IEnumerator ShowMessage(string text)
        {
            messageLabel.text = text;
            Pix2dTextMesh.Commit();
            messageLabel.gameObject.SetActive(true);
            for (float t = 0f; t < 1f; t += Time.deltaTime)
            {
                float alpha = Mathf.Clamp01(2f * (1f - t / 1f));
                Color top = messageLabel.color, bottom = messageLabel.BottomColor;
                top.a = alpha;
                bottom.a = alpha;
                messageLabel.color = top;
                messageLabel.BottomColor = bottom;
                Pix2dTextMesh.Commit();
                yield return null;
            }
            messageLabel.gameObject.SetActive(false);
        }
    }
}
