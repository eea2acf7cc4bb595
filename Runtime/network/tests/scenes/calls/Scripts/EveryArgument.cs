using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using VeltoEngine;

namespace NetworkScenes
{
    /// Calls of every argument kind between two players. The client, once
    /// connected, first makes the calls a declaration refuses (a wrong count,
    /// a value of another type, a null, an unsupported string[], a function
    /// no script has), then sends the server one "Every" call for each row of
    /// the table in VELTO_NET_TABLE, and last "Done". The server logs each
    /// call and calls the client back with the same values; the client quits
    /// once it has them all back. A row and a log line hold the values in
    /// one form: a bool as 0 or 1, an int, a float and each array element as
    /// its bits in hex (a byte two digits), a string as its UTF-8 bytes in
    /// hex, an empty string or array as "-", arrays comma-joined:
    /// "every FLAG NUMBER REAL TEXT NUMBERS REALS BYTES PLACES PLAYER VIEW
    /// PLACE TURN from SENDER".
    public class EveryArgument : MonoBehaviour
    {
        int m_Rows;
        int m_Back;

        static string Hex(int bits) { return bits.ToString("X8"); }
        static string Hex(float value) { return Session.Bits(value); }

        static string Joined<T>(T[] values, Func<T, string> form)
        {
            if (values.Length == 0)
                return "-";
            var parts = new string[values.Length];
            for (int i = 0; i < values.Length; ++i)
                parts[i] = form(values[i]);
            return string.Join(",", parts);
        }

        static byte[] BytesOf(string hex)
        {
            if (hex == "-")
                return new byte[0];
            var bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            return bytes;
        }

        static int Bits(string hex) { return (int)Convert.ToUInt32(hex, 16); }
        static float Real(string hex) { return BitConverter.ToSingle(BitConverter.GetBytes(Bits(hex)), 0); }

        static T[] Split<T>(string text, Func<string, T> read)
        {
            if (text == "-")
                return new T[0];
            string[] parts = text.Split(',');
            var values = new T[parts.Length];
            for (int i = 0; i < parts.Length; ++i)
                values[i] = read(parts[i]);
            return values;
        }

        static Vector3 Place(string[] bits, int at)
        {
            return new Vector3(Real(bits[at]), Real(bits[at + 1]), Real(bits[at + 2]));
        }

        static Vector3[] Places(string text)
        {
            if (text == "-")
                return new Vector3[0];
            string[] bits = text.Split(',');
            var places = new Vector3[bits.Length / 3];
            for (int i = 0; i < places.Length; ++i)
                places[i] = Place(bits, 3 * i);
            return places;
        }

        /// A row's arguments, in Every's order.
        static object[] Arguments(string row, NetworkViewID view)
        {
            string[] f = row.Split(' ');
            string[] place = f[8].Split(',');
            string[] turn = f[9].Split(',');
            return new object[] {
                f[0] == "1", Bits(f[1]), Real(f[2]), Encoding.UTF8.GetString(BytesOf(f[3])),
                Split(f[4], Bits), Split(f[5], Real), Split(f[6], b => Convert.ToByte(b, 16)), Places(f[7]),
                Network.player, view,
                Place(place, 0), new Quaternion(Real(turn[0]), Real(turn[1]), Real(turn[2]), Real(turn[3]))
            };
        }

        void OnConnectedToServer()
        {
            string table = Environment.GetEnvironmentVariable("VELTO_NET_TABLE");
            if (string.IsNullOrEmpty(table))
                return;
            networkView.RPC("Every", RPCMode.Server, 1);
            networkView.RPC("Logged", RPCMode.Server, 1.5f, 2.5f, "x", Vector3.zero);
            networkView.RPC("Logged", RPCMode.Server, 1, 2.5f, null, Vector3.zero);
            networkView.RPC("Texts", RPCMode.Server, (object)new[] {"a", "b"});
            networkView.RPC("Missing", RPCMode.Server);
            Session.Log("refused sent");
            foreach (string row in File.ReadAllLines(table))
            {
                networkView.RPC("Every", RPCMode.Server, Arguments(row, networkView.viewID));
                ++m_Rows;
            }
            networkView.RPC("Done", RPCMode.Server, m_Rows);
        }

        [RPC]
        void Every(bool flag, int number, float real, string text, int[] numbers, float[] reals, byte[] bytes,
                   Vector3[] places, NetworkPlayer player, NetworkViewID view, Vector3 place, Quaternion turn,
                   NetworkMessageInfo info)
        {
            Session.Log("every " + (flag ? "1" : "0") + " " + Hex(number) + " " + Hex(real) + " " +
                        (text.Length == 0 ? "-" : BitConverter.ToString(Encoding.UTF8.GetBytes(text)).Replace("-", "")) +
                        " " + Joined(numbers, n => Hex(n)) + " " + Joined(reals, r => Hex(r)) + " " +
                        Joined(bytes, b => b.ToString("X2")) + " " + Joined(places, p => Session.Bits(p)) + " " +
                        player + " " + Piece(view) + " " + Session.Bits(place) + " " + Session.Bits(turn) +
                        " from " + info.sender);
            if (Network.isServer)
                networkView.RPC("Every", RPCMode.Others, flag, number, real, text, numbers, reals, bytes, places,
                                player, view, place, turn);
            else if (++m_Back == m_Rows)
                Network.Disconnect();
        }

        static string Piece(NetworkViewID view)
        {
            return view.ToString().Replace(" ", "");
        }

        [RPC]
        void Texts(string[] texts) { Session.Log("texts " + texts.Length); }

        [RPC]
        void Done(int rows, NetworkMessageInfo info)
        {
            Session.Log("done " + rows + " from " + info.sender);
        }
    }
}
