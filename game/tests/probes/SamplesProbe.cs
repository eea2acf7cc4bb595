using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Samples;
using VeltoEngine;

namespace GameProbes
{
    /// The sample scene scripts: the click mover under the scenario's mouse
    /// (a frame line each to samples-frames.txt), the spinner, the number
    /// file's label, the debug panel's clips, chained clip and event message,
    /// and the runtime sprites' geometry. Answers go to samples-results.txt.
    public class SamplesProbe : MonoBehaviour
    {
        StreamWriter m_Results;
        StreamWriter m_Frames;
        ClickMover m_Mover;
        readonly List<string> m_Log = new List<string>();

        static string F(float v) { return ProbeFiles.FloatBits(v); }
        static string P(Vector3 v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); }

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + value);
            m_Results.Flush();
        }

        void OnLog(string text, string stack, LogType type) { m_Log.Add(text); }

        void Update()
        {
            if (m_Mover != null)
                m_Frames.WriteLine(Time.frameCount + " " + Input.GetMouseButtonDown(0) + " " + m_Mover.moving + " " +
                                   m_Mover.atHome + " " + P(m_Mover.mover.localPosition) + " " + F(Time.deltaTime));
        }

        static Pix2dSpriteAnimator Animated(GameObject go, Pix2dSpriteCollectionData looks)
        {
            Pix2dSpriteAnimator animator = ProbeSprites.Animator(go, looks, 3, AnimationDebugPanel.ClipNames);
            foreach (Pix2dSpriteAnimationClip clip in animator.Library.clips)
            {
                clip.frames[1].hasEvent = true;
                clip.frames[1].eventText = "step-" + clip.name;
            }
            return animator;
        }

        IEnumerator Panel()
        {
            Pix2dSpriteCollectionData looks = Pix2dSpriteCollectionData.CreateFromTexture(new Texture2D(4, 4),
                Pix2dSpriteSizeSpec.FromPixelDensity(1f), new[] { "frame" }, new[] { new Rect(0, 0, 4, 4) },
                new[] { new Vector2(2f, 2f) });
            GameObject go = new GameObject("Dancer");
            go.SetActive(false);
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            Pix2dSpriteAnimator animator = Animated(go, looks);
            AnimationDebugPanel panel = go.AddComponent<AnimationDebugPanel>();
            GameObject label = new GameObject("Message");
            label.AddComponent<MeshFilter>();
            label.AddComponent<MeshRenderer>();
            panel.messageLabel = label.AddComponent<Pix2dTextMesh>();
            go.SetActive(true);
            yield return null;
            List<string> played = new List<string> { label.activeSelf.ToString() };
            for (int button = 0; button < 7; button++)
            {
                panel.Press(button);
                played.Add(animator.CurrentClip.name);
            }
            Put("panel-clips", string.Join(",", played.ToArray()));
            // The event of the jump's second frame, then its message's alpha over a second.
            panel.Press(2);
            List<string> alphas = new List<string>();
            string message = null;
            float since = -1f;
            for (int f = 0; f < 90; f++)
            {
                yield return null;
                if (label.activeSelf && message == null)
                {
                    message = panel.messageLabel.text;
                    since = 0f;
                }
                else if (since >= 0f)
                    since += Time.deltaTime;
                if (since >= 0f)
                    alphas.Add(F(since) + ":" + F(panel.messageLabel.color.a) + ":" + F(panel.messageLabel.BottomColor.a) + ":" +
                               label.activeSelf);
            }
            Put("panel-event", message + "|" + string.Join(",", alphas.ToArray()));
            // The chained button: clip C, then clip D once; a later C ends alone.
            m_Log.Clear();
            panel.Press(7);
            string first = animator.CurrentClip.name;
            for (int f = 0; f < 12; f++)
                yield return null;
            string then = animator.CurrentClip.name;
            animator.Play(AnimationDebugPanel.ClipNames[2]);
            for (int f = 0; f < 12; f++)
                yield return null;
            Put("panel-chain", first + "," + then + "," + animator.CurrentClip.name + "," +
                m_Log.FindAll(line => line == AnimationDebugPanel.ChainCaption).Count);
            Destroy(go);
            Destroy(label);
        }

        void Runtime()
        {
            Texture2D texture = new Texture2D(320, 480);
            GameObject holder = new GameObject("Runtime");
            RuntimeSpriteSample sample = holder.AddComponent<RuntimeSpriteSample>();
            sample.texture = texture;
            List<string> built = new List<string>();
            sample.BuildWhole();
            built.Add(Geometry(sample.currentSprite));
            sample.BuildOne();
            Pix2dSpriteCollectionData one = sample.currentCollection;
            built.Add(Geometry(sample.currentSprite));
            sample.BuildThree();
            built.Add((one == null) + ":" + Geometry(sample.currentSprite) + ":" +
                      Geometry(sample.currentSprite.transform.GetChild(0).GetComponent<Pix2dBaseSprite>()) + ":" +
                      P(sample.currentSprite.transform.position) + ":" + GameObject.FindObjectsOfType<Pix2dSpriteCollectionData>().Length);
            Put("runtime", string.Join("|", built.ToArray()));
            Destroy(holder);
        }

        /// The sprite's UVs and vertex extent.
        static string Geometry(Pix2dBaseSprite sprite)
        {
            Pix2dSpriteDefinition definition = sprite.CurrentSprite;
            float u0 = float.MaxValue, v0 = float.MaxValue, u1 = float.MinValue, v1 = float.MinValue;
            foreach (Vector2 uv in definition.uvs)
            {
                u0 = Mathf.Min(u0, uv.x);
                v0 = Mathf.Min(v0, uv.y);
                u1 = Mathf.Max(u1, uv.x);
                v1 = Mathf.Max(v1, uv.y);
            }
            float x0 = float.MaxValue, y0 = float.MaxValue, x1 = float.MinValue, y1 = float.MinValue;
            foreach (Vector3 p in definition.positions)
            {
                x0 = Mathf.Min(x0, p.x);
                y0 = Mathf.Min(y0, p.y);
                x1 = Mathf.Max(x1, p.x);
                y1 = Mathf.Max(y1, p.y);
            }
            return string.Join(";", new[] { F(u0), F(v0), F(u1), F(v1), F(x0), F(y0), F(x1), F(y1) });
        }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            Application.RegisterLogCallback(OnLog);
            m_Results = new StreamWriter(ProbeFiles.PathOf("samples-results.txt"));
            m_Frames = new StreamWriter(ProbeFiles.PathOf("samples-frames.txt"));

            GameObject eye = new GameObject("Eye");
            eye.tag = "MainCamera";
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 5f;
            eye.transform.position = new Vector3(0f, 0f, -10f);
            GameObject block = GameObject.CreatePrimitive(PrimitiveType.Cube);
            block.transform.localScale = new Vector3(2f, 2f, 2f);

            GameObject holder = new GameObject("Mover");
            holder.SetActive(false);
            m_Mover = holder.AddComponent<ClickMover>();
            m_Mover.mover = new GameObject("Moved").transform;
            m_Mover.mover.localPosition = new Vector3(3f, 1f, 0f);
            m_Mover.reference = new GameObject("Reference").transform;
            m_Mover.reference.localPosition = new Vector3(5f, -2f, 0f);
            m_Mover.spinners = new[] { new GameObject("Tumbler").transform };
            holder.SetActive(true);

            GameObject spun = new GameObject("Spun");
            Spinner spinner = spun.AddComponent<Spinner>();
            spinner.SpinForward();
            yield return null;
            float spinStart = Time.time;
            for (int i = 0; i < 30; i++)
                yield return null;
            float angle = spun.transform.localEulerAngles.y;
            spinner.SpinBack();
            string speeds = F(spinner.speed);
            spinner.Stop();
            Put("spinner", F(angle) + "," + F(Time.time - spinStart) + "," + speeds + "," + F(spinner.speed));

            GameObject numberObject = new GameObject("Number");
            numberObject.SetActive(false);
            numberObject.AddComponent<MeshFilter>();
            numberObject.AddComponent<MeshRenderer>();
            Pix2dTextMesh number = numberObject.AddComponent<Pix2dTextMesh>();
            numberObject.AddComponent<FileNumberLabel>();
            numberObject.SetActive(true);
            yield return null;
            Put("number", number.text);

            yield return StartCoroutine(Panel());
            Runtime();
            while (Time.frameCount < 330)
                yield return null;
            Put("mover", P(m_Mover.home) + "|" + P(m_Mover.away) + "|" + P(m_Mover.mover.localPosition) + "|" + m_Mover.atHome +
                "|" + (m_Mover.spinners[0].rotation != Quaternion.identity));
            m_Frames.Close();
            m_Mover = null;
            m_Results.Close();
            Debug.Log("SamplesProbe done");
        }
    }
}
