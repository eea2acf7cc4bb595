using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using VeltoEngine;

namespace RestKit
{
    /// An HTTP client for scripts over the engine's web requests. Each call
    /// runs one request as a coroutine on a persistent host object, so it
    /// outlives its caller, and hands the outcome to the handler. No timeout
    /// or retry of its own. The steps are virtual for service clients.
    public class RestClient
    {
        public string baseUrl;
        GameObject m_HostObject;
        MonoBehaviour m_CoroutineRunner;
        /// Logs each request's URL with its query values masked, and each
        /// answer's error, header names and body length and type; never a
        /// body, a credential header or a query value.
        public bool debugLogging;
        public bool forceJsonResponse;

        public RestClient()
        {
            debugLogging = false;
        }

        public virtual void ProcessResponse(WWW request, RestCompletionHandler handler)
        {
            if (!string.IsNullOrEmpty(request.error))
            {
                handler(request.error, null);
                return;
            }
            string text = request.text;
            if (IsJsonResponse(request))
                handler(null, JsonCodec.Decode(text) ?? text);
            else
                handler(null, text);
        }

        /// The method-override header for Put; null for the other verbs.
        public virtual Hashtable HeadersForVerb(HttpVerb verb, object unused)
        {
            if (verb != HttpVerb.Put)
                return null;
            Hashtable headers = new Hashtable();
            headers[RestTexts.MethodOverrideHeader] = RestTexts.MethodOverrideValue;
            return headers;
        }

        public virtual WWW BuildRequest(string path, HttpVerb verb, Dictionary<string, object> parameters)
        {
            StringBuilder url = new StringBuilder(path.StartsWith("http", StringComparison.Ordinal) ? path : baseUrl + path);
            bool post = verb != HttpVerb.Get;
            WebFormBuilder form = post ? new WebFormBuilder() : null;
            if (parameters != null && parameters.Count > 0)
            {
                string separator = path.Contains("?") ? "&" : "?";
                foreach (KeyValuePair<string, object> entry in parameters)
                {
                    string text = entry.Value as string;
                    byte[] bytes = entry.Value as byte[];
                    if (post && text != null)
                        form.AddField(entry.Key, text);
                    else if (post && bytes != null)
                        form.AddBinaryData(entry.Key, bytes);
                    else if (!post && text != null)
                    {
                        url.Append(separator).Append(WWW.EscapeURL(entry.Key)).Append('=').Append(WWW.EscapeURL(text));
                        separator = "&";
                    }
                }
            }
            string finished = url.ToString();
            if (debugLogging)
                Debug.Log(RestTexts.RequestLabel + LogMasking.MaskedUrl(finished));
            if (!post)
                return new WWW(finished);
            Hashtable extra = HeadersForVerb(verb, null);
            if (extra == null)
                return new WWW(finished, form);
            // A put goes out as a post that names its method.
            Dictionary<string, string> headers = new Dictionary<string, string>();
            foreach (DictionaryEntry header in form.headers)
                headers[(string)header.Key] = (string)header.Value;
            foreach (DictionaryEntry header in extra)
                headers[(string)header.Key] = (string)header.Value;
            return new WWW(finished, form.data, headers);
        }

        public virtual IEnumerator Send(string path, HttpVerb verb, Dictionary<string, object> parameters,
                                        RestCompletionHandler handler)
        {
            return new RestRequestCoroutine(this, path, verb, parameters, handler);
        }

        /// The one persistent host object all clients share, by name.
        public virtual GameObject hostObject
        {
            get
            {
                if (m_HostObject == null)
                {
                    m_HostObject = GameObject.Find(RestTexts.HostObjectName);
                    if (m_HostObject == null)
                    {
                        m_HostObject = new GameObject(RestTexts.HostObjectName);
                        VeltoEngine.Object.DontDestroyOnLoad(m_HostObject);
                    }
                }
                return m_HostObject;
            }
            set { m_HostObject = value; }
        }

        public MonoBehaviour coroutineRunner
        {
            get
            {
                if (m_CoroutineRunner == null)
                    m_CoroutineRunner = hostObject.AddComponent<RestRequestRunner>();
                return m_CoroutineRunner;
            }
            set { m_CoroutineRunner = value; }
        }

        public void Get(string path, RestCompletionHandler handler)
        {
            Get(path, null, handler);
        }

        public void Get(string path, Dictionary<string, object> parameters, RestCompletionHandler handler)
        {
            coroutineRunner.StartCoroutine(Send(path, HttpVerb.Get, parameters, handler));
        }

        public void Post(string path, RestCompletionHandler handler)
        {
            Post(path, null, handler);
        }

        public void Post(string path, Dictionary<string, object> parameters, RestCompletionHandler handler)
        {
            coroutineRunner.StartCoroutine(Send(path, HttpVerb.Post, parameters, handler));
        }

        public void Put(string path, RestCompletionHandler handler)
        {
            Put(path, null, handler);
        }

        public void Put(string path, Dictionary<string, object> parameters, RestCompletionHandler handler)
        {
            coroutineRunner.StartCoroutine(Send(path, HttpVerb.Put, parameters, handler));
        }

        /// JSON when forced or when a content type names JSON, and only when
        /// the text begins with a bracket or a brace.
        public bool IsJsonResponse(WWW request)
        {
            bool json = forceJsonResponse;
            if (!json)
            {
                foreach (KeyValuePair<string, string> header in request.responseHeaders)
                {
                    string value = header.Value.ToLowerInvariant();
                    if (header.Key.ToLowerInvariant() == "content-type" &&
                        (value.Contains(RestTexts.JsonFragment) || value.Contains(RestTexts.JavascriptFragment)))
                        json = true;
                }
            }
            if (!json)
                return false;
            string text = request.text;
            return text.StartsWith("[", StringComparison.Ordinal) || text.StartsWith("{", StringComparison.Ordinal);
        }

        internal void LogResponse(WWW request)
        {
            string contentType = null;
            Dictionary<string, string> headers = request.responseHeaders;
            foreach (KeyValuePair<string, string> header in headers)
                if (header.Key.ToLowerInvariant() == "content-type")
                    contentType = header.Value;
            Debug.Log(RestTexts.ErrorLabel + request.error);
            Debug.Log(RestTexts.TextLabel + LogMasking.BodySummary(request.text, contentType));
            Debug.Log(RestTexts.HeadersLabel + LogMasking.HeaderNames(headers.Keys));
        }
    }
}
