using System;
using System.Reflection;
using VeltoEngine;

namespace ObjectTests
{
    /// What the networking tests ask of the script API, each probe answering
    /// in a line of text.
    public static class Probes
    {
        static string Join(params object[] values)
        {
            return string.Join(" ", Array.ConvertAll(values, value => Convert.ToString(value,
                System.Globalization.CultureInfo.InvariantCulture)));
        }

        // A view ID with the given fields, written the way the engine lays
        // them out: level prefix, number, kind.
        static NetworkViewID ViewID(uint prefix, uint id, uint kind)
        {
            object boxed = new NetworkViewID();
            string[] names = { "a", "b", "c" };
            uint[] values = { prefix, id, kind };
            for (int i = 0; i < 3; ++i)
                typeof(NetworkViewID).GetField(names[i], BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, values[i]);
            return (NetworkViewID)boxed;
        }

        static NetworkPlayer Player(int index)
        {
            object boxed = new NetworkPlayer();
            typeof(NetworkPlayer).GetField("index", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, index);
            return (NetworkPlayer)boxed;
        }

        public static string Stopped()
        {
            return Join(Network.player, Network.peerType, Network.isServer, Network.isClient,
                        Network.connections.Length, Network.GetLastPing(Player(5)), Network.GetAveragePing(Player(5)),
                        Player(5).ipAddress == "", Player(5).port, Player(5).guid);
        }

        public static string Settings()
        {
            Network.incomingPassword = "pässword";
            string password = Network.incomingPassword;
            Network.incomingPassword = "";
            Network.logLevel = NetworkLogLevel.Informational;
            NetworkLogLevel level = Network.logLevel;
            Network.logLevel = NetworkLogLevel.Off;
            Network.sendRate = 30.5f;
            Network.minimumAllocatableViewIDs = 250;
            Network.minimumAllocatableViewIDs = 0;
            Network.isMessageQueueRunning = false;
            bool running = Network.isMessageQueueRunning;
            Network.isMessageQueueRunning = true;
            return Join(password, level, Network.sendRate, Network.minimumAllocatableViewIDs, running);
        }

        public static string ValueTypes()
        {
            NetworkViewID scene = ViewID(2, 5, 1);
            NetworkViewID allocated = ViewID(0, 7, 0);
            NetworkViewID same = ViewID(0, 7, 0);
            return string.Join("|", new string[] {
                scene.ToString(), allocated.ToString(), NetworkViewID.unassigned.ToString(),
                Join(ViewID(1, 2, 3).GetHashCode(), allocated == same, allocated != same, allocated.Equals(same),
                     allocated.Equals(scene), allocated.Equals(7), allocated.Equals(null)),
                Join(NetworkPlayer.unassigned, Player(3) == Player(3), Player(3).GetHashCode(),
                     Player(3).Equals(Player(3)), Player(3).Equals(3), Player(3).Equals(allocated), Player(3) != Player(4))
            });
        }

        public static string Server()
        {
            return Join((int)Network.InitializeServer(4, 0), (int)Network.peerType, Network.isServer, Network.player,
                        Network.player.port);
        }

        public static string Players()
        {
            NetworkPlayer[] players = Network.connections;
            NetworkPlayer client = players[0];
            return string.Join("|", new string[] {
                Join(players.Length, client, client.ipAddress, client.port, client.guid),
                Join(Network.player.ipAddress, Network.player.guid, Network.GetLastPing(client) == Network.GetAveragePing(client),
                     Network.GetLastPing(NetworkPlayer.unassigned), client.externalIP == Network.player.externalIP)
            });
        }

        public static void Receiving(int player, int group, bool enabled)
        {
            Network.SetReceivingEnabled(Player(player), group, enabled);
        }

        public static void RemovePlayerGroup(int player, int group)
        {
            Network.RemoveRPCs(Player(player), group);
        }

        public static void RemoveGroup(int group)
        {
            Network.RemoveRPCsInGroup(group);
        }

        public static void RemoveView(uint id)
        {
            Network.RemoveRPCs(ViewID(0, id, 0));
        }

        public static void RemovePlayer(int player)
        {
            Network.RemoveRPCs(Player(player));
        }

        public static double Time()
        {
            return Network.time;
        }

        public static string View(NetworkView view)
        {
            int before = view.group;
            view.group = 31;
            int accepted = view.group;
            view.group = -1;
            view.group = 32;
            Component observed = view.observed;
            view.observed = null;
            bool cleared = view.observed == null;
            view.observed = observed;
            view.stateSynchronization = NetworkStateSynchronization.Unreliable;
            NetworkViewID id = ViewID(0, 9, 0);
            view.viewID = id;
            return Join(before, accepted, view.group, observed is Transform, cleared, view.observed == observed,
                        view.stateSynchronization, view.viewID, NetworkView.Find(id) == view,
                        NetworkView.Find(ViewID(0, 10, 0)) == null, view.SetScope(Player(4), false));
        }

        public static string DestroyedView(NetworkView view)
        {
            try
            {
                int group = view.group;
                return "no exception " + group;
            }
            catch (NullReferenceException exception)
            {
                return exception.GetType().Name + ":" + exception.Message;
            }
        }

        public static string NoNetworkView()
        {
            NetworkMessageInfo info = new NetworkMessageInfo();
            return Join(info.networkView == null, info.timestamp, info.sender);
        }

        // One value of every kind, in one order for both directions.
        static void SerializeEach(BitStream stream, ref bool flag, ref char character, ref short small, ref int number,
                                  ref NetworkPlayer player, ref float real, ref Vector3 vector, ref Quaternion rotation,
                                  ref NetworkViewID viewID, ref string text)
        {
            stream.Serialize(ref flag);
            stream.Serialize(ref character);
            stream.Serialize(ref small);
            stream.Serialize(ref number);
            stream.Serialize(ref player);
            stream.Serialize(ref real);
            stream.Serialize(ref vector);
            stream.Serialize(ref rotation);
            stream.Serialize(ref viewID);
            stream.Serialize(ref text);
        }

        /// Writes one value of every kind; the stream is the engine's.
        public static string Write(BitStream stream)
        {
            bool flag = true;
            char character = '\u01E9';
            short small = -2;
            int number = 0x01020304;
            NetworkPlayer player = NetworkPlayer.unassigned;
            float real = 1.5f;
            Vector3 vector = new Vector3(1f, -2f, 0.25f);
            Quaternion rotation = new Quaternion(0f, 0f, 0.5f, -1f);
            NetworkViewID viewID = ViewID(0, 300, 0);
            string text = "hé";
            SerializeEach(stream, ref flag, ref character, ref small, ref number, ref player, ref real, ref vector,
                          ref rotation, ref viewID, ref text);
            return Join(stream.isWriting, stream.isReading, flag, (int)character, text);
        }

        /// Reads what Write wrote, over values that differ from it.
        public static string Read(BitStream stream)
        {
            bool flag = false;
            char character = '\u0300';
            short small = 0;
            int number = 0;
            NetworkPlayer player = Player(8);
            float real = 0f;
            Vector3 vector = Vector3.zero;
            Quaternion rotation = Quaternion.identity;
            NetworkViewID viewID = NetworkViewID.unassigned;
            string text = "";
            SerializeEach(stream, ref flag, ref character, ref small, ref number, ref player, ref real, ref vector,
                          ref rotation, ref viewID, ref text);
            return Join(stream.isReading, flag, (int)character, small, number, player, real,
                        vector.x, vector.y, vector.z, rotation.x, rotation.y, rotation.z, rotation.w, viewID, text);
        }

        static BitStream s_Kept;

        public static void Keep(BitStream stream)
        {
            s_Kept = stream;
        }

        /// A stream kept after the engine's call, and one a script made.
        public static string Detached()
        {
            string kept, made;
            try { kept = s_Kept.isReading.ToString(); } catch (NullReferenceException e) { kept = e.Message; }
            try { made = new BitStream().isWriting.ToString(); } catch (NullReferenceException e) { made = e.Message; }
            return kept + " " + made;
        }
    }
}
