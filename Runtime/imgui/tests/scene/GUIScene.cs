using VeltoEngine;

namespace GUISceneCheck
{
    /// A window holding a label, a button and a toggle, drawn with styles of
    /// flat nine-slice textures (a border colour and a middle colour per
    /// state) so a read-back tells the states and the cells apart. Every
    /// event the script sees and every control result is logged per frame.
    public class GUIScene : MonoBehaviour
    {
        // GUI pixels, y down; the check holds the same numbers.
        public static readonly Rect WindowStart = new Rect(40, 30, 240, 190);
        public static readonly Rect LabelRect = new Rect(16, 48, 120, 24);
        public static readonly Rect ButtonRect = new Rect(16, 80, 140, 40);
        public static readonly Rect ToggleRect = new Rect(16, 132, 140, 40);
        // Reaches past the window's right edge: the window clips it.
        public static readonly Rect ClippedRect = new Rect(200, 100, 100, 40);
        const int Border = 4;

        GUIStyle m_Window, m_Label, m_Button, m_Toggle;
        Rect m_WindowRect = WindowStart;
        bool m_On;
        int m_Clicks;

        static Texture2D Slice(Color32 edge, Color32 middle)
        {
            const int size = 12;
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            Color32[] pixels = new Color32[size * size];
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    bool inside = x >= Border && y >= Border && x < size - Border && y < size - Border;
                    pixels[y * size + x] = inside ? middle : edge;
                }
            texture.SetPixels32(pixels);
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.Apply();
            return texture;
        }

        static Texture2D Slice(int er, int eg, int eb, int mr, int mg, int mb)
        {
            return Slice(new Color32((byte)er, (byte)eg, (byte)eb, 255), new Color32((byte)mr, (byte)mg, (byte)mb, 255));
        }

        static GUIStyle Style(Texture2D normal, Texture2D hover, Texture2D active, Texture2D on)
        {
            GUIStyle style = new GUIStyle();
            style.normal.background = normal;
            style.hover.background = hover;
            style.active.background = active;
            style.focused.background = normal;
            style.onNormal.background = on;
            style.onHover.background = on;
            style.onActive.background = on;
            style.onFocused.background = on;
            style.border = new RectOffset(Border, Border, Border, Border);
            style.padding = new RectOffset(6, 6, 4, 4);
            style.alignment = TextAnchor.MiddleCenter;
            Color white = new Color(1, 1, 1, 1);
            style.normal.textColor = white;
            style.hover.textColor = white;
            style.active.textColor = white;
            style.onNormal.textColor = white;
            style.onHover.textColor = white;
            style.onActive.textColor = white;
            return style;
        }

        void Start()
        {
            Texture2D window = Slice(0, 0, 255, 0, 0, 128);
            m_Window = Style(window, window, window, window);
            m_Window.padding = new RectOffset(6, 6, 22, 6);
            m_Window.alignment = TextAnchor.UpperCenter;
            m_Button = Style(Slice(255, 0, 0, 128, 0, 0), Slice(255, 128, 0, 128, 64, 0), Slice(255, 255, 0, 128, 128, 0),
                             Slice(255, 0, 0, 128, 0, 0));
            Texture2D off = Slice(0, 255, 0, 0, 128, 0);
            m_Toggle = Style(off, off, off, Slice(0, 255, 255, 0, 128, 128));
            m_Label = new GUIStyle();
            m_Label.normal.textColor = new Color(1, 1, 1, 1);
            m_Label.alignment = TextAnchor.MiddleLeft;
            Debug.Log("GUIScene: screen " + Screen.width + " " + Screen.height);
        }

        void OnGUI()
        {
            Event current = Event.current;
            Debug.Log("GUIScene: frame " + Time.frameCount + " event " + (int)current.type + " at " +
                      current.mousePosition.x + " " + current.mousePosition.y);
            m_WindowRect = GUI.Window(1, m_WindowRect, DoWindow, "Panel", m_Window);
        }

        void DoWindow(int id)
        {
            Event current = Event.current;
            Debug.Log("GUIScene: frame " + Time.frameCount + " window event " + (int)current.type + " at " +
                      current.mousePosition.x + " " + current.mousePosition.y);
            GUI.Label(LabelRect, "Hello", m_Label);
            GUI.Label(ClippedRect, GUIContent.none, m_Button);
            if (GUI.Button(ButtonRect, "Press", m_Button))
            {
                ++m_Clicks;
                Debug.Log("GUIScene: frame " + Time.frameCount + " button clicks " + m_Clicks);
            }
            bool on = GUI.Toggle(ToggleRect, m_On, "Flag", m_Toggle);
            if (on != m_On)
            {
                m_On = on;
                Debug.Log("GUIScene: frame " + Time.frameCount + " toggle " + (on ? "on" : "off"));
            }
        }
    }
}
