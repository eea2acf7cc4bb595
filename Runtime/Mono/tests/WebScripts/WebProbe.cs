using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using VeltoEngine;

namespace VeltoTests
{
    /// Runs the routine of WebProbe named by Use in its Start, passing every
    /// yield on: a yielded WWW makes the runner wait for it.
    public class Runner : MonoBehaviour
    {
        public static Runner s_Instance;
        public static string s_Result = "";
        static MethodInfo s_Routine;

        public static void Use(string routine)
        {
            s_Routine = typeof(WebProbe).GetMethod(routine);
            s_Result = "";
        }

        public static string Result() { return s_Result; }

        IEnumerator Start()
        {
            s_Instance = this;
            s_Result = "waiting";
            IEnumerator routine = (IEnumerator)s_Routine.Invoke(null, null);
            while (routine.MoveNext())
                yield return routine.Current;
        }
    }

    public static class WebProbe
    {
        public static string s_Base = "";
        public static string s_Query = "";

        public static void SetBase(string url) { s_Base = url; }
        public static void SetQuery(string text) { s_Query = text; }

        static string Try(Func<string> answer)
        {
            try { return answer(); }
            catch (TargetInvocationException e) { return e.InnerException.GetType().Name + "(" + e.InnerException.Message + ")"; }
            catch (Exception e) { return e.GetType().Name + "(" + e.Message + ")"; }
        }

        static string Text(string s) { return s == null ? "null" : s; }

        /// Logs the progress of the download in every frame until it is done.
        static IEnumerator Watch(string label, WWW www)
        {
            while (!www.isDone)
            {
                Debug.Log(label + " progress " + www.progress.ToString("0.000", CultureInfo.InvariantCulture));
                yield return null;
            }
        }

        public static IEnumerator Downloads()
        {
            List<string> parts = new List<string>();
            WWW text = new WWW(s_Base + "/slow/greeting.txt?chunk=5&delay=0.05");
            Runner.s_Instance.StartCoroutine(Watch("text", text));
            yield return text;
            parts.Add("text:" + text.text + "|" + Text(text.error) + "|" + text.size + "|" + text.progress);
            Debug.Log("downloaded " + text.text);
            text.Dispose();

            WWW bytes = new WWW(s_Base + "/files/pattern.bin");
            yield return bytes;
            parts.Add("bytes:" + Convert.ToBase64String(bytes.bytes) + "|" + bytes.bytesDownloaded);
            bytes.Dispose();

            WWW bundle = new WWW(s_Base + "/files/scriptbundle.velto3d");
            yield return bundle;
            AssetBundle loaded = bundle.assetBundle;
            parts.Add("bundle:" + (loaded != null ? ((TextAsset)loaded.Load("note", typeof(TextAsset))).text : "null"));
            if (loaded != null)
                loaded.Unload(true);
            bundle.Dispose();

            WWW missing = new WWW(s_Base + "/status/404");
            yield return missing;
            parts.Add("missing:" + Text(missing.error) + "|" + missing.text.Length + "|" + missing.bytes.Length);
            missing.Dispose();
            Runner.s_Result = string.Join(";", parts.ToArray());
        }

        /// A texture's size, format and pixels (bottom row first) as hex.
        static string Describe(Texture2D texture)
        {
            if (texture == null)
                return "null";
            StringBuilder text = new StringBuilder();
            text.Append(texture.width + "x" + texture.height + ":" + (int)texture.format + ":");
            foreach (Color32 pixel in texture.GetPixels32())
                text.Append(pixel.r.ToString("X2") + pixel.g.ToString("X2") + pixel.b.ToString("X2") + pixel.a.ToString("X2"));
            return text.ToString();
        }

        /// For each file of the query (comma-separated): the texture while it
        /// downloads slowly, the texture and a script's texture loaded after,
        /// and what the textures of the download are apart from that.
        public static IEnumerator Images()
        {
            List<string> parts = new List<string>();
            foreach (string file in s_Query.Split(','))
            {
                WWW www = new WWW(s_Base + "/slow/" + file + "?chunk=16&delay=0.02");
                string early = Describe(www.texture);
                yield return www;
                Texture2D texture = www.texture;
                Texture2D into = new Texture2D(2, 2);
                www.LoadImageIntoTexture(into);
                string apart = (texture != www.texture ? "new" : "same") + "," +
                    Try(() => www.textureNonReadable.GetPixels32().Length.ToString()) + "," +
                    Try(() => { www.LoadImageIntoTexture(null); return "loaded"; });
                parts.Add(early + "|" + Describe(texture) + "|" + Describe(into) + "|" + apart);
                www.Dispose();
            }
            Runner.s_Result = string.Join(";", parts.ToArray());
        }

        static byte[] PngLike()
        {
            // The signature (with its line ends and control bytes) and more.
            byte[] bytes = new byte[300];
            byte[] signature = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = i < signature.Length ? signature[i] : (byte)(i * 7);
            return bytes;
        }

        /// Two text fields and a file to the server, which checks the body.
        public static IEnumerator MultipartForm()
        {
            WebFormBuilder form = new WebFormBuilder();
            form.AddField("player", "Fern Ridge");
            form.AddField("score", 1250);
            form.AddBinaryData("ghost", PngLike());
            WWW post = new WWW(s_Base + "/form?expect=form.json", form);
            yield return post;
            Runner.s_Result = Text(post.error) + "|" + post.text + "|" + form.headers["Content-Type"];
            post.Dispose();
        }

        /// A text-only form: the body comes back from the echo.
        public static IEnumerator UrlEncodedForm()
        {
            WebFormBuilder form = new WebFormBuilder();
            form.AddField("name", "Fern Ridge & co");
            form.AddField("note", "100% = a+b?");
            form.AddField("town", "Zürich");
            WWW post = new WWW(s_Base + "/echo", form);
            yield return post;
            Runner.s_Result = post.text + "|" + form.headers["Content-Type"];
            post.Dispose();
        }

        /// An empty form posts nothing: a GET.
        public static IEnumerator EmptyForm()
        {
            WWW post = new WWW(s_Base + "/echo", new WebFormBuilder());
            yield return post;
            Runner.s_Result = Text(post.error) + "|" + post.text.Length;
            post.Dispose();
        }

        public static IEnumerator RequestHeaders()
        {
            List<string> parts = new List<string>();
            Dictionary<string, string> typed = new Dictionary<string, string>();
            typed["X-First"] = "one";
            typed["X-Velto-Version"] = "the script's";
            typed["X-Empty"] = null;
            WWW post = new WWW(s_Base + "/echo?typed", new byte[] { 65 }, typed);
            yield return post;
            parts.Add(Text(post.error) + "," + post.text);
            post.Dispose();

            WWW empty = new WWW(s_Base + "/echo?empty", new byte[0]);
            yield return empty;
            parts.Add(Text(empty.error) + "," + empty.text.Length);
            empty.Dispose();

            Hashtable untyped = new Hashtable();
            untyped["X-Number"] = 42;
            WWW number = new WWW(s_Base + "/echo?untyped", null, untyped);
            yield return number;
            number.Dispose();

            Hashtable broken = new Hashtable();
            broken["X-Null"] = null;
            parts.Add(Try(() => { new WWW(s_Base + "/echo?never", null, broken); return "made"; }));

            Dictionary<string, string> injected = new Dictionary<string, string>();
            injected["X-Bad"] = "a\r\nX-Injected: yes";
            WWW refused = new WWW(s_Base + "/echo?injected", null, injected);
            yield return refused;
            parts.Add(Text(refused.error) + "," + refused.isDone);
            refused.Dispose();
            Runner.s_Result = string.Join(";", parts.ToArray());
        }

        /// The text of the file served with the content type s_Query names.
        public static IEnumerator TypedText()
        {
            WWW typed = new WWW(s_Base + "/typed/latin1.txt?type=" + WWW.EscapeURL(s_Query));
            yield return typed;
            Dictionary<string, string> headers = typed.responseHeaders;
            string contentType;
            headers.TryGetValue("CONTENT-TYPE", out contentType);
            Runner.s_Result = typed.text + "|" + Text(contentType) + "|" + headers.ContainsKey("CONTENT-LENGTH");
            typed.Dispose();
        }

        static string[] s_FileUrls = new string[0];

        /// One URL a line.
        public static void SetFileUrls(string urls) { s_FileUrls = urls.Split('\n'); }

        /// Each file URL of SetFileUrls read in turn: "error|text".
        public static IEnumerator FileUrls()
        {
            List<string> parts = new List<string>();
            foreach (string url in s_FileUrls)
            {
                WWW file = new WWW(url);
                yield return file;
                parts.Add(Text(file.error) + "|" + file.text);
                file.Dispose();
            }
            Runner.s_Result = string.Join(";", parts.ToArray());
        }

        /// What a request refuses before it is done and after it is disposed.
        public static IEnumerator Refusals()
        {
            List<string> parts = new List<string>();
            WWW slow = new WWW(s_Base + "/slow/greeting.txt?chunk=1&delay=0.2");
            parts.Add(Try(() => slow.text));
            parts.Add(Try(() => slow.responseHeaders.Count.ToString()));
            parts.Add(slow.bytes.Length + "," + slow.size);
            slow.Dispose();
            slow.Dispose();
            parts.Add(Try(() => slow.isDone.ToString()));
            parts.Add(Try(() => slow.url));
            parts.Add(Text(WWW.EscapeURL("still works")));
            parts.Add("[" + WWW.GetURL(s_Base + "/files/greeting.txt") + "]");
            Texture2D early = WWW.GetTextureFromURL(s_Base + "/files/greeting.txt");
            parts.Add(early.width + "x" + early.height + ":" + (int)early.format);
            parts.Add(WWW.enforceWebSecurityRestrictions().ToString());
            // Yielding a disposed request waits for nothing.
            yield return slow;
            Runner.s_Result = string.Join(";", parts.ToArray());
        }

        /// The cached download of the bundle; s_Query says what the cache holds then.
        public static IEnumerator CachedBundle()
        {
            string url = s_Base + "/files/scriptbundle.velto3d";
            // Until the cache has learnt what its folder holds, downloads bypass it.
            while (!Caching.ready)
                yield return null;
            bool before = Caching.IsVersionCached(url, 3);
            WWW cached = WWW.LoadFromCacheOrDownload(url, 3);
            yield return cached;
            AssetBundle bundle = cached.assetBundle;
            string note = bundle != null ? ((TextAsset)bundle.Load("note", typeof(TextAsset))).text : "null";
            string refused = cached.bytes == null ? "no bytes" : "bytes";
            if (bundle != null)
                bundle.Unload(true);
            Runner.s_Result = before + "|" + Text(cached.error) + "|" + note + "|" + refused + "|" +
                Caching.IsVersionCached(url, 3) + "|" + Caching.IsVersionCached(url, 4);
            cached.Dispose();
        }

        public static string CacheFigures()
        {
            List<string> parts = new List<string>();
            List<string> names = new List<string>();
            foreach (CacheIndex cache in Caching.index)
                names.Add(cache.name + ":" + (cache.bytesUsed >= 0) + ":" + (cache.expires > 0));
            parts.Add(string.Join(",", names.ToArray()));
            parts.Add((Caching.spaceOccupied > 0) + "," + (Caching.spaceUsed == Caching.spaceOccupied) + "," +
                (Caching.spaceFree == Caching.maximumAvailableDiskSpace - Caching.spaceOccupied) + "," +
                (Caching.spaceAvailable == Caching.spaceFree));
            Caching.expirationDelay = 13000000;
            parts.Add(Caching.expirationDelay + "," + Caching.enabled + "," + Caching.ready + "," +
                Caching.DeleteFromCache("x") + "," + Caching.GetVersionFromCache("x"));
            parts.Add(Caching.CleanNamedCache("../Shared") + "," + Caching.CleanNamedCache("") + "," +
                Caching.CleanNamedCache("/tmp") + "," + Caching.CleanNamedCache("Shared/x"));
            return string.Join(";", parts.ToArray());
        }

        public static string CleanCache(string url)
        {
            bool cleaned = Caching.CleanCache();
            return cleaned + "," + Caching.IsVersionCached(url, 3) + "," + Caching.spaceOccupied;
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void StartAndForget()
        {
            new WWW(s_Base + "/slow/greeting.txt?chunk=1&delay=0.5");
        }

        /// A request nothing refers to any more: the collector finalizes it.
        public static void Abandon()
        {
            StartAndForget();
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        /// The response-header text as WWW reads it: "KEY=[value]" in key order.
        public static string ParseHeaders(string text)
        {
            MethodInfo parse = typeof(WWW).GetMethod("ParseResponseHeaders", BindingFlags.NonPublic | BindingFlags.Static);
            return Try(() => {
                Dictionary<string, string> headers = (Dictionary<string, string>)parse.Invoke(null, new object[] { text });
                List<string> keys = new List<string>(headers.Keys);
                keys.Sort(StringComparer.Ordinal);
                List<string> parts = new List<string>();
                foreach (string key in keys)
                    parts.Add(key + "=[" + headers[key] + "]");
                return string.Join(";", parts.ToArray());
            });
        }

        public static string Escape(string s) { return Text(WWW.EscapeURL(s)); }
        public static string UnEscape(string s) { return Text(WWW.UnEscapeURL(s)); }

        public static string EscapeEdges()
        {
            string plain = "no escapes here";
            string noSpecials = "nothing/to=do";
            return Text(WWW.EscapeURL(null)) + "," + Text(WWW.EscapeURL("")) + "," + Text(WWW.EscapeURL("x", null)) +
                "," + Text(WWW.UnEscapeURL(null)) + "," + object.ReferenceEquals(WWW.UnEscapeURL(noSpecials), noSpecials) +
                "," + WWW.UnEscapeURL("+") + "|" + WWW.EscapeURL(plain, Encoding.ASCII) + "|" +
                WWW.EscapeURL("é", Encoding.GetEncoding("iso-8859-1")) + "|" + WWW.UnEscapeURL("%e9", Encoding.GetEncoding("iso-8859-1"));
        }

        /// The body of a form the test fills: text fields "name=value", binary ones "name:hex:file:type".
        public static string FormBody(string[] fields, bool asHex)
        {
            WebFormBuilder form = new WebFormBuilder();
            foreach (string field in fields)
            {
                string[] binary = field.Split(':');
                if (binary.Length == 4)
                    form.AddBinaryData(binary[0], FromHex(binary[1]), binary[2] == "-" ? null : binary[2],
                                       binary[3] == "-" ? null : binary[3]);
                else
                    form.AddField(field.Substring(0, field.IndexOf('=')), field.Substring(field.IndexOf('=') + 1));
            }
            byte[] body = form.data;
            return (asHex ? BitConverter.ToString(body).Replace("-", "") : Encoding.UTF8.GetString(body)) + "|" +
                form.headers["Content-Type"];
        }

        static byte[] FromHex(string hex)
        {
            byte[] bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = Convert.ToByte(hex.Substring(i * 2, 2), 16);
            return bytes;
        }

        /// Boundaries of forms made one after another, and after a reseed.
        public static string Boundaries()
        {
            VeltoEngine.Random.seed = 1234;
            string first = Boundary(new WebFormBuilder());
            string second = Boundary(new WebFormBuilder());
            VeltoEngine.Random.seed = 1234;
            string again = Boundary(new WebFormBuilder());
            return (first != second) + "," + (first == again) + "," + first.Length + "," + first;
        }

        static string Boundary(WebFormBuilder form)
        {
            form.AddBinaryData("x", new byte[0]);
            string type = (string)form.headers["Content-Type"];
            int start = type.IndexOf('"') + 1;
            return type.Substring(start, type.LastIndexOf('"') - start);
        }

        public static string FormFailures()
        {
            WebFormBuilder form = new WebFormBuilder();
            string value = Try(() => { form.AddField("a", null); return "added"; });
            string encoding = Try(() => { form.AddField("a", "b", null); return "added"; });
            string empty = form.data.Length.ToString();
            string binary = Try(() => { form.AddBinaryData("a", null); return "added"; });
            // The failed binary field still made the form multipart.
            string switched = ((string)form.headers["Content-Type"]).StartsWith("multipart/form-data").ToString();
            WebFormBuilder named = new WebFormBuilder();
            named.AddField(null, "v");
            string nullName = Try(() => named.data.Length.ToString());
            return value + ";" + encoding + ";" + empty + ";" + binary + ";" + switched + ";" + nullName;
        }
    }
}
