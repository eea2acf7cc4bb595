using VeltoEngine;

namespace NetworkScenes
{
    /// Destroys its target from inside the first OnSerializeNetworkView of its
    /// side: "write" on the server as it packs the state, "read" on the
    /// client as it takes it in. Targets: its own object, another view's
    /// object (bystander), its network view, a mesh of its own; a striker
    /// without a target is a bystander. Its state is one number, the same
    /// every time, so each client reads it once. Logs "strike
    /// OnSerializeNetworkView SIDE-TARGET gone|kept".
    public class SerialStriker : MonoBehaviour
    {
        public string side = "";
        public string target = "";
        public GameObject bystander;
        int m_Value;
        bool m_Struck;
        Mesh m_Mesh;

        void Start()
        {
            m_Mesh = new Mesh();
        }

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            if (stream.isWriting)
                m_Value = 1;
            stream.Serialize(ref m_Value);
            if (target == "" || m_Struck || stream.isWriting != (side == "write"))
                return;
            m_Struck = true;
            Object stricken = null;
            switch (target)
            {
                case "own object": stricken = gameObject; break;
                case "another view": stricken = bystander; break;
                case "network view": stricken = networkView; break;
                case "mesh": stricken = m_Mesh; break;
            }
            Object.DestroyImmediate(stricken);
            Session.Log("strike OnSerializeNetworkView " + side + "-" + target.Replace(' ', '-') + " " +
                        (stricken == null ? "gone" : "kept"));
        }
    }
}
