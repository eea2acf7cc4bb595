using System.Collections;
using System.Collections.Generic;
using System.IO;
using Levels;
using Misc;
using VeltoEngine;

namespace GameProbes
{
    /// Small components with behaviour of their own: a pooled copy that
    /// shrinks along a curve and goes back to its pool, a target marker
    /// placed beside its target and hidden when its clip ends, a slot tint
    /// following the colour picker's announcements, and the time-scale reset
    /// that spawns its prefab and announces a built level; then the rest
    /// (MiscProbeParts.cs). Lines go to misc.txt, "name values" a line,
    /// floats as bits.
    public partial class MiscProbe : MonoBehaviour
    {
        StreamWriter m_Log;
        int m_Built;

        static string B(float v) { return ProbeFiles.FloatBits(v); }

        void Put(string line)
        {
            m_Log.WriteLine(line);
            m_Log.Flush();
        }

        public void OnBuilt() { m_Built++; }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            m_Log = new StreamWriter(ProbeFiles.PathOf("misc.txt"), s_Reloaded);
            if (Reloaded())
                yield break;

            // Shrinking: scale 1 - curve(t / duration) each frame, then recycled.
            GameObject template = new GameObject("Shrinker");
            template.SetActive(false);
            ShrinkAndRecycle shrink = template.AddComponent<ShrinkAndRecycle>();
            shrink.curve = AnimationCurve.Linear(0f, 0f, 1f, 1f);
            shrink.duration = 0.25f;
            ObjectPool.CreatePool(shrink);
            // The template is kept inactive, so the first copy is too: it wakes when shown.
            ShrinkAndRecycle copy = ObjectPool.Spawn(shrink, new Vector3(1f, 2f, 0f));
            copy.gameObject.SetActive(true);
            for (int round = 0; round < 2; round++)
            {
                List<string> scales = new List<string>();
                for (int i = 0; i < 30 && copy.gameObject.activeSelf; i++)
                {
                    scales.Add(B(copy.transform.localScale.x) + ":" + B(Time.deltaTime));
                    yield return null;
                }
                Put("shrink " + string.Join(",", scales.ToArray()) + " active=" + copy.gameObject.activeSelf +
                    " pooled=" + ObjectPool.CountPooled(shrink));
                // The pooled copy comes back, whole again.
                ShrinkAndRecycle again = ObjectPool.Spawn(shrink, new Vector3(1f, 2f, 0f));
                Put("respawn " + (again == copy));
            }

            // The target marker.
            GameObject markerObject = new GameObject("Marker");
            markerObject.SetActive(false);
            markerObject.transform.position = new Vector3(0f, 0f, 4f);
            Pix2dSprite look = ProbeSprites.Sprite(markerObject, ProbeSprites.Collection("frame"), "frame");
            Pix2dSpriteAnimationLibrary library = markerObject.AddComponent<Pix2dSpriteAnimationLibrary>();
            Pix2dSpriteAnimationClip clip = new Pix2dSpriteAnimationClip();
            clip.name = "marker";
            clip.framesPerSecond = 30f;
            clip.playMode = ClipPlayMode.Once;
            for (int i = 0; i < 3; i++)
                clip.frames.Add(new Pix2dSpriteAnimationFrame { collection = look.Collection, spriteId = 0 });
            library.clips.Add(clip);
            Pix2dSpriteAnimator animator = Pix2dSpriteAnimator.AddAnimatorComponent(markerObject, library, 0);
            TargetMarker marker = markerObject.AddComponent<TargetMarker>();
            marker.animator = animator;
            markerObject.SetActive(true);
            yield return null;
            bool hiddenAtStart = !markerObject.GetComponent<Renderer>().enabled;
            GameObject target = new GameObject("Target");
            target.transform.position = new Vector3(3f, 5f, -2f);
            target.transform.eulerAngles = new Vector3(0f, 0f, 30f);
            marker.animator.ClipCompleted = marker.Hide;
            marker.Show(target.transform, 1.5f);
            Vector3 p = markerObject.transform.position, s = markerObject.transform.localScale;
            bool shown = markerObject.GetComponent<Renderer>().enabled;
            for (int i = 0; i < 15; i++)
                yield return null;
            Put("marker " + hiddenAtStart + " " + shown + " " + B(p.x) + " " + B(p.y) + " " + B(p.z) + " " +
                B(markerObject.transform.eulerAngles.z) + " " + B(s.x) + " " + B(s.y) + " " + B(s.z) + " " +
                !markerObject.GetComponent<Renderer>().enabled);

            // The time-scale reset.
            LevelBuilder.LevelBuilt.AddListener(gameObject, nameof(OnBuilt));
            Time.timeScale = 0f;
            GameObject spawned = new GameObject("Spawned");
            spawned.AddComponent<Marker>();
            GameObject resetter = new GameObject("Reset");
            resetter.SetActive(false);
            resetter.AddComponent<TimeScaleReset>().prefab = spawned;
            resetter.SetActive(true);
            yield return null;
            Put("reset " + Time.timeScale + " " + m_Built + " " + FindObjectsOfType<Marker>().Length);
            yield return StartCoroutine(Components());
        }
    }
}
