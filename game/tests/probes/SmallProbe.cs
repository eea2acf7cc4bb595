using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using Enums;
using Game;
using Hazards;
using Hud;
using Levels;
using Misc;
using Prizes;
using Profile;
using Screens;
using Skins;
using VeltoEngine;

namespace GameProbes
{
    /// The small components: the pause button's time scales, the crash
    /// spawner's one set of dummies and action B, the taunt pick, the screen
    /// anchors' offsets, the scene button and play gate, and the level
    /// builder's names. Answers go to small-results.txt, "name value" a line.
    /// Last, the anchored sprites' screenshot (AnchorShot), the only work of
    /// a run whose Documents hold anchors-only.txt.
    public class SmallProbe : MonoBehaviour
    {
        StreamWriter m_Results;
        readonly List<string> m_Heard = new List<string>();

        void Put(string name, object value)
        {
            m_Results.WriteLine(name + " " + (value == null ? "null" : value.ToString()));
        }

        public void OnFocus(GameObject focus) { m_Heard.Add("focus:" + focus.name); }
        public void OnRestart() { m_Heard.Add("restart"); }
        public void OnPause(bool paused) { m_Heard.Add("pause:" + paused); }
        public void OnBuilt() { m_Heard.Add("built"); }

        IEnumerator Start()
        {
            // A second run on another screen size takes only the anchors' screenshot.
            if (File.Exists(ProbeFiles.PathOf("anchors-only.txt")))
            {
                yield return StartCoroutine(AnchorShot.Run());
                Debug.Log("SmallProbe anchors done");
                yield break;
            }
            m_Results = new StreamWriter(ProbeFiles.PathOf("small-results.txt"));
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();
            GameController.FocusChanged.AddListener(gameObject, nameof(OnFocus));
            GameController.RunRestart.AddListener(gameObject, nameof(OnRestart));
            PauseButton.PauseChanged.AddListener(gameObject, nameof(OnPause));
            LevelBuilder.LevelBuilt.AddListener(gameObject, nameof(OnBuilt));

            PauseButton pause = new GameObject("Pause").AddComponent<PauseButton>();
            List<string> scales = new List<string>();
            foreach (int kind in new[] { 2, 0 })
            {
                PrizeHandler.ActiveKind = (PrizeKind)kind;
                pause.Toggle();
                scales.Add(Time.timeScale.ToString());
                pause.Toggle();
                scales.Add(Time.timeScale.ToString());
            }
            HintPanel.PanelOpen = true;
            pause.Toggle();
            scales.Add(Time.timeScale.ToString());
            HintPanel.PanelOpen = false;
            Put("pause", string.Join(",", scales.ToArray()) + "|" + string.Join(",", m_Heard.ToArray()));
            m_Heard.Clear();

            yield return StartCoroutine(Crash());

            PlatformerController platformer = new GameObject("Platformer").AddComponent<PlatformerController>();
            platformer.enabled = false;
            platformer.tauntSounds = new AudioClip[3];
            platformer.lastTaunt = 1;
            int[] seen = new int[3];
            for (int i = 0; i < 300; i++)
                seen[platformer.PickTaunt()]++;
            Put("taunts", seen[0] > 0 && seen[2] > 0 && seen[1] == 0);

            GameObject cameraObject = new GameObject("Camera");
            Camera view = cameraObject.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 5f;
            List<string> anchors = new List<string>();
            for (int h = 0; h < 3; h++)
                for (int v = 0; v < 3; v++)
                {
                    Vector3 offset = ScreenAnchoredSprite.AnchorOffset(view, (ScreenAnchor)h, (ScreenAnchor)v, 8f);
                    anchors.Add(ProbeFiles.FloatBits(offset.x) + ":" + ProbeFiles.FloatBits(offset.y) + ":" +
                                ProbeFiles.FloatBits(offset.z));
                }
            Put("screen", Screen.width + "," + Screen.height);
            Put("anchors", string.Join(",", anchors.ToArray()));

            MenuButton sceneButton = new GameObject("SceneButton").AddComponent<MenuButton>();
            LoadSceneButton load = sceneButton.gameObject.AddComponent<LoadSceneButton>();
            HintPanel.PanelOpen = true;
            load.OnPressed();
            bool keptWhileHint = sceneButton.interactable;
            HintPanel.PanelOpen = false;
            load.OnPressed();
            Put("scene-button", keptWhileHint + "," + sceneButton.interactable);

            // The gate changes the look only (the wheel's screens check sees it):
            // the buttons stay pressable, at progress 2 too.
            MenuButton playButton = new GameObject("PlayButton").AddComponent<MenuButton>();
            playButton.gameObject.AddComponent<PlayButtonGate>();
            MenuButton lateButton = new GameObject("LateButton").AddComponent<MenuButton>();
            yield return new WaitForSeconds(0.5f);
            bool early = playButton.interactable;
            yield return new WaitForSeconds(0.7f);
            bool noProfile = playButton.interactable;
            new StateModel(new PlayerObj(71, "Gate", "Probe", 1, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                         Color.white, Color.white, Color.white, Color.white));
            StateModel.SetProgress(2);
            lateButton.gameObject.AddComponent<PlayButtonGate>();
            yield return new WaitForSeconds(1.2f);
            Put("play-gate", early + "," + noProfile + "," + lateButton.interactable);

            GameObject subject = new GameObject("Subject"), rival = new GameObject("Rival");
            GameObject labelObject = new GameObject("Gap");
            labelObject.SetActive(false);
            labelObject.AddComponent<Pix2dTextMesh>();
            Ghosts.GhostGapLabel gap = labelObject.AddComponent<Ghosts.GhostGapLabel>();
            gap.subject = subject;
            gap.rival = rival;
            labelObject.SetActive(true);
            List<string> gaps = new List<string>();
            foreach (float x in new[] { 0.2f, -0.7f, 0f, 3.5f })
            {
                subject.transform.position = new Vector3(10f + x, 0f, 0f);
                rival.transform.position = new Vector3(10f, 0f, 0f);
                yield return null;
                Color32 c = gap.text.color;
                gaps.Add(gap.text.text + ":" + c.r + "-" + c.g + "-" + c.b);
            }
            Put("gap", string.Join(",", gaps.ToArray()));

            LevelOrder.SetCurrent(23);
            new GameObject("Builder").AddComponent<LevelBuilder>();
            yield return null;
            Put("level", LevelBuilder.MarkerOffset(16) + "," + LevelBuilder.MarkerOffset(44) + "," +
                         LevelBuilder.MountainSceneName(30) + "," + LevelBuilder.MountainSceneName(24) + "|" +
                         string.Join(",", m_Heard.ToArray()));
            m_Results.Close();
            yield return StartCoroutine(AnchorShot.Run());
            Debug.Log("SmallProbe done");
        }

        static GameObject Part(string name, Transform parent, float x)
        {
            GameObject part = new GameObject(name);
            part.transform.parent = parent;
            part.transform.localPosition = new Vector3(x, 0f, 0f);
            part.AddComponent<Rigidbody2D>().isKinematic = true;
            part.AddComponent<MeshRenderer>().enabled = false;
            part.AddComponent<VornSkinApplier>();
            return part;
        }

        IEnumerator Crash()
        {
            GameObject template = new GameObject("Dummies");
            template.SetActive(false);
            GameObject a = Part("PartA", template.transform, -1f), b = Part("PartB", template.transform, 1f);
            CrashDummies dummies = template.AddComponent<CrashDummies>();
            dummies.partA = a;
            dummies.partB = b;
            template.SetActive(true);
            GameObject rider = new GameObject("Rider");
            Rigidbody2D source = rider.AddComponent<Rigidbody2D>();
            source.isKinematic = true;
            GameObject spawnerObject = new GameObject("Spawner");
            spawnerObject.transform.position = new Vector3(30f, 4f, 0f);
            CrashSpawner spawner = spawnerObject.AddComponent<CrashSpawner>();
            spawner.sourceBody = source;
            spawner.dummiesPrefab = template;
            yield return null;
            spawner.Spawn();
            GameObject first = spawner.spawned;
            spawner.Spawn();
            bool one = spawner.spawned == first && first != null && first.activeSelf;
            Vector3 at = first.transform.position;
            bool shown = first.GetComponent<CrashDummies>().PartA().GetComponent<Renderer>().enabled;
            spawner.OnActionB(false);
            bool keptOnFalse = spawner.spawned != null;
            spawner.OnActionB(true);
            bool cleared = spawner.spawned == null;
            spawner.Spawn();
            typeof(GameController).GetField("isFinished", BindingFlags.NonPublic | BindingFlags.Instance)
                                  .SetValue(GameController.Instance, true);
            spawner.OnActionB(true);
            spawner.DespawnIfRunning();
            bool keptWhenFinished = spawner.spawned != null;
            typeof(GameController).GetField("isFinished", BindingFlags.NonPublic | BindingFlags.Instance)
                                  .SetValue(GameController.Instance, false);
            CrashDummies second = spawner.spawned.GetComponent<CrashDummies>();
            second.ResetPose();
            bool reset = second.PartA().transform.position == second.startA &&
                         second.PartA().GetComponent<Rigidbody2D>().isKinematic &&
                         !second.PartB().GetComponent<Renderer>().enabled;
            Put("crash", one + "," + at + "," + shown + "," + keptOnFalse + "," + cleared + "," + keptWhenFinished + "," +
                         reset + "|" + string.Join(",", m_Heard.ToArray()));
            m_Heard.Clear();
        }
    }
}
