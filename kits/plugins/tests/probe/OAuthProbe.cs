using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using RestKit;

/// Signs the case table's requests at their fixed nonce and time, and runs
/// the token exchanges against a server; one JSON line per result.
static class OAuthProbe
{
    public static int Run(string[] operands)
    {
        if (operands.Length == 2 && operands[0] == "exchange")
            return Exchange(operands[1]);
        if (operands.Length != 1)
            return 2;
        List<object> cases = JsonCodec.Decode(File.ReadAllText(operands[0], Encoding.UTF8)) as List<object>;
        foreach (object entry in cases)
        {
            Dictionary<string, object> c = (Dictionary<string, object>)entry;
            OAuthSigner signer = new OAuthSigner((string)c["consumer_key"], (string)c["consumer_secret"],
                                                 (string)c["token"], (string)c["token_secret"]);
            signer["nonce"] = (string)c["nonce"];
            signer["timestamp"] = (string)c["timestamp"];
            object realm;
            c.TryGetValue("realm", out realm);
            string url = (string)c["url"], method = (string)c["method"];
            string header = signer.AuthorizationHeader(url, method, (string)realm);
            Console.WriteLine("{\"name\":" + TaggedJson.Quote((string)c["name"]) + ",\"header\":" +
                              TaggedJson.Quote(header) + ",\"base\":" +
                              TaggedJson.Quote(signer.SignatureBaseString(url, method)) + "}");
        }
        return 0;
    }

    // The two exchanges, then a header for a resource with the access token.
    static int Exchange(string baseUrl)
    {
        OAuthSigner signer = new OAuthSigner("probe-key", "probe-secret-\u00e9", "", "");
        try
        {
            OAuthResponse request = signer.RequestToken(baseUrl + "/request_token?scope=read%20write&x=%C3%A9", "POST");
            Console.WriteLine("request " + signer["token"] + " " + (request["oauth_callback_confirmed"] ?? "-"));
            signer.AccessToken(baseUrl + "/access_token", "POST", "probe-verifier");
            Console.WriteLine("access " + signer["token"]);
            Console.WriteLine("header " + signer.GenerateAuthorizationHeader(baseUrl + "/resource?a=1", "GET"));
            return 0;
        }
        catch (Exception e)
        {
            Console.WriteLine("error " + e.GetType().Name + " " + e.Message.Replace('\n', ' '));
            return 0;
        }
    }
}
