using VeltoEngine;

namespace NetworkScenes
{
    /// Logs each call it receives with its arguments and its message info:
    /// "call Logged NUMBER REAL_BITS TEXT X,Y,Z from SENDER at SECONDS now
    /// SECONDS view VIEW": the call's time stamp and this peer's network
    /// time when it ran, both on this peer's clock.
    public class CallLogger : MonoBehaviour
    {
        [RPC]
        void Logged(int number, float real, string text, Vector3 place, NetworkMessageInfo info)
        {
            Session.Log("call Logged " + number + " " + Session.Bits(real) + " " + text + " " + Session.Bits(place) +
                        " from " + info.sender + " at " +
                        info.timestamp.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + " now " +
                        Network.time.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + " view " +
                        info.networkView.viewID);
        }
    }
}
