using System.Collections.Generic;
using System.IO;
using Enums;
using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// Mountain selection under the checker's scenario: four buttons 200
    /// apart in a horizontal scroll area (content 1000, window 400), a
    /// bronze medal on the first mountain only, so the second is open and
    /// the last two locked; the screen starts on the second. The area takes
    /// swipes through the UI kit's camera on a strip below the buttons (its
    /// own layer), the buttons and the play button above them take taps
    /// through the game's touch reader.
    /// One unit is one point of the screen. Each frame after the screen's
    /// start is a line of swipe-frames.txt: "frame value velocity selected
    /// current" (floats as bits, 0 for no selection); taps the buttons heard
    /// are "tap MOUNTAIN frame".
    public class MountainSwipeProbe : MonoBehaviour
    {
        public const int StripLayer = 8;
        /// The play button's height, at x 0.
        public const float PlayY = 250f;
        static readonly Mountain[] Row = { Mountain.Mountain11, Mountain.Mountain12, Mountain.Mountain13, Mountain.Mountain14 };

        Menus.MountainSelectScreen m_Screen;
        StreamWriter m_Frames;

        void Awake()
        {
            Input.simulateMouseWithTouches = false;
        }

        void Start()
        {
            Application.targetFrameRate = 60;
            m_Frames = new StreamWriter(ProbeFiles.PathOf("swipe-frames.txt"));
            new Worlds.MedalRules();
            new Profile.StateModel(new Profile.PlayerObj(1, "Swipe", "Probe", 1, new List<VornSkinItem>(),
                new List<VornSkinItem>(), Color.white, Color.white, Color.white, Color.white));
            float bronze = Worlds.MedalRules.GetThreshold(Mountain.Mountain11, Medal.Bronze);
            Profile.StateModel.Current.Player.SetBestTime(11, bronze - 1f);
            Levels.LevelOrder.SetCurrent(12);

            GameObject eye = new GameObject("Eye");
            eye.transform.position = new Vector3(0f, 0f, -10f);
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = VeltoEngine.Screen.height / 4f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            Pix2dUICamera uiCamera = eye.AddComponent<Pix2dUICamera>();
            uiCamera.raycastKind = Pix2dUICamera.RaycastKind.Point2D;
            uiCamera.raycastMask = 1 << StripLayer;
            Touches.TouchInput reader = eye.AddComponent<Touches.TouchInput>();
            reader.worldCamera = view;
            reader.layerMask = 1;

            GameObject screenObject = new GameObject("MountainSelect");
            screenObject.SetActive(false);
            m_Screen = screenObject.AddComponent<Menus.MountainSelectScreen>();
            GameObject areaObject = new GameObject("Area");
            areaObject.layer = StripLayer;
            BoxCollider2D strip = areaObject.AddComponent<BoxCollider2D>();
            strip.size = new Vector2(2000f, 200f);
            strip.center = new Vector2(0f, -150f);
            Pix2dUIItem background = areaObject.AddComponent<Pix2dUIItem>();
            m_Screen.buttonHolder = new GameObject("Buttons");
            m_Screen.buttonHolder.transform.parent = areaObject.transform;
            for (int i = 0; i < Row.Length; i++)
            {
                GameObject b = new GameObject("Mountain" + (int)Row[i]);
                b.transform.parent = m_Screen.buttonHolder.transform;
                b.transform.localPosition = new Vector3(200f * i, 50f, 0f);
                b.AddComponent<BoxCollider2D>().size = new Vector2(80f, 80f);
                Menus.MountainButton button = b.AddComponent<Menus.MountainButton>();
                button.mountain = Row[i];
                Mountain heard = Row[i];
                button.Tapped.AddListener(gameObject, nameof(OnTapped));
                m_Tapped[button.gameObject.GetInstanceID()] = heard;
            }
            // The area is set up inactive so that it meets its background item on enabling.
            areaObject.SetActive(false);
            Pix2dUIScrollableArea area = areaObject.AddComponent<Pix2dUIScrollableArea>();
            area.scrollAxis = Pix2dUIScrollableArea.Axis.Horizontal;
            area.contentRoot = m_Screen.buttonHolder;
            area.backgroundItem = background;
            area.contentLength = 1000f;
            area.visibleLength = 400f;
            areaObject.SetActive(true);
            m_Screen.scrollArea = area;
            m_Screen.preview = new GameObject("Preview");
            GameObject play = new GameObject("Play");
            play.transform.position = new Vector3(0f, PlayY, 0f);
            play.AddComponent<BoxCollider2D>().size = new Vector2(80f, 80f);
            m_Screen.playButton = play.AddComponent<MenuButton>();
            screenObject.SetActive(true);
            Debug.Log("MountainSwipeProbe ready " + VeltoEngine.Screen.width + "x" + VeltoEngine.Screen.height);
        }

        readonly Dictionary<int, Mountain> m_Tapped = new Dictionary<int, Mountain>();

        /// Tapped carries no argument: the button is found under the reader's last touch.
        public void OnTapped()
        {
            Collider2D hit = Physics2D.Raycast(Touches.TouchInput.LastTouchPoint, Vector2.zero, float.PositiveInfinity, 1).collider;
            Mountain mountain;
            if (hit != null && m_Tapped.TryGetValue(hit.gameObject.GetInstanceID(), out mountain))
                m_Frames.WriteLine("tap " + (int)mountain + " " + Time.frameCount);
        }

        void LateUpdate()
        {
            if (m_Screen == null || m_Screen.buttons.Count == 0)
                return;
            int selected = 0;
            foreach (Menus.MountainButton b in m_Screen.buttons)
                if (b.IsSelected())
                    selected = (int)b.mountain;
            m_Frames.WriteLine(Time.frameCount + " " + ProbeFiles.FloatBits(m_Screen.scrollArea.Value) + " " +
                               ProbeFiles.FloatBits(m_Screen.scrollArea.SwipeVelocity) + " " + selected + " " +
                               Levels.LevelOrder.CurrentMountain);
            m_Frames.Flush();
        }
    }
}
