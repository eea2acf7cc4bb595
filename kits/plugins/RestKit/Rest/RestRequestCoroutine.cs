using System;
using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

namespace RestKit
{
    /// One request's coroutine: builds the request and waits for it, then
    /// hands the outcome to the handler and disposes the request.
    public sealed class RestRequestCoroutine : IEnumerator, IDisposable
    {
        string m_Path;
        readonly Dictionary<string, object> m_Parameters;
        WWW m_Request;
        readonly RestCompletionHandler m_Handler;
        readonly RestClient m_Client;
        object m_Current;
        readonly HttpVerb m_Verb;
        bool m_Disposed;
        int m_Step;

        public RestRequestCoroutine(RestClient client, string path, HttpVerb verb, Dictionary<string, object> parameters,
                                    RestCompletionHandler handler)
        {
            m_Client = client;
            m_Path = path;
            m_Verb = verb;
            m_Parameters = parameters;
            m_Handler = handler;
        }

        public object Current
        {
            get { return m_Current; }
        }

        public bool MoveNext()
        {
            if (m_Disposed)
                m_Step = -1;
            switch (m_Step)
            {
                case 0:
                    if (m_Path.StartsWith("/", StringComparison.Ordinal))
                        m_Path = m_Path.Substring(1);
                    m_Request = m_Client.BuildRequest(m_Path, m_Verb, m_Parameters);
                    m_Current = m_Request;
                    m_Step = 1;
                    return true;
                case 1:
                    m_Step = -1;
                    if (m_Client.debugLogging)
                        m_Client.LogResponse(m_Request);
                    if (m_Handler != null)
                        m_Client.ProcessResponse(m_Request, m_Handler);
                    m_Request.Dispose();
                    m_Current = null;
                    return false;
            }
            return false;
        }

        public void Reset()
        {
            throw new NotSupportedException();
        }

        public void Dispose()
        {
            m_Disposed = true;
            m_Step = -1;
        }
    }
}
