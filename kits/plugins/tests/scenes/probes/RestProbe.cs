using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Text;
using RestKit;
using VeltoEngine;
using Debug = VeltoEngine.Debug;

/// Runs the REST case table (VELTO_REST_CASES) against the loopback server
/// named by the endpoint roles, printing each outcome as a "rest-probe"
/// line; then destroys the host object under a stalled request and quits.
public class RestProbe : MonoBehaviour
{
    int m_Expected;
    int m_Answered;
    int m_DestroyedAt = -1;
    readonly Stopwatch m_Clock = Stopwatch.StartNew();

    void Start()
    {
        string baseUrl = KitSettings.Endpoint("rest-loopback");
        string absolute = KitSettings.Endpoint("rest-absolute");
        string refused = KitSettings.Endpoint("rest-refused");
        // The TLS runs take only the cases whose name the setting gives.
        string only = KitSettings.Get("VELTO_REST_ONLY");
        string table = File.ReadAllText(KitSettings.Get("VELTO_REST_CASES"), Encoding.UTF8);
        foreach (object entry in (List<object>)JsonCodec.Decode(table))
        {
            Dictionary<string, object> c = (Dictionary<string, object>)entry;
            string name = (string)c["name"];
            if ((only != null && name != only) || (only == null && c.ContainsKey("tls")))
                continue;
            string path = ((string)c["path"]).Replace("ABSOLUTE/", absolute).Replace("REFUSED/", refused);
            if (c.ContainsKey("tls"))
                path = path.Replace("TLS/", KitSettings.Endpoint("rest-tls"));
            RestClient client = new RestClient();
            client.baseUrl = baseUrl;
            client.forceJsonResponse = c.ContainsKey("force_json");
            client.debugLogging = c.ContainsKey("debug");
            object parameters;
            c.TryGetValue("params", out parameters);
            RestCompletionHandler handler = null;
            if (!c.ContainsKey("no_handler"))
            {
                handler = (error, result) => Answer(name, error, result);
                if (!c.ContainsKey("stall"))
                    m_Expected++;
            }
            Dictionary<string, object> parameterTable = parameters as Dictionary<string, object>;
            switch ((string)c["verb"])
            {
                case "Get":
                    client.Get(path, parameterTable, handler);
                    break;
                case "Post":
                    client.Post(path, parameterTable, handler);
                    break;
                case "Put":
                    client.Put(path, parameterTable, handler);
                    break;
            }
        }
    }

    void Answer(string name, string error, object result)
    {
        m_Answered++;
        Debug.Log("rest-probe {\"name\":" + TaggedJson.Quote(name) + ",\"error\":" + TaggedJson.Quote(error) +
                  ",\"result\":" + TaggedJson.Tree(result) + "}");
    }

    // The main-thread queue stays on while idle: an action a worker thread
    // enqueues after 100 idle frames runs at the queue's next Update.
    int m_QueueFrame = -1;

    void CheckQueue()
    {
        if (Time.frameCount == 5)
            PluginManagerBase.GetMainThreadQueue();
        if (Time.frameCount == 105)
        {
            int enqueuedAt = Time.frameCount;
            MainThreadQueue queue = PluginManagerBase.mainThreadQueue;
            System.Threading.Thread worker = new System.Threading.Thread(() =>
                queue.Enqueue(() => Debug.Log("queue-probe ran " + (m_QueueFrame = Time.frameCount - enqueuedAt))));
            worker.Start();
            worker.Join();
        }
    }

    void Update()
    {
        CheckQueue();
        if (m_DestroyedAt < 0 && (m_Answered >= m_Expected || m_Clock.Elapsed.TotalSeconds > 30))
        {
            // Stops the stalled request: its handler must never run.
            Destroy(GameObject.Find("WebRestKitRequestHost"));
            m_DestroyedAt = Time.frameCount;
            Debug.Log("rest-probe-destroyed " + m_Answered + " of " + m_Expected);
        }
        else if (m_DestroyedAt >= 0 && Time.frameCount > m_DestroyedAt + 30 && Time.frameCount > 110)
        {
            Debug.Log("rest-probe-done");
            Application.Quit();
            enabled = false;
        }
    }
}
