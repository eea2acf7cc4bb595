using System.Collections;
using RestKit;
using VeltoEngine;

/// The REST round-trip bench's loops (bench/kits_rest_roundtrip.cpp invokes
/// them): a batch of GETs to the loopback server through the kit's REST
/// client, against the same batch through bare WWW requests, each request a
/// coroutine that counts itself done. The bench runs refreshes until Done
/// reaches the batch. The scene also keeps the kit's plug-in root, its
/// main-thread queue and coroutine host, for the idle frame's allocations.
public class RestBench : MonoBehaviour
{
    static RestBench instance;
    static int done;
    static int failed;
    static RestClient client;

    void Awake()
    {
        instance = this;
        client = new RestClient();
        PluginManagerBase.GetMainThreadQueue();
        PluginManagerBase.GetCoroutineHost();
    }

    static string Url(int port)
    {
        return "http://127.0.0.1:" + port;
    }

    public static int StartRest(int port, int count)
    {
        done = failed = 0;
        // The client joins a path without its leading slash to the base.
        client.baseUrl = Url(port) + "/";
        RestCompletionHandler handler = Finished;
        for (int i = 0; i < count; ++i)
            client.Get("/item", handler);
        return count;
    }

    static void Finished(string error, object result)
    {
        if (error != null || result == null)
        {
            if (failed == 0)
                Debug.Log("RestBench: a request failed: " + (error ?? "no result"));
            ++failed;
        }
        ++done;
    }

    public static int StartWww(int port, int count)
    {
        done = failed = 0;
        string url = Url(port) + "/item";
        for (int i = 0; i < count; ++i)
            instance.StartCoroutine(Fetch(url));
        return count;
    }

    static IEnumerator Fetch(string url)
    {
        using (WWW request = new WWW(url))
        {
            yield return request;
            if (!string.IsNullOrEmpty(request.error) || request.text.Length == 0)
                ++failed;
            ++done;
        }
    }

    public static int Done(int which) { return done; }
    public static int Failed(int which) { return failed; }
}
