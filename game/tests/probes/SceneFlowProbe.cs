using System.Collections.Generic;
using System.Globalization;
using Enums;
using Json;
using Profile;
using Scenes;
using Screens;
using Sound;
using VeltoEngine;

namespace GameProbes
{
    /// Rides on the loader's surviving object. First the sound steps, one at
    /// a listed frame (volumes, the sound switch, world music, the pitch, the
    /// music switch, a piece that plays once, repeated effects, a load that
    /// cuts a repeat short); then the scene path from the start level the
    /// last sound step loads, each load asked for a while after the one
    /// before has shown, with a profile whose counter
    /// changes before every load. Logs "Flow WHAT frame=N ..." lines.
    public class SceneFlowProbe : MonoBehaviour
    {
        static readonly string[] s_Path =
        {
            "Ordinary", Names.Levels.Play, "Ordinary", Names.Levels.Start,
            Names.Levels.Play, Names.Levels.Play, Names.Levels.Shop,
        };

        const int kSettleFrames = 30;
        const int kProfileId = 7;
        const float FinaleLeft = 5f;           // seconds of the once-only piece left after the seek

        int m_PathIndex = -1;
        int m_NextLoadFrame = -1;
        int m_LoadedFrame = -1;
        int m_DoneFrame = -1;
        ToggleSwitch m_Switch;
        MenuButton m_Button;
        string m_LoadedName;

        void Awake()
        {
            Application.targetFrameRate = 60;
        }

        void Start()
        {
            SceneLoader.Loading.AddListener(gameObject, "ProbeLoading");
            SceneLoader.LevelLoaded.AddListener(gameObject, "ProbeLevelLoaded");
            PlayerObj player = new PlayerObj(kProfileId, "Flow", "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                             Color.black, Color.black, Color.black, Color.black);
            new StateModel(player);
            Log("clips", "effects=" + Resources.LoadAll(Names.AudioFolders.Effects, typeof(AudioClip)).Length +
                " music=" + Resources.LoadAll(Names.AudioFolders.Music, typeof(AudioClip)).Length);
        }

        static string R(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

        void Log(string what, string extra)
        {
            Debug.Log("Flow " + what + " frame=" + Time.frameCount + " " + extra);
        }

        void Sound(int frame)
        {
            switch (frame)
            {
                case 30: SoundManager.PlayOneShot(SoundId.Effect05, 1f, false); break;
                case 60: SoundManager.PlayOneShot(SoundId.Effect06, 0.5f, false); break;
                case 90: SoundManager.PlayOneShot(SoundId.Effect06, 1f, false); break;
                case 120:
                    SoundManager.SetSoundOn(false);
                    SoundManager.PlayOneShot(SoundId.Effect07, 1f, false);
                    break;
                case 150: SoundManager.PlayOneShot(SoundId.Effect08, 1f, true); break;
                case 180:
                    SoundManager.SetSoundOn(true);
                    SoundManager.PlayOneShot(SoundId.Land, 1f, false);
                    break;
                case 183: SoundManager.SetSoundOn(false); break;
                case 200: SoundManager.SetSoundOn(true); break;
                // One effect asked for again 50 ms later does not restart; a quarter second later it does.
                case 205: SoundManager.PlayOneShot(SoundId.Effect18, 1f, false); break;
                case 208: SoundManager.PlayOneShot(SoundId.Effect18, 1f, false); break;
                case 220: SoundManager.PlayOneShot(SoundId.Effect18, 1f, false); break;
                case 240: SoundManager.PlayWorldMusic(MusicKind.Zone, World.Valley, false); break;
                case 300: SoundManager.PlayWorldMusic(MusicKind.Zone, World.Valley, false); break;
                case 360: SoundManager.SetMusicPitch(0.5f); break;
                case 420: SoundManager.PlayWorldMusic(MusicKind.Zone, World.Valley, false); break;
                case 480:
                    SoundManager.SetMusicOn(false);
                    SoundManager.PlayWorldMusic(MusicKind.Ride, World.Valley, true);
                    break;
                case 600: SoundManager.SetMusicOn(true); break;
                case 660: SoundManager.PlayWorldMusic(MusicKind.Finale, World.Valley, false); break;
                case 670:
                    // The piece that plays once is long: its last seconds are heard to end.
                    SoundManager.Instance.musicSource.time = SoundManager.Instance.musicSource.clip.length - FinaleLeft;
                    break;
                case 700: SoundManager.PlayRepeated(SoundId.Effect27, 1f, 3, 0.5f); break;
                case 1060: SoundManager.PlayMusic(MusicKind.Title, false); break;
                case 1080: SceneLoader.LoadLevel(Names.Levels.Start); break;
                case 1098: SoundManager.PlayRepeated(SoundId.Effect11, 1f, 3, 0.5f); break;
                default: return;
            }
            Log("sound", "step=" + frame + " pitch=" + R(SoundManager.GetMusicPitch()) + " musicTime=" +
                R(SoundManager.GetMusicTime()) + " soundOn=" + SoundManager.IsSoundOn() + " musicOn=" + SoundManager.IsMusicOn() +
                " loop=" + SoundManager.Instance.musicSource.loop);
        }

        /// After the path: a sound switch opened with sound off clicks anyway,
        /// a menu button clicks silently, the switch turns sound on, the
        /// button clicks aloud.
        void Controls(int frame)
        {
            if (m_DoneFrame < 0)
                return;
            int step = frame - m_DoneFrame;
            if (step == 30)
            {
                SoundManager.SetSoundOn(false);
                GameObject holder = new GameObject("SoundSwitch");
                m_Switch = holder.AddComponent<ToggleSwitch>();
                holder.AddComponent<SoundSwitch>();
                m_Button = new GameObject("Button").AddComponent<MenuButton>();
                Log("ui", "step=switch");
            }
            else if (step == 60 || step == 120)
            {
                m_Button.OnObjectPressed(m_Button.gameObject.GetInstanceID());
                m_Button.OnObjectTapped(m_Button.gameObject.GetInstanceID());
                Log("ui", "step=click soundOn=" + SoundManager.IsSoundOn());
            }
            else if (step == 90)
            {
                m_Switch.Toggle();
                Log("ui", "step=toggle soundOn=" + SoundManager.IsSoundOn());
            }
        }

        void Update()
        {
            int frame = Time.frameCount;
            Sound(frame);
            Controls(frame);
            if (m_LoadedFrame >= 0 && frame == m_LoadedFrame + kSettleFrames)
            {
                AudioSource music = SoundManager.Instance.musicSource;
                Log("settled", "level=" + m_LoadedName + " loaded=" + Application.loadedLevelName + " timeScale=" +
                    R(Time.timeScale) + " z=" + R(transform.position.z) + " music=" +
                    (music.isPlaying && music.clip != null ? music.clip.name : "none") + " last=" + SceneLoader.GetLastLevel() +
                    " stored=" + PlayerPrefs.GetString(kProfileId.ToString(CultureInfo.InvariantCulture), "").Length + " counters=" + StoredCounters());
                m_NextLoadFrame = frame + kSettleFrames;
            }
            if (frame == m_NextLoadFrame)
            {
                m_PathIndex++;
                if (m_PathIndex >= s_Path.Length)
                {
                    StateModel.IncrementCounter(99);
                    Log("done", "");
                    m_DoneFrame = frame;
                    return;
                }
                StateModel.IncrementCounter(m_PathIndex + 1);
                string level = s_Path[m_PathIndex];
                if (level == Names.Levels.Play && m_PathIndex == 1)
                    Time.timeScale = 0f;
                bool started = SceneLoader.LoadLevel(level);
                Log("load", "level=" + level + " started=" + started + " timeScale=" + R(Time.timeScale));
                if (m_PathIndex == 0)
                    Log("second", "started=" + SceneLoader.LoadLevel(Names.Levels.Shop));
            }
        }

        /// The counter kinds of the stored profile, from the preferences in memory.
        static string StoredCounters()
        {
            string text = PlayerPrefs.GetString(kProfileId.ToString(CultureInfo.InvariantCulture), "");
            List<string> kinds = new List<string>();
            if (text.Length == 0)
                return "-";
            JSONObject counters = JSONObject.Create(text).GetField(Names.SaveMembers.Counters);
            if (!ReferenceEquals(counters, null) && counters.children != null)
                foreach (JSONObject entry in counters.children)
                {
                    JSONObject kind = entry.GetField(Names.SaveMembers.Kind);
                    if (!ReferenceEquals(kind, null))
                        kinds.Add(kind.IsString ? kind.text : kind.number.ToString(CultureInfo.InvariantCulture));
                }
            return kinds.Count == 0 ? "-" : string.Join(",", kinds.ToArray());
        }

        void ProbeLoading(bool loading)
        {
            Log("loading", "value=" + loading + " level=" + Application.loadedLevelName);
        }

        void ProbeLevelLoaded(string name)
        {
            m_LoadedFrame = Time.frameCount;
            m_LoadedName = name;
            Log("loaded", "level=" + name + " hosts=" + CountHosts());
        }

        static int CountHosts()
        {
            return Object.FindObjectsOfType(typeof(CoroutineHost)).Length;
        }
    }
}
