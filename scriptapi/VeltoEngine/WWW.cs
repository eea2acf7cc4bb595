using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VeltoEngine
{
    /// A web request of a script: a GET of the URL, a POST when post bytes
    /// or a form are given, or (LoadFromCacheOrDownload) an asset bundle
    /// through the download cache. The engine downloads; this object only
    /// holds the engine's request, and every read goes to it. A coroutine
    /// that yields it resumes once it is done. Dispose it when done with it:
    /// the finalizer lets go of the request too, but does not stop it.
    public sealed class WWW : IDisposable
    {
        // The engine's request; written by the engine only, empty once disposed.
        internal IntPtr m_Ptr;

        const string kTextNotDone = "The download is still running: its text is not there yet (wait for isDone).";
        const string kHeadersNotDone = "The download is still running: its response headers are not there yet (wait for isDone).";
        const string kNullHeaderText = "The response-header text is null.";
        const string kStatusLinePrefix = "HTTP/";
        const string kStatusKey = "STATUS";
        const string kContentTypeKey = "CONTENT-TYPE";
        const string kCharsetParameter = "charset";

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        /// Posts the form's body with its content type.
        public WWW(string url, WebFormBuilder form)
        {
            string[] headers = FlattenHeaders(form.headers);
            InitWWW(url, form.data, headers);
        }

        /// A POST when postData has at least one byte, else a GET.
        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        /// Keys and values are sent as their text; a null value raises.
        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        /// A null value is sent as an empty header.
        public WWW(string url, byte[] postData, Dictionary<string, string> headers)
        {
            InitWWW(url, postData, FlattenHeaders(headers));
        }

        /// The cached download of an asset bundle (see LoadFromCacheOrDownload).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern WWW(string url, int version, uint crc);

        ~WWW()
        {
            DestroyWWW(false);
        }

        /// Stops a running download and lets go of it; every member but the
        /// static ones raises afterwards. Disposing twice does nothing more.
        public void Dispose()
        {
            DestroyWWW(true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWWW(string url, byte[] postData, string[] iHeaders);

        public static string EscapeURL(string s)
        {
            return EscapeURL(s, Encoding.UTF8);
        }

        /// The URL form of s in the encoding: a space as '+', other bytes that
        /// may not stand in a URL as '%' and two lower-case hex digits.
        public static string EscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            if (e == null)
                return null;
            return UrlTranscoder.UrlEncode(s, e);
        }

        public static string UnEscapeURL(string s)
        {
            return UnEscapeURL(s, Encoding.UTF8);
        }

        /// '+' becomes a space, '%' and two hex digits (either case) the byte;
        /// an escape without two hex digits becomes '?'. Characters above 127
        /// turn into '?' first. Text without '%' and '+' comes back as it is.
        public static string UnEscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s.IndexOf('%') == -1 && s.IndexOf('+') == -1)
                return s;
            return UrlTranscoder.UrlDecode(s, e);
        }

        /// What the form builder and the transcoder write their fixed texts in.
        public static Encoding DefaultEncoding
        {
            get { return Encoding.ASCII; }
        }

        /// The text at the URL if its download has already ended; it never
        /// waits, so this is nearly always the empty string.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetURL(string url);

        /// The texture of a request that has only just started: a placeholder.
        public static Texture2D GetTextureFromURL(string url)
        {
            return new WWW(url).texture;
        }

        public static WWW LoadFromCacheOrDownload(string url, int version)
        {
            return LoadFromCacheOrDownload(url, version, 0);
        }

        /// An asset bundle of that version from the download cache, downloaded
        /// (and cached) only when the cache does not hold it. Only assetBundle
        /// gives its content.
        public static WWW LoadFromCacheOrDownload(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }

        /// Always false: no cross-domain policy applies here.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool enforceWebSecurityRestrictions();

        /// Keys and values in enumeration order, two strings an entry; null
        /// for null. A value without text (null) raises.
        internal static string[] FlattenHeaders(Hashtable headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int at = 0;
            IEnumerator entries = headers.GetEnumerator();
            try
            {
                while (entries.MoveNext())
                {
                    DictionaryEntry entry = (DictionaryEntry)entries.Current;
                    flat[at++] = entry.Key.ToString();
                    flat[at++] = entry.Value.ToString();
                }
            }
            finally
            {
                IDisposable disposable = entries as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return flat;
        }

        internal static string[] FlattenHeaders(Dictionary<string, string> headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int at = 0;
            foreach (KeyValuePair<string, string> entry in headers)
            {
                flat[at++] = entry.Key;
                flat[at++] = entry.Value;
            }
            return flat;
        }

        /// One entry a "Key: value" line, under the upper-cased key with the
        /// value as it follows ": "; a first line that is a status line goes
        /// under "STATUS"; lines without ": " are skipped.
        internal static Dictionary<string, string> ParseResponseHeaders(string text)
        {
            if (text == null)
                throw new ArgumentException(kNullHeaderText);
            Dictionary<string, string> headers = new Dictionary<string, string>();
            StringReader reader = new StringReader(text);
            bool first = true;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (first)
                {
                    first = false;
                    if (line.StartsWith(kStatusLinePrefix))
                    {
                        headers[kStatusKey] = line;
                        continue;
                    }
                }
                int separator = line.IndexOf(": ", StringComparison.Ordinal);
                if (separator == -1)
                    continue;
                headers[line.Substring(0, separator).ToUpper()] = line.Substring(separator + 2);
            }
            return headers;
        }

        /// Under upper-cased keys; only once the download is done.
        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new VeltoException(kHeadersNotDone);
                return ParseResponseHeaders(responseHeadersString);
            }
        }

        extern string responseHeadersString { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// The downloaded bytes read in the response's character set (UTF-8
        /// when it names none or one this runtime does not know); only once
        /// the download is done.
        public string text
        {
            get
            {
                if (!isDone)
                    throw new VeltoException(kTextNotDone);
                byte[] downloaded = bytes;
                return GetTextEncoder().GetString(downloaded, 0, downloaded.Length);
            }
        }

        public string data
        {
            get { return text; }
        }

        Encoding GetTextEncoder()
        {
            string contentType;
            if (responseHeaders.TryGetValue(kContentTypeKey, out contentType))
            {
                int parameter = contentType.IndexOf(kCharsetParameter, StringComparison.OrdinalIgnoreCase);
                int equals = parameter > -1 ? contentType.IndexOf('=', parameter) : -1;
                if (equals > -1)
                {
                    // Cut at the next parameter first, so a quoted name
                    // followed by more parameters loses its closing quote too.
                    string name = contentType.Substring(equals + 1);
                    int end = name.IndexOf(';');
                    if (end > -1)
                        name = name.Substring(0, end);
                    name = name.Trim().Trim('\'', '"').Trim();
                    try
                    {
                        return Encoding.GetEncoding(name);
                    }
                    catch (Exception)
                    {
                        Debug.Log("Unknown character set '" + name + "' in the response; its text is read as UTF-8.");
                    }
                }
            }
            return Encoding.UTF8;
        }

        /// A copy of the downloaded bytes (empty while the download runs).
        public extern byte[] bytes { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// The byte count once the download has ended, else 0.
        public extern int size { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// Why the download failed ("404 Not Found", say), or null.
        public extern string error { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// A new texture of the downloaded image on every read.
        public Texture2D texture
        {
            get { return GetTexture(false); }
        }

        public Texture2D textureNonReadable
        {
            get { return GetTexture(true); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Texture2D GetTexture(bool markNonReadable);

        /// A 3D clip over the download, its type from the URL's extension;
        /// null when the bytes do not make a clip.
        public AudioClip audioClip
        {
            get { return GetAudioClip(true); }
        }

        public AudioClip GetAudioClip(bool threeD)
        {
            return GetAudioClip(threeD, false);
        }

        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, AudioType.Unknown);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AudioClip GetAudioClip(bool threeD, bool stream, AudioType audioType);

        /// Fills the texture with the downloaded image once the download has ended.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadImageIntoTexture(Texture2D tex);

        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// 0 to 1.
        public extern float progress { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern float uploadProgress { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// The bytes received so far.
        public extern int bytesDownloaded { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// Only says that web player files do not load here.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadVeltoWeb();

        public extern AudioClip oggVorbis { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// The URL without user and password.
        public extern string url { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// The downloaded asset bundle, or null (waits for it once the bytes are in).
        public extern AssetBundle assetBundle { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        public extern ThreadPriority threadPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
