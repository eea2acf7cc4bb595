using VeltoEngine;

namespace GUISceneCheck
{
    /// A window dragged by its whole area under a GUI matrix scaled by 2, and
    /// a label drawn with GUI.color, each with a flat nine-slice background.
    public class GUITransform : MonoBehaviour
    {
        public static readonly Rect DragStart = new Rect(200, 150, 60, 40);
        public static readonly Rect TintedRect = new Rect(40, 600, 80, 40);
        Rect m_Drag = DragStart;
        GUIStyle m_DragStyle, m_TintedStyle;

        static GUIStyle Flat(Color32 edge, Color32 middle)
        {
            const int size = 12, border = 4;
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            Color32[] pixels = new Color32[size * size];
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    pixels[y * size + x] = x >= border && y >= border && x < size - border && y < size - border
                                               ? middle : edge;
            texture.SetPixels32(pixels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            GUIStyle style = new GUIStyle();
            style.normal.background = texture;
            style.hover.background = texture;
            style.active.background = texture;
            style.onNormal.background = texture;
            style.border = new RectOffset(border, border, border, border);
            return style;
        }

        void Start()
        {
            m_DragStyle = Flat(new Color32(255, 0, 255, 255), new Color32(128, 0, 128, 255));
            m_TintedStyle = Flat(new Color32(200, 200, 200, 255), new Color32(100, 200, 60, 255));
        }

        void OnGUI()
        {
            GUI.matrix = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(2, 2, 1));
            m_Drag = GUI.Window(7, m_Drag, DoDrag, GUIContent.none, m_DragStyle);
            GUI.matrix = Matrix4x4.identity;
            GUI.color = new Color(1, 0.5f, 0.5f, 1);
            GUI.Label(TintedRect, GUIContent.none, m_TintedStyle);
            GUI.color = Color.white;
            if (Event.current.type == EventType.Repaint)
                Debug.Log("GUITransform: frame " + Time.frameCount + " window at " + m_Drag.x + " " + m_Drag.y);
        }

        void DoDrag(int id)
        {
            GUI.DragWindow();
        }
    }
}
