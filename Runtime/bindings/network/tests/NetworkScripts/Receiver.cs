using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// Remote calls of every argument kind, each run writing a line of what
    /// arrived: floats as their bits, strings by length and ends.
    public class Receiver : MonoBehaviour
    {
        public static List<string> Lines = new List<string>();

        public static string[] Take()
        {
            string[] lines = Lines.ToArray();
            Lines.Clear();
            return lines;
        }

        internal static string Bits(float value)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString("X8");
        }

        internal static string Text(string value)
        {
            if (value == null)
                return "null";
            if (value.Length == 0)
                return "0";
            return value.Length + ":" + ((int)value[0]).ToString("X") + ":" + ((int)value[value.Length - 1]).ToString("X");
        }

        internal static string Info(NetworkMessageInfo info)
        {
            return "from " + info.sender + " at " + info.timestamp.ToString("R", CultureInfo.InvariantCulture);
        }

        [RPC]
        void Every(bool flag, int number, float real, string text, NetworkPlayer player, NetworkViewID viewID,
                   Vector3 vector, Quaternion rotation, int[] numbers, byte[] bytes, Vector3[] vectors, bool[] flags,
                   NetworkMessageInfo info)
        {
            var parts = new List<string> { "Every", flag.ToString(), number.ToString(), Bits(real), Text(text),
                                           player.ToString(), viewID.ToString(),
                                           Bits(vector.x) + "," + Bits(vector.y) + "," + Bits(vector.z),
                                           Bits(rotation.x) + "," + Bits(rotation.y) + "," + Bits(rotation.z) + "," + Bits(rotation.w),
                                           string.Join(",", Array.ConvertAll(numbers, n => n.ToString())),
                                           BitConverter.ToString(bytes), vectors.Length + ":" + Bits(vectors[vectors.Length - 1].z),
                                           string.Join(",", Array.ConvertAll(flags, f => f ? "1" : "0")), Info(info) };
            Lines.Add(string.Join(" ", parts.ToArray()));
        }

        [RPC]
        void IntInfo(int number, NetworkMessageInfo info)
        {
            Lines.Add("IntInfo A " + number + " " + info.sender);
        }

        [RPC]
        void InfoFirst(NetworkMessageInfo info, int number)
        {
            Lines.Add("InfoFirst");
        }

        [RPC]
        void Strings(string text)
        {
            Lines.Add("Strings " + Text(text));
        }

        [RPC]
        void Numbers(int[] numbers)
        {
            Lines.Add("Numbers " + numbers.Length);
        }

        [RPC]
        void Names(string[] names)
        {
            Lines.Add("Names");
        }

        /// Destroys its own object: the scripts after it must not run.
        [RPC]
        void Vanish(int number)
        {
            Lines.Add("Vanish A");
            DestroyImmediate(gameObject);
        }

        void NoAttribute(int number)
        {
            Lines.Add("NoAttribute");
        }
    }

    /// A second script with one of the same methods: both run, in component order.
    public class SecondReceiver : MonoBehaviour
    {
        [RPC]
        void IntInfo(int number, NetworkMessageInfo info)
        {
            Receiver.Lines.Add("IntInfo B " + number + " " + info.sender);
        }

        [RPC]
        void Vanish(int number)
        {
            Receiver.Lines.Add("Vanish B");
        }
    }

    public static class Calls
    {
        static float FromBits(int bits)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }

        /// One call of every kind, with the awkward values: a NaN with a
        /// payload, -0, a denormal, integer extremes, empty arrays beside full
        /// ones, multibyte characters.
        public static void Every(NetworkView view, int mode)
        {
            NetworkViewID viewID = view.viewID;
            view.RPC("Every", (RPCMode)mode, true, int.MinValue, FromBits(0x7FC00001), "h\u00E9\u20AC\uD83D\uDE00",
                     NetworkPlayer.unassigned, viewID, new Vector3(-0f, FromBits(1), float.MaxValue),
                     new Quaternion(1f, -1f, float.Epsilon, FromBits(unchecked((int)0xFF800000))),
                     new int[] { int.MaxValue, 0, -1 }, new byte[0], new Vector3[] { Vector3.zero, new Vector3(1f, 2f, 3f) },
                     new bool[] { true, false, true });
        }

        public static void Send(NetworkView view, string name, int mode, object[] args)
        {
            view.RPC(name, (RPCMode)mode, args);
        }

        public static object[] Arguments(int which)
        {
            switch (which)
            {
            case 0: return new object[0];
            case 1: return new object[] { 5 };
            case 2: return new object[] { 5, new NetworkMessageInfo() };
            case 3: return new object[] { 1.5f };
            case 4: return new object[] { null };
            case 5: return new object[] { new string[] { "a" } };
            case 6: return new object[] { new string('a', 4094) + "\u00E9" };
            case 7: return new object[] { new string('a', 4093) + "\u00E9" };
            case 8: return new object[] { 5, 6 };
            case 9: return new object[] { new float[] { 1f } };
            case 10: return new object[] { new Vector3(1f, 2f, 3f), 6 };
            default: return null;
            }
        }

        public static void SendTo(NetworkView view, string name, int player, int number)
        {
            NetworkPlayer target = NetworkPlayer.unassigned;
            foreach (NetworkPlayer connected in Network.connections)
            {
                if (connected.ToString() == player.ToString())
                    target = connected;
            }
            view.RPC(name, target, number);
        }
    }
}
