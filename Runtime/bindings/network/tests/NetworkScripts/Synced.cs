using System;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// A script a network view observes: its state is what it serializes.
    public class Synced : MonoBehaviour
    {
        public int count;
        public Vector3 place;
        public string label = "";
        static BitStream s_Kept;

        void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
        {
            stream.Serialize(ref count);
            stream.Serialize(ref place);
            stream.Serialize(ref label);
            s_Kept = stream;
            if (stream.isReading)
                Receiver.Lines.Add(string.Format(CultureInfo.InvariantCulture, "read {0} {1} {2} from {3}", count,
                                                 place.x, label, info.sender));
        }

        public static void Set(Synced script, int count, float x, string label)
        {
            script.count = count;
            script.place = new Vector3(x, 0f, 0f);
            script.label = label;
        }

        public static string Kept()
        {
            try
            {
                return s_Kept.isWriting.ToString();
            }
            catch (NullReferenceException exception)
            {
                return exception.Message;
            }
        }
    }
}
