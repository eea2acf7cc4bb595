using System.Collections.Generic;
using System.Globalization;
using Screens;
using Services;
using Signals;
using Touches;
using VeltoEngine;

namespace GameProbes
{
    /// The touch controls over an orthographic camera: menu buttons (one not
    /// interactable), two select buttons, a toggle and a toggle that is not
    /// interactable, a hold detector over every layer, a busy overlay, and
    /// two controls that switch the overlay (a menu button shows it through
    /// the ghost service's LoadStarted, a select button that listens while
    /// busy hides it through LoadFinished), and two covers over a button
    /// and a touch area (a panel; a press area that closes on its press).
    /// Logs the layout ("Ctl box NAME X
    /// Y W H") and every control's signal ("Ctl EVENT NAME ...").
    public class ControlsProbe : MonoBehaviour
    {
        readonly Dictionary<int, string> m_Names = new Dictionary<int, string>();
        HoldDetector m_Hold;
        BusyOverlay m_Overlay;

        static string R(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

        void Log(string text) { Debug.Log("Ctl " + text + " frame=" + Time.frameCount); }

        GameObject Box(string name, float x, float y)
        {
            GameObject box = new GameObject(name);
            box.transform.position = new Vector3(x, y, 0f);
            box.AddComponent<BoxCollider2D>().size = new Vector2(2f, 1f);
            m_Names[box.GetInstanceID()] = name;
            Debug.Log("Ctl box " + name + " " + R(x) + " " + R(y) + " 2 1");
            return box;
        }

        void Awake()
        {
            Application.targetFrameRate = 60;
            GameObject eye = new GameObject("Eye");
            eye.transform.position = new Vector3(0f, 0f, -10f);
            VeltoEngine.Camera view = eye.AddComponent<VeltoEngine.Camera>();
            view.orthographic = true;
            view.orthographicSize = 10f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            Debug.Log("Ctl screen " + Screen.width + " " + Screen.height);

            foreach (string name in new[] { "MenuA", "MenuB", "MenuC", "BusyOn" })
            {
                GameObject box = Box(name, name == "BusyOn" ? 3.7f : (name[4] - 'A') * 2.5f - 4f, 6f);
                MenuButton button = box.AddComponent<MenuButton>();
                Listen(button.Clicked, "HeardClicked" + name);
            }
            GameObject.Find("MenuC").GetComponent<MenuButton>().interactable = false;
            foreach (string name in new[] { "SelectA", "SelectB", "BusyOff" })
            {
                GameObject box = Box(name, name == "BusyOff" ? 3.7f : (name[6] - 'A') * 2.5f - 4f, 2f);
                SelectButton button = box.AddComponent<SelectButton>();
                button.listenWhileBusy = name != "SelectA";
                Listen(button.Selected, "HeardSelected" + name);
            }
            foreach (string name in new[] { "ToggleA", "ToggleB" })
            {
                ToggleButton toggle = Box(name, (name[6] - 'A') * 2.5f - 4f, -2f).AddComponent<ToggleButton>();
                toggle.interactable = name == "ToggleA";
                toggle.Changed.AddListener(gameObject, "HeardChanged" + name);
            }
            Box("Field", 0f, -6f);
            // Two covers, nearer the camera than what lies under them: a
            // panel over a menu button, and a press area that closes itself
            // on its press (as an open picker does) over a touch area.
            Listen(Box("Covered", -4f, -4f).AddComponent<MenuButton>().Clicked, "HeardClickedCovered");
            Box("Cover", -4f, -4f).transform.position = new Vector3(-4f, -4f, -1f);
            Listen(Box("Under", -1.5f, -4f).AddComponent<TouchTarget>().Tapped, "HeardTappedUnder");
            GameObject closer = Box("Closer", -1.5f, -4f);
            closer.transform.position = new Vector3(-1.5f, -4f, -1f);
            Listen(closer.AddComponent<TouchTarget>().Pressed, "HeardPressedCloser");

            TouchInput reader = new GameObject("Reader").AddComponent<TouchInput>();
            reader.worldCamera = view;
            reader.layerMask = ~0;
            m_Hold = new GameObject("Hold").AddComponent<HoldDetector>();
            m_Hold.worldCamera = view;
            m_Hold.layerMask = ~0;
            m_Overlay = Overlay();
            HoldDetector.Holding.AddListener(gameObject, nameof(HeardHolding));
            TouchInput.BeganOnObjectRouted.AddListener(gameObject, nameof(HeardRouted));
        }

        /// The overlay's spinner (a looping clip on a 2 x 2 sprite) at
        /// SpinnerOffset, over a background of 30 x 30 units; the overlay
        /// itself follows the scene's position broadcaster.
        public static readonly Vector3 SpinnerOffset = new Vector3(0.5f, 1f, -1f);
        public static readonly Color SpinnerColour = new Color(1f, 0.8f, 0f, 1f);
        public static readonly Color BackgroundColour = new Color(0f, 0.5f, 1f, 0.5f);
        int m_ShotCountdown = -1;

        static BusyOverlay Overlay()
        {
            GameObject holder = new GameObject("Overlay");
            holder.SetActive(false);
            BusyOverlay overlay = holder.AddComponent<BusyOverlay>();
            Pix2dSpriteCollectionData squares = ProbeSprites.Collection("square");
            GameObject spinner = new GameObject("Spinner");
            spinner.transform.parent = holder.transform;
            spinner.transform.localPosition = SpinnerOffset;
            Pix2dSprite look = ProbeSprites.Sprite(spinner, squares, "square");
            look.color = SpinnerColour;
            overlay.spinner = ProbeSprites.Animator(spinner, squares, "spin", new[] { 0, 0, 0, 0 }, 10f, ClipPlayMode.Loop);
            GameObject background = new GameObject("Background");
            background.transform.parent = holder.transform;
            background.transform.localPosition = Vector3.zero;
            background.transform.localScale = new Vector3(15f, 15f, 1f);
            ProbeSprites.Sprite(background, squares, "square").color = BackgroundColour;
            overlay.background = background.transform;
            holder.SetActive(true);
            return overlay;
        }

        /// A screenshot three refreshes into the first showing of the overlay.
        void Update()
        {
            if (m_ShotCountdown < 0 && BusyOverlay.Visible)
                m_ShotCountdown = 3;
            if (m_ShotCountdown > 0 && --m_ShotCountdown == 0)
            {
                Application.CaptureScreenshot("busy.png");
                Vector3 at = m_Overlay.transform.position;
                Log("shot busy.png overlay=" + R(at.x) + "," + R(at.y) + " visible=" + BusyOverlay.Visible);
            }
        }

        void Listen(Signal signal, string method) { signal.AddListener(gameObject, method); }

        /// A button made while a tap is delivered (as a list builds its rows
        /// on a click) hears the rest of that delivery before it starts.
        MenuButton m_Made;
        static readonly Vector3 MadeScale = new Vector3(1.5f, 1.5f, 1f);

        void HeardClickedMenuA()
        {
            Log("clicked MenuA");
            if (m_Made != null)
                return;
            GameObject made = Box("MenuMade", 4f, -8f);
            made.transform.localScale = MadeScale;
            m_Made = made.AddComponent<MenuButton>();
        }
        void HeardClickedMenuB() { Log("clicked MenuB"); }
        void HeardClickedCovered() { Log("clicked Covered"); }
        void HeardTappedUnder() { Log("clicked Under"); }
        void HeardPressedCloser()
        {
            Log("pressed Closer");
            GameObject.Find("Closer").SetActive(false);
        }
        void HeardClickedMenuC() { Log("clicked MenuC"); }
        void HeardClickedBusyOn() { Log("clicked BusyOn"); GhostService.LoadStarted.Send(); Log("busy " + BusyOverlay.Visible); }
        void HeardSelectedSelectA() { Log("selected SelectA"); }
        void HeardSelectedSelectB() { Log("selected SelectB"); }
        void HeardSelectedBusyOff()
        {
            Log("selected BusyOff");
            GhostService.LoadFinished.Send();
            Log("busy " + BusyOverlay.Visible);
            GameObject.Find("BusyOff").GetComponent<SelectButton>().Deselect();
        }
        void HeardChangedToggleA(bool on) { Log("changed ToggleA " + on); }
        void HeardChangedToggleB(bool on) { Log("changed ToggleB " + on); }
        void HeardHolding(bool on) { Log("holding " + on + " " + R(m_Hold.holdTime)); }
        void HeardRouted(int id) { Log("routed " + (m_Names.ContainsKey(id) ? m_Names[id] : "?")); }

        void LateUpdate()
        {
            MenuButton c = GameObject.Find("MenuC").GetComponent<MenuButton>();
            if (Time.frameCount % 50 == 0)
                Log("state SelectA=" + GameObject.Find("SelectA").GetComponent<SelectButton>().selected + " SelectB=" +
                    GameObject.Find("SelectB").GetComponent<SelectButton>().selected + " ToggleB=" +
                    GameObject.Find("ToggleB").GetComponent<ToggleButton>().isOn + " MenuCScale=" + R(c.transform.localScale.x) +
                    " MenuMadeScale=" + (m_Made != null ? R(m_Made.transform.localScale.x) : "none"));
        }
    }
}
