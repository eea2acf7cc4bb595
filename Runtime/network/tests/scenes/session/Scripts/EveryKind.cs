using VeltoEngine;

namespace NetworkScenes
{
    /// A state of every kind a BitStream serialises, set anew by the server
    /// each frame from its frame count; each side logs what it wrote or read:
    /// "state wrote|read VALUES".
    public class EveryKind : MonoBehaviour
    {
        bool m_Flag;
        char m_Letter = 'a';
        short m_Small;
        int m_Number;
        float m_Real;
        Quaternion m_Rotation = Quaternion.identity;
        Vector3 m_Place;
        NetworkPlayer m_Player;
        NetworkViewID m_ViewID;
        string m_Text = "";
        int m_Frame;

        void Update()
        {
            if (!Network.isServer || Network.connections.Length == 0)
                return;
            ++m_Frame;
            m_Flag = m_Frame % 3 == 0;
            m_Letter = (char)('a' + m_Frame % 26);
            m_Small = (short)(-7 * m_Frame);
            m_Number = 100003 * m_Frame;
            m_Real = 0.125f * m_Frame;
            m_Rotation = Quaternion.Euler(m_Frame, 2 * m_Frame, 0f);
            m_Place = new Vector3(m_Frame, -0.5f * m_Frame, 1e-3f * m_Frame);
            m_Player = Network.connections[0];
            m_ViewID = networkView.viewID;
            m_Text = "frame " + m_Frame + " \u00e9\u4e2d";
        }

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            stream.Serialize(ref m_Flag);
            stream.Serialize(ref m_Letter);
            stream.Serialize(ref m_Small);
            stream.Serialize(ref m_Number);
            stream.Serialize(ref m_Real);
            stream.Serialize(ref m_Rotation);
            stream.Serialize(ref m_Place);
            stream.Serialize(ref m_Player);
            stream.Serialize(ref m_ViewID);
            stream.Serialize(ref m_Text);
            Session.Log("state " + (stream.isWriting ? "wrote " : "read ") + m_Flag + "|" + (int)m_Letter + "|" +
                        m_Small + "|" + m_Number + "|" + Session.Bits(m_Real) + "|" + Session.Bits(m_Rotation) + "|" +
                        Session.Bits(m_Place) + "|" + m_Player + "|" + m_ViewID + "|" + m_Text);
        }
    }
}
