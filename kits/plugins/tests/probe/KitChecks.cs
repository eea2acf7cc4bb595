using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using RestKit;

/// The mapping, pretty printer and utility checks: each case names what
/// it shows; failures are printed and counted.
static class KitChecks
{
    static int s_Failures;

    static void Expect(string name, object got, object want)
    {
        bool same = Equals(got, want);
        if (!same)
        {
            s_Failures++;
            Console.WriteLine("FAIL " + name + ": got " + TaggedJson.Quote(Convert.ToString(got, CultureInfo.InvariantCulture)) +
                              ", want " + TaggedJson.Quote(Convert.ToString(want, CultureInfo.InvariantCulture)));
        }
        else
            Console.WriteLine("ok " + name);
    }

    static void Raises<T>(string name, Action action) where T : Exception
    {
        try
        {
            action();
        }
        catch (T)
        {
            Console.WriteLine("ok " + name);
            return;
        }
        catch (Exception e)
        {
            Expect(name, e.GetType().Name, typeof(T).Name);
            return;
        }
        Expect(name, "no exception", typeof(T).Name);
    }

    static string LastLog()
    {
        return KitLog.lines.Count == 0 ? null : KitLog.lines[KitLog.lines.Count - 1];
    }

    public static int Run()
    {
        Formatter();
        Facade();
        StrategyMapping();
        PlainMapping();
        DataObjects();
        Utilities();
        Signer();
        VideoSharingCodec();
        Masking();
        FieldMapping();
        Console.WriteLine(s_Failures + " failures");
        return s_Failures == 0 ? 0 : 1;
    }

    static void Formatter()
    {
        string nl = Environment.NewLine;
        Expect("[JsonFormatter] one member", JsonFormatter.PrettyPrint("{\"a\":1}"), "{" + nl + "\t\"a\": 1" + nl + "}");
        Expect("[JsonFormatter] two members", JsonFormatter.PrettyPrint("{\"a\":1,\"b\":2}"),
               "{" + nl + "\t\"a\": 1, \t" + nl + "\t\"b\": 2" + nl + "}");
        Expect("[JsonFormatter] list on one line", JsonFormatter.PrettyPrint("[1,2]"), "[1, 2]");
        Expect("[JsonFormatter] spaces kept only in strings", JsonFormatter.PrettyPrint("[ \"a b\" ]"), "[\"a b\"]");
        Expect("[JsonFormatter] object as member value", JsonFormatter.PrettyPrint("{\"a\":{\"b\":1}}"),
               "{" + nl + "\t\"a\": " + nl + "\t{" + nl + "\t\t\"b\": 1" + nl + "\t}" + nl + "}");
        Expect("[JsonFormatter] escaped backslash at a string's end", JsonFormatter.PrettyPrint("[\"a\\\\\",{ }]"),
               "[\"a\\\\\",{ }]");
        Expect("[JsonFormatter] comma with nothing open", JsonFormatter.PrettyPrint("1,2"), null);
        Expect("[JsonFormatter] close with nothing open", JsonFormatter.PrettyPrint("]"), null);
        Expect("[JsonFormatter] empty text", JsonFormatter.PrettyPrint(""), "");
        Expect("[JsonFormatter] null text", JsonFormatter.PrettyPrint(null), null);
    }

    static void Facade()
    {
        KitLog.lines.Clear();
        Expect("[JsonCodec] null text decodes silently", JsonCodec.Decode(null) == null && KitLog.lines.Count == 0, true);
        Expect("[JsonCodec] JSON null decodes silently", JsonCodec.Decode("null") == null && KitLog.lines.Count == 0, true);
        JsonCodec.useStrategyEngine = false;
        Expect("[JsonCodec] plain engine logs the top-level null", JsonCodec.Decode("null") == null && KitLog.lines.Count == 1, true);
        Expect("[JsonCodec] plain engine logs null text", JsonCodec.Decode(null) == null && KitLog.lines.Count == 2, true);
        Expect("[JsonCodec] plain engine: a number past the float range fails where it starts",
               JsonCodec.Decode("[1, 1e999999]") == null && LastLog().Contains("index 4 of 13"), true);
        JsonCodec.useStrategyEngine = true;
        Expect("[JsonCodec] the failure log holds no input", JsonCodec.Decode("[\"canary-secret\"") == null &&
               !LastLog().Contains("canary"), true);
        Expect("[JsonExtensions] an object is no list", "{\"a\":1}".DecodeToList(), null);
        Expect("[JsonExtensions] a list is no object", "[1]".DecodeToDictionary(), null);
        Expect("[JsonExtensions] the list of either engine", "[1]".DecodeToList().Count, 1);

        Dictionary<string, object> quoted = new Dictionary<string, object> { { "k", "a\"b" } };
        Expect("[StrategyJson] quote escaped, no spaces", JsonCodec.Encode(quoted), "{\"k\":\"a\\\"b\"}");
        Expect("[StrategyJson] numbers in a list", JsonCodec.Encode(new List<object> { 1L, 2.5 }), "[1,2.5]");
        Expect("[StrategyJson] an 8-bit integer", JsonCodec.Encode((sbyte)7), "7");
        Expect("[StrategyJson] non-ASCII kept", JsonCodec.Encode("\u00e9"), "\"\u00e9\"");
        Expect("[StrategyJson] control characters escaped", JsonCodec.Encode("\u0001"), "\"\\u0001\"");
        Expect("[StrategyJson] a text dictionary", JsonCodec.Encode(new Dictionary<string, string> { { "a", "b" } }),
               "{\"a\":\"b\"}");
        Expect("[StrategyJson] a plain object", JsonCodec.Encode(new object()), "{}");
        Expect("[StrategyJson] floats invariant", JsonCodec.Encode(new List<object> { 2.5f, 0.1 }), "[2.5,0.1]");
        Expect("[PlainJsonWriter] non-ASCII escaped", JsonCodec.EncodePlain("\u00e9"), "\"\\u00e9\"");
        Expect("[PlainJsonWriter] separator and invariant floats",
               JsonCodec.EncodePlain(new List<object> { 1L, 2.5, true }), "[1, 2.5, true]");

        Cycle cycle = new Cycle();
        cycle.next = cycle;
        KitLog.lines.Clear();
        Expect("[StrategyJson] a cyclic value fails", JsonCodec.Encode(cycle), null);
        Expect("[StrategyJson] and is logged once", KitLog.lines.Count, 1);
        KitLog.lines.Clear();
        string plain = JsonCodec.EncodePlain(cycle);
        Expect("[PlainJsonWriter] a cyclic value ends at the depth bound", plain.StartsWith("{\"next\":{\"next\":"), true);
        Expect("[PlainJsonWriter] with one log line", KitLog.lines.Count, 1);
        Expect("[PlainJsonWriter] private state is not written", JsonCodec.EncodePlain(new PrivateState()),
               "{\"visible\":\"shown\"}");
        Expect("[StrategyJson] private state is not written", JsonCodec.Encode(new PrivateState()),
               "{\"visible\":\"shown\"}");
    }

    static void StrategyMapping()
    {
        MappedPoint point = JsonCodec.DecodeAs<MappedPoint>(
            "{\"a\":1,\"b\":\"x\",\"c\":true,\"when\":\"2020-01-02T03:04:05.5Z\",\"values\":[1,2,3],\"list\":[4,5]," +
            "\"counts\":{\"k\":9},\"inner\":{\"a\":2},\"maybe\":3,\"colour\":7}", null);
        Expect("[ReflectionStrategy] integer property", point.a, 1);
        Expect("[ReflectionStrategy] string field", point.b, "x");
        Expect("[ReflectionStrategy] ISO date in UTC", point.when,
               new DateTime(2020, 1, 2, 3, 4, 5, 500, DateTimeKind.Utc));
        Expect("[ReflectionStrategy] date kind", point.when.Kind, DateTimeKind.Utc);
        Expect("[ReflectionStrategy] array", string.Join(",", point.values), "1,2,3");
        Expect("[ReflectionStrategy] list interface", point.list.GetType(), typeof(List<int>));
        Expect("[ReflectionStrategy] dictionary", point.counts["k"], 9L);
        Expect("[ReflectionStrategy] nested object", point.inner.a, 2);
        Expect("[ReflectionStrategy] nullable", point.maybe, (long?)3);
        Expect("[ReflectionStrategy] enumeration from its number", point.colour, MappedColour.Blue);
        MappedPoint seconds = JsonCodec.DecodeAs<MappedPoint>("{\"when\":1577934245}", null);
        Expect("[ReflectionStrategy] date from Unix seconds", seconds.when,
               new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc));
        Raises<ArgumentException>("[ReflectionStrategy] a string for a number", () =>
            JsonCodec.DecodeAs<MappedPoint>("{\"a\":\"5\"}", null));
        Expect("[StrategyJson] root key", JsonCodec.DecodeAs<MappedPoint>("{\"x\":{\"a\":2}}", "x").a, 2);
        KitLog.lines.Clear();
        JsonCodec.DecodeAs<MappedPoint>("{\"x\":{\"a\":2}}", "z");
        Expect("[StrategyJson] missing root key logged", KitLog.lines.Count, 1);
        object decoded = JsonCodec.DecodeAs<JsonObjectMap>("{\"a\":1}", null);
        Expect("[StrategyJson] the decoded type is returned as it is", decoded is JsonObjectMap, true);
        Expect("[StrategyJson] ConvertAs", JsonCodec.ConvertAs<MappedPoint>(JsonCodec.Decode("{\"a\":4}"), null).a, 4);
        Raises<MissingMethodException>("[CacheResolver] no parameterless constructor", () =>
            JsonCodec.DecodeAs<NoDefaultConstructor>("{\"x\":1}", null));

        string written = JsonCodec.Encode(new AutoProperty { P = "v" });
        Expect("[ReflectionStrategy] an automatic property is written once", written, "{\"P\":\"v\"}");
        string date = JsonCodec.Encode(new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc));
        Expect("[ReflectionStrategy] date written in UTC", date, "\"2020-01-02T03:04:05Z\"");
        Expect("[ReflectionStrategy] enumeration written as its number", JsonCodec.Encode(MappedColour.Blue), "7");
        Expect("[ReflectionStrategy] GUID", JsonCodec.Encode(new Guid("0f8fad5b-d9cb-469f-a165-70867728950e")),
               "\"0f8fad5b-d9cb-469f-a165-70867728950e\"");
        MappedPoint back = JsonCodec.DecodeAs<MappedPoint>(JsonCodec.Encode(point), null);
        Expect("[ReflectionStrategy] written and read back", back.when == point.when && back.colour == point.colour &&
               back.inner.a == 2 && back.counts["k"] == 9, true);

        SafeDictionary<string, int> safe = new SafeDictionary<string, int>();
        safe.Add("k", 1);
        safe.Add("k", 2);
        Expect("[SafeDictionary] the first value stays", safe["k"], 1);
        ReflectionStrategy strategy = StrategyJson.DefaultStrategy;
        Expect("[CacheResolver] a type is reflected once",
               ReferenceEquals(strategy.resolver.MapsFor(typeof(MappedPoint)), strategy.resolver.MapsFor(typeof(MappedPoint))), true);
        Expect("[CacheResolver] the base object has no table", strategy.resolver.MapsFor(typeof(object)), null);
    }

    static void PlainMapping()
    {
        JsonCodec.useStrategyEngine = false;
        try
        {
            PlainRecord record = JsonCodec.DecodeAs<PlainRecord>("{\"name\":\"a\",\"count\":3,\"ignoredList\":[\"x\"]}", null);
            Expect("[PlainObjectMapper] field and converted property", record.name + record.count, "a3");
            Expect("[PlainObjectMapper] a list member does not convert", record.ignoredList, null);
            List<PlainRecord> list = JsonCodec.DecodeAs<List<PlainRecord>>("[{\"name\":\"a\"},{\"name\":\"b\"}]", null);
            Expect("[PlainObjectMapper] list in order", list.Count + list[0].name + list[1].name, "2ab");
            KitLog.lines.Clear();
            list = JsonCodec.DecodeAs<List<PlainRecord>>("[{\"name\":\"a\"},null,{\"name\":\"b\"}]", null);
            Expect("[PlainObjectMapper] a null item ends the list", list.Count, 1);
            Expect("[PlainObjectMapper] and is logged", KitLog.lines.Count, 1);
            Expect("[PlainObjectMapper] a non-object maps to null", JsonCodec.DecodeAs<PlainRecord>("[1]", null), null);
            KitLog.lines.Clear();
            record = JsonCodec.DecodeAs<PlainRecord>("{\"name\":\"a\",\"count\":\"many\"}", null);
            Expect("[PlainObjectMapper] a member that does not convert is logged", KitLog.lines.Count + record.name, "1a");
            Expect("[PlainObjectMapper] root key", JsonCodec.DecodeAs<PlainRecord>("{\"r\":{\"name\":\"c\"}}", "r").name, "c");
            Expect("[PlainObjectMapper] missing root key", JsonCodec.DecodeAs<PlainRecord>("{\"r\":{}}", "q"), null);
        }
        finally
        {
            JsonCodec.useStrategyEngine = true;
        }
    }

    static void DataObjects()
    {
        DataRecord record = new DataRecord();
        KitLog.lines.Clear();
        record.PopulateFromJson("{\"n\":5,\"small\":5,\"text\":\"t\",\"items\":[\"x\"],\"outside\":1,\"N\":6}");
        Expect("[ReflectiveDataObject] 64-bit field", record.n, 5L);
        Expect("[ReflectiveDataObject] 32-bit field is not converted", record.small, 0);
        Expect("[ReflectiveDataObject] the mismatch is logged", KitLog.lines.Count, 1);
        Expect("[ReflectiveDataObject] string", record.text, "t");
        Expect("[ReflectiveDataObject] a generic list is never filled", record.items, null);
        Expect("[ReflectiveDataObject] a type outside the namespace is never filled", record.outside, (MappedColour)0);
        List<DataRecord> list = ReflectiveDataObject.DecodeList<DataRecord>("[{\"text\":\"a\"},2,{\"text\":\"b\"}]");
        Expect("[ReflectiveDataObject] list", list.Count + list[0].text + list[1].text + list[2].text, "3ab");
        Expect("[ReflectiveDataObject] a non-array is an empty list", ReflectiveDataObject.DecodeList<DataRecord>("{}").Count, 0);
        Expect("[ReflectiveDataObject] text form", record.ToString().Split('\n')[0], "[DataRecord]");
    }

    static void Utilities()
    {
        Expect("[KitUtils] RandomText(0)", KitUtils.RandomText(0), "");
        string letters = KitUtils.RandomText(1000);
        Expect("[KitUtils] RandomText letters", letters.Length == 1000 && letters.All(c => c >= 'A' && c <= 'Z'), true);

        Subscriber first = new Subscriber(), second = new Subscriber { dead = true }, third = new Subscriber();
        Action<int> handler = first.Hear;
        handler += second.Hear;
        handler += third.Hear;
        KitLog.lines.Clear();
        EventGuard.Raise(handler, 4);
        Expect("[EventGuard] live subscribers called", first.calls.Count + third.calls.Count, 2);
        Expect("[EventGuard] the dead one skipped", second.calls.Count, 0);
        Expect("[EventGuard] one error logged", KitLog.lines.Count == 1 && KitLog.lines[0].Contains("Hear"), true);
        EventGuard.Raise((Action<int>)null, 1);

        DateTime epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        Expect("[TimeConversions] half a second rounds to even", TimeConversions.ToUnixSeconds(epoch.AddMilliseconds(500)), 0L);
        Expect("[TimeConversions] one and a half", TimeConversions.ToUnixSeconds(epoch.AddMilliseconds(1500)), 2L);
        DateTime instant = new DateTime(2021, 6, 1, 12, 0, 0, DateTimeKind.Utc);
        Expect("[TimeConversions] a local time is converted to UTC",
               TimeConversions.ToUnixSeconds(instant.ToLocalTime()), TimeConversions.ToUnixSeconds(instant));
        Expect("[TimeConversions] unspecified counts as UTC",
               TimeConversions.ToUnixSeconds(DateTime.SpecifyKind(instant, DateTimeKind.Unspecified)), 1622548800L);
        Expect("[TimeConversions] FromUnixSeconds(0)", TimeConversions.FromUnixSeconds(0), epoch);
        Expect("[TimeConversions] FromUnixSeconds kind", TimeConversions.FromUnixSeconds(0).Kind, DateTimeKind.Utc);

        Dictionary<string, string> query = UrlHelpers.ParseQueryText("http://h/p?a=1&b&c=3=4&a=2");
        Expect("[UrlHelpers] pieces", query["a"] + "|" + query["b"] + "|" + query["c"], "2||3");
        query = UrlHelpers.ParseQueryText("x?y?a=1&b=2");
        Expect("[UrlHelpers] two question marks split the whole text", query["x?y?a"] + query["b"], "12");

        KitError plainText = KitError.FromJson("[1]");
        Expect("[KitError] a non-object is plain text", plainText.message + plainText.ToString(), "[1]KitError: [1]");
        KitError spaced = KitError.FromJson(" {\"message\":\"m\"}");
        Expect("[KitError] a leading space is plain text", spaced.message, " {\"message\":\"m\"}");
        KitError parsed = KitError.FromJson("{\"message\":\"m\",\"domain\":null,\"userInfo\":{\"k\":1}}");
        Expect("[KitError] fields", parsed.message + "|" + parsed.domain + "|" + parsed.code + "|" + parsed.userInfo.Count,
               "m||-1|1");
        Expect("[KitError] code", KitError.FromJson("{\"code\":42}").code, 42);
        Expect("[KitError] broken JSON", KitError.FromJson("{\"a\":").message, "Unknown error");
        Raises<FormatException>("[KitError] a code that is no integer", () => KitError.FromJson("{\"code\":\"x\"}"));
        Expect("[KitError] text form is its JSON", parsed.ToString().StartsWith("KitError: {"), true);
    }

    static void Signer()
    {
        Expect("[OAuthSigner] UrlEncode of UTF-8", OAuthSigner.UrlEncode("a b~*\u00e9"), "a%20b~%2A%C3%A9");
        OAuthSigner signer = new OAuthSigner("key", "canary-consumer-secret", "token", "canary-token-secret");
        int digits = 0;
        bool wellFormed = true;
        for (int i = 0; i < 3000; i++)
        {
            string nonce = signer.GenerateNonce();
            wellFormed &= nonce.Length == 8 && nonce.All(c => (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'));
            digits += nonce.Count(char.IsDigit);
        }
        Expect("[OAuthSigner] nonces of digits and lower-case letters", wellFormed, true);
        Expect("[OAuthSigner] about two thirds digits", Math.Abs(digits / 24000.0 - 2.0 / 3) < 0.02, true);
        Expect("[OAuthSigner] signers made together draw different nonces",
               new OAuthSigner()["nonce"] + new OAuthSigner()["nonce"] != new OAuthSigner()["nonce"] + new OAuthSigner()["nonce"], true);
        Raises<ArgumentException>("[OAuthSigner] an unknown key", () => { string unused = signer["nope"]; });
        Raises<ArgumentException>("[OAuthSigner] setting an unknown key", () => signer["nope"] = "x");
        Raises<ArgumentNullException>("[OAuthSigner] no consumer key", () =>
            new OAuthSigner().GenerateAuthorizationHeader("http://example.com/", "GET"));
        OAuthSigner plaintext = new OAuthSigner("key", "s", "", "");
        plaintext["signature_method"] = "PLAINTEXT";
        Raises<NotImplementedException>("[OAuthSigner] another signature method", () =>
            plaintext.GenerateAuthorizationHeader("http://example.com/", "GET"));
        string header = signer.GenerateAuthorizationHeader("http://example.com/r?a=1", "GET");
        Expect("[OAuthSigner] the header holds no secret", header.StartsWith("OAuth ") && !header.Contains("canary"), true);
        SortedDictionary<string, string> body = new SortedDictionary<string, string>(StringComparer.Ordinal)
            { { "b", "x y" }, { "a", "\u00e9" }, { "empty", "" } };
        Expect("[OAuthSigner] form body joined with &", System.Text.Encoding.UTF8.GetString(OAuthSigner.EncodePostBody(body)),
               "a=%C3%A9&b=x%20y");
        SortedDictionary<string, string> query = OAuthSigner.ExtractQueryParameters("?b=2&oauth_x=1&a&Z=3");
        Expect("[OAuthSigner] query parameters in byte order", string.Join(",", query.Keys.ToArray()), "Z,a,b");
        KitLog.lines.Clear();
        KitUtils.LogObject(signer);
        Expect("[KitUtils] a logged signer shows no secret", KitLog.lines.Count == 1 && !KitLog.lines[0].Contains("canary"), true);
        OAuthResponse response = new OAuthResponse("a=1&b&a=2&c=x=y");
        Expect("[OAuthResponse] fields", response["a"] + "|" + response["b"] + "|" + response["c"] + "|" + (response["d"] ?? "null"),
               "2||x|null");
    }

    static void VideoSharingCodec()
    {
        Dictionary<string, object> map = new Dictionary<string, object> { { "v", "q\"s/\u00e9" } };
        Expect("[ReelcastJson] quote escaped, slash kept, non-ASCII as \\u", ReelcastJson.Encode(map),
               "{\"v\":\"q\\\"s/\\u00e9\"}");
        Expect("[ReelcastJson] a character array", ReelcastJson.Encode(new[] { 'a', 'b' }), "[\"a\",\"b\"]");
        Expect("[ReelcastJson] an enumeration by name", ReelcastJson.Encode(MappedColour.Blue), "\"Blue\"");
        Expect("[ReelcastJson] a 64-bit float", ReelcastJson.Encode(1.5), "1.5");
        Expect("[ReelcastJson] a 32-bit float", ReelcastJson.Encode(0.1f), "0.1");
        List<object> cycle = new List<object>();
        cycle.Add(cycle);
        Expect("[ReelcastJson] a cyclic value does not encode", ReelcastJson.Encode(cycle), null);
        Expect("[ReelcastJson] an array holding 1 and a stray brace",
               TaggedJson.Tree(ReelcastJson.Decode("[1}]")), "[\"a\",[[\"i\",\"1\"],[\"n\"]]]");
    }

    static void Masking()
    {
        Expect("[LogMasking] query values masked", LogMasking.MaskedUrl("http://h/p?a=canary&b&c=x=y#f"),
               "http://h/p?a=***&b&c=***#f");
        Expect("[LogMasking] a URL without a query", LogMasking.MaskedUrl("http://h/p"), "http://h/p");
        Expect("[LogMasking] credential header names", LogMasking.HeaderNames(new[] {
            "CONTENT-TYPE", "AUTHORIZATION", "SET-COOKIE", "X-ACCESS-TOKEN", "X-CLIENT-SECRET", "DATE" }),
               "CONTENT-TYPE, ***, ***, ***, ***, DATE");
        Expect("[LogMasking] a body is its length and type", LogMasking.BodySummary("{\"k\":\"canary\"}", "application/json"),
               "14 characters of application/json");
    }

    static void FieldMapping()
    {
        Dictionary<string, object> source = (Dictionary<string, object>)JsonCodec.Decode(
            "{\"a\":2.5,\"b\":\"t\",\"c\":1,\"inner\":{\"a\":3},\"items\":[{\"a\":4},{\"a\":5}]}");
        FieldMapped mapped = source.ToObject<FieldMapped>();
        Expect("[FieldMappingExtensions] a float to an integer rounds to even", mapped.a, 2);
        Expect("[FieldMappingExtensions] a non-public field", mapped.b, "t");
        Expect("[FieldMappingExtensions] nested object", mapped.inner.a, 3L);
        Expect("[FieldMappingExtensions] list", mapped.items.Count + mapped.items[1].a, 7L);
        Expect("[FieldMappingExtensions] used entries removed", string.Join(",", source.Keys.ToArray()), "c");
        KitLog.lines.Clear();
        Dictionary<string, object> flat = (Dictionary<string, object>)JsonCodec.Decode("{\"flat\":[1]}");
        flat.ToObject<FieldMapped>();
        Expect("[FieldMappingExtensions] a list for a plain field is logged and stays", KitLog.lines.Count + "" + flat.Count, "11");
        Dictionary<string, object> back = mapped.ToDictionary();
        Expect("[FieldMappingExtensions] ToDictionary", JsonCodec.Encode(back),
               "{\"a\":2,\"b\":\"t\",\"inner\":{\"a\":3},\"items\":[{\"a\":4},{\"a\":5}],\"flat\":null}");
        Expect("[FieldMappingExtensions] ToHashtable", mapped.ToHashtable()["items"] is System.Collections.ArrayList, true);
        mapped.inner = null;
        Raises<ArgumentNullException>("[FieldMappingExtensions] a null nested object", () => mapped.ToDictionary());
    }
}
