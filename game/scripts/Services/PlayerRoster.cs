using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Enums;
using Json;
using Levels;
using Profile;
using Screens;
using Signals;
using Util;
using VeltoEngine;

namespace Services
{
    /// The players on the device: every known profile by id, and the roster
    /// document (one player record per stored player) in the preferences.
    /// New players register with the player server, which hands out ids; a
    /// player it cannot reach gets a negative local id and registers later.
    ///
    /// Every save of the roster is followed by PlayerPrefs.Save, which writes
    /// the preferences atomically. Requests wait 10 s of unscaled time; only
    /// a 2xx reply without the error marker counts. Ids are numbers in the
    /// records (float32), so an id the server gives must stay below 10^7.
    public class PlayerRoster
    {
        public static Dictionary<int, PlayerObj> Players = new Dictionary<int, PlayerObj>();
        public static JSONObject Records;
        public static List<int> Pending = new List<int>();

        public static readonly Signal UploadStarted = new Signal();
        public static readonly Signal UploadResult = new Signal(typeof(bool));
        public static readonly Signal CreateStarted = new Signal();
        public static readonly Signal PlayerCreated = new Signal(typeof(PlayerObj));
        public static readonly Signal RegisterResult = new Signal(typeof(int));
        public static readonly Signal PlayerReady = new Signal(typeof(PlayerObj));
        public static readonly Signal PlayersRequested = new Signal();
        public static readonly Signal PlayersReady = new Signal();

        public const float RequestLimit = 10f;
        /// Local ids: below the medal ghosts' -3 to -1.
        public const int LowestLocalId = -999999;
        public const int HighestLocalId = -4;
        /// Ids at or past this size would not survive the records' float32 numbers.
        public const int IdLimit = 10000000;

        // Ids being fetched: each unknown id is asked for once.
        static readonly HashSet<int> s_Fetching = new HashSet<int>();

        public PlayerRoster()
        {
            LoadRoster();
        }

        public static void LoadRoster()
        {
            string stored = PlayerPrefs.GetString(Literals.RosterKey, string.Empty);
            if (ReferenceEquals(Records, null))
                Records = string.IsNullOrEmpty(stored) ? JSONObject.EmptyArray : JSONObject.Create(stored);
            LoadPlayersFromJson();
        }

        public static List<PlayerObj> LoadPlayersFromJson()
        {
            List<PlayerObj> loaded = new List<PlayerObj>();
            if (Records.children == null)
                return loaded;
            foreach (JSONObject record in Records.children)
                loaded.Add(AddPlayer(PlayerRecord.Id(record), record));
            return loaded;
        }

        public static StateModel SelectPlayer(int id)
        {
            PlayerPrefs.SetInt(Literals.SelectedPlayerKey, id);
            PlayerPrefs.Save();
            LevelOrder.ResetToFirst();
            return new StateModel(Players[id]);
        }

        public static int GetSelectedPlayerId() { return PlayerPrefs.GetInt(Literals.SelectedPlayerKey, 0); }

        public static JSONObject BuildRecord(string name, string subtitle, int emblem, List<VornSkinItem> worn,
                                             List<VornSkinItem> owned, Dictionary<VornSkinItemClass, Color> colours)
        {
            return PlayerRecord.Build(name, subtitle, emblem, worn, owned, colours);
        }

        public static PlayerObj ParsePlayer(int id, JSONObject record) { return PlayerRecord.Parse(id, record); }

        public static Color ReadColour(JSONObject node) { return PlayerRecord.ReadColour(node); }

        /// The parsed player; the dictionary keeps the first object of an id.
        public static PlayerObj AddPlayer(int id, JSONObject record)
        {
            PlayerObj player = ParsePlayer(id, record);
            if (!Players.ContainsKey(id))
                Players.Add(id, player);
            return player;
        }

        public static bool HasPlayer(int id) { return Players.ContainsKey(id); }

        public static PlayerObj GetPlayer(int id) { return Players[id]; }

        static string Key(int id) { return id.ToString(CultureInfo.InvariantCulture); }

        /// Stores the record under its id. With replace, the member under the
        /// id goes first, and an old id other than -1 hands its saved state
        /// and its roster entry over to the new id.
        public static void StoreRecord(JSONObject record, bool replace, int oldId)
        {
            string key = Key(PlayerRecord.Id(record));
            if (replace)
            {
                if (oldId != -1)
                {
                    string oldKey = Key(oldId);
                    Debug.Log(Literals.MovedBefore + oldKey + Literals.MovedAfter + key);
                    PlayerPrefs.SetString(key, PlayerPrefs.GetString(oldKey, string.Empty));
                    Records.RemoveField(oldKey);
                    PlayerPrefs.DeleteKey(oldKey);
                }
                Records.RemoveField(key);
            }
            Records.AddField(key, record);
            SaveRoster();
        }

        public static void SaveRoster()
        {
            PlayerPrefs.SetString(Literals.RosterKey, Records.Print(false));
            PlayerPrefs.Save();
        }

        public static int NewLocalId()
        {
            while (true)
            {
                int id = VeltoEngine.Random.Range(LowestLocalId, HighestLocalId + 1);
                if (!HasRecord(id))
                    return id;
            }
        }

        static bool HasRecord(int id)
        {
            if (Records.children != null)
                foreach (JSONObject record in Records.children)
                    if (PlayerRecord.Id(record) == id)
                        return true;
            return false;
        }

        public static void SavePlayer(int id, bool upload)
        {
            PlayerObj player = GetPlayer(id);
            JSONObject record = BuildRecord(player.Name, player.SecondName, player.Number, player.EquippedItems,
                                            player.OwnedItems, player.ClassColours);
            record.SetField(Literals.IdField, id);
            if (upload)
                CoroutineHost.Run(UploadPlayer(id, record));
            StoreRecord(record, true, -1);
        }

        static WebFormBuilder RecordForm(JSONObject record)
        {
            WebFormBuilder form = new WebFormBuilder();
            byte[] packed = Helpers.CompressString(record.Print(false)) ?? new byte[0];
            form.AddBinaryData(Literals.GhostField, packed, Literals.GhostFileName, Literals.RecordContentType);
            return form;
        }

        public static IEnumerator UploadPlayer(int id, JSONObject record)
        {
            UploadStarted.Send();
            WebFormBuilder form = RecordForm(record);
            form.AddField(Literals.IdField, Key(id));
            WebWait wait = new WebWait(new WWW(GameSettings.Endpoint(Literals.PlayersUpdateRole), form), RequestLimit,
                                       Literals.PlayersUpdateRole);
            while (wait.Step())
                yield return null;
            UploadResult.Send(wait.Accepted(Literals.ErrorMarker));
        }

        public static IEnumerator CreatePlayer(string name, string subtitle, int emblem, List<VornSkinItem> items,
                                               Dictionary<VornSkinItemClass, Color> colours)
        {
            CreateStarted.Send();
            JSONObject record = BuildRecord(name, subtitle, emblem, items, items, colours);
            WebWait wait = Register(record);
            while (wait.Step())
                yield return null;
            int id;
            if (ServerId(wait, out id))
                Debug.Log(Literals.ServerPlayer + wait.request.text);
            else
            {
                id = NewLocalId();
                Debug.Log(Literals.LocalPlayer + id);
            }
            record.SetField(Literals.IdField, id);
            StoreRecord(record, false, -1);
            PlayerCreated.Send(AddPlayer(id, record));
        }

        /// Registers the selected local player. Its id is taken now: the answer
        /// moves that player even if another is selected meanwhile. The owned
        /// items go separately, so purchases not worn are kept.
        public static IEnumerator RegisterPlayer(string name, string subtitle, int emblem, List<VornSkinItem> items,
                                                 Dictionary<VornSkinItemClass, Color> colours)
        {
            int localId = StateModel.HasCurrent ? StateModel.GetId() : -1;
            List<VornSkinItem> owned = StateModel.HasCurrent ? StateModel.GetOwnedItems() : items;
            JSONObject record = BuildRecord(name, subtitle, emblem, items, owned, colours);
            WebWait wait = Register(record);
            while (wait.Step())
                yield return null;
            int id;
            if (!ServerId(wait, out id))
            {
                RegisterResult.Send(0);
                yield break;
            }
            record.SetField(Literals.IdField, id);
            StoreRecord(record, true, localId);
            AddPlayer(id, record);
            RegisterResult.Send(id);
        }

        static WebWait Register(JSONObject record)
        {
            return new WebWait(new WWW(GameSettings.Endpoint(Literals.PlayersRegisterRole), RecordForm(record)), RequestLimit,
                               Literals.PlayersRegisterRole);
        }

        /// The id the server answered: a decimal integer from 0 up to the limit.
        static bool ServerId(WebWait wait, out int id)
        {
            id = 0;
            if (!wait.Accepted(Literals.ErrorMarker))
                return false;
            string reply = wait.request.text.Trim();
            if (int.TryParse(reply, NumberStyles.Integer, CultureInfo.InvariantCulture, out id) && id >= 0 && id < IdLimit)
                return true;
            Debug.LogWarning(Literals.RefusedId + (reply.Length > 40 ? reply.Substring(0, 40) : reply));
            id = 0;
            return false;
        }

        public static void EnsurePlayer(int id)
        {
            if (HasPlayer(id))
                ReportPlayerReady(id);
            else if (s_Fetching.Add(id))
                CoroutineHost.Run(FetchPlayer(id));
        }

        /// Fetches a player's record. A player that does not come (no answer
        /// in time, an error, no such player, a record that does not read)
        /// is reported missing, so a request waiting for it still ends.
        public static IEnumerator FetchPlayer(int id)
        {
            WebWait wait = new WebWait(new WWW(GameSettings.Endpoint(Literals.PlayersFetchRole) + Key(id)), RequestLimit,
                                       Literals.PlayersFetchRole);
            while (wait.Step())
                yield return null;
            s_Fetching.Remove(id);
            if (!wait.Accepted(Literals.ErrorMarker))
            {
                Debug.LogWarning(Literals.FetchFailed + (wait.TimedOut ? Key(id) : wait.Error ?? Key(id)));
                ReportPlayerMissing(id);
                yield break;
            }
            byte[] bytes = wait.request.bytes;
            string text = bytes == null || bytes.Length == 0 ? null : Helpers.DecompressString(bytes);
            if (text == null || !ReplyShape.IsWhole(text))
            {
                Debug.LogWarning(Literals.NoSuchPlayer + Key(id));
                ReportPlayerMissing(id);
                yield break;
            }
            AddPlayer(id, JSONObject.Create(text));
            ReportPlayerReady(id);
        }

        public static void ReportPlayerReady(int id)
        {
            PlayerReady.Send(GetPlayer(id));
            ReportPlayerMissing(id);
        }

        /// Takes the id off the pending list (every occurrence: an id is
        /// fetched once however often it was asked for); the last sends PlayersReady.
        static void ReportPlayerMissing(int id)
        {
            if (Pending.RemoveAll(pending => pending == id) > 0 && Pending.Count == 0)
                PlayersReady.Send();
        }

        public static void RequestPlayers(List<int> ids)
        {
            PlayersRequested.Send();
            Pending.Clear();
            Pending.AddRange(ids);
            foreach (int id in ids.ToArray())
                EnsurePlayer(id);
        }

        public static string GetPlayerName(int id) { return HasPlayer(id) ? Players[id].Name : null; }
        public static string GetPlayerText2(int id) { return HasPlayer(id) ? Players[id].SecondName : null; }
        public static int GetPlayerNumber(int id) { return HasPlayer(id) ? Players[id].Number : 0; }

        public static List<VornSkinItem> GetWornItems(int id)
        {
            return HasPlayer(id) ? Players[id].EquippedItems : new List<VornSkinItem>();
        }

        public static Color GetPlayerColor8(int id) { return HasPlayer(id) ? Players[id].Colour8 : Color.white; }
        public static Color GetPlayerColor10(int id) { return HasPlayer(id) ? Players[id].Colour10 : Color.white; }
        public static Color GetPlayerColor17(int id) { return HasPlayer(id) ? Players[id].Colour17 : Color.white; }
        public static Color GetPlayerColor18(int id) { return HasPlayer(id) ? Players[id].Colour18 : Color.white; }
    }
}
