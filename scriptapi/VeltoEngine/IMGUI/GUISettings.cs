using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The text-editing and caret settings every skin carries.
    [Serializable]
    public sealed class GUISettings
    {
        // Carried in the skin's data; only the caret reads the colours and the speed.
        [SerializeField] bool m_FirstFlag = true;
        [SerializeField] bool m_SecondFlag = true;
        [SerializeField] Color m_FirstColor = Color.white;
        [SerializeField] float m_CursorFlashSpeed = -1;
        [SerializeField] Color m_SecondColor = new Color(0.5f, 0.5f, 1f, 1f);

        public bool firstFlag { get { return m_FirstFlag; } set { m_FirstFlag = value; } }
        public bool secondFlag { get { return m_SecondFlag; } set { m_SecondFlag = value; } }
        /// The caret's colour.
        public Color cursorColor { get { return m_FirstColor; } set { m_FirstColor = value; } }
        /// The selection highlight's colour.
        public Color selectionColor { get { return m_SecondColor; } set { m_SecondColor = value; } }

        /// The skin's own speed when it is 0 or more; otherwise the platform's.
        public float cursorFlashSpeed
        {
            get
            {
                if (m_CursorFlashSpeed >= 0)
                    return m_CursorFlashSpeed;
                return Internal_GetCursorFlashSpeed();
            }
            set { m_CursorFlashSpeed = value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetCursorFlashSpeed();
    }
}
