using System.Collections.Generic;
using VeltoEngine;

namespace NetworkScenes
{
    /// One of the three views of the Trio prefab (its root and the children
    /// "Left" and "Right"); Left's view is in group 1 on every peer, so that
    /// the server buffers its calls in that group. Logs "made VIEW NAME X,Y,Z RX,RY,RZ,RW OWNER
    /// SENDER" when a peer's network instantiation reaches it, "said VIEW
    /// TEXT SENDER" for each call it receives and "gone VIEW" when it is
    /// destroyed while the player runs (not as it quits). View IDs are
    /// logged without their spaces.
    public class Piece : MonoBehaviour
    {
        public static readonly List<Piece> Live = new List<Piece>();
        static bool s_Quitting;
        public int owner = -1;
        string m_View = "";

        public static string ViewText(NetworkViewID id)
        {
            return id.ToString().Replace(" ", "");
        }

        void OnNetworkInstantiate(NetworkMessageInfo info)
        {
            if (name == "Left")
                networkView.group = 1;
            m_View = ViewText(networkView.viewID);
            owner = int.Parse(networkView.owner.ToString());
            Live.Add(this);
            Session.Log("made " + m_View + " " + name + " " + Session.Bits(transform.position) + " " +
                        Session.Bits(transform.rotation) + " " + networkView.owner + " " + info.sender);
        }

        [RPC]
        void Said(string text, NetworkMessageInfo info)
        {
            Session.Log("said " + ViewText(networkView.viewID) + " " + text + " " + info.sender);
        }

        void OnApplicationQuit()
        {
            s_Quitting = true;
        }

        void OnDestroy()
        {
            if (!Live.Remove(this) || s_Quitting)
                return;
            Session.Log("gone " + m_View);
        }
    }
}
