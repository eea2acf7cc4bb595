using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace VeltoEngine
{
    /// The fields of a web post, in the order they are added. The body is
    /// URL-encoded while the form holds text fields only, and multipart form
    /// data (every part with its own content type) from the first binary
    /// field on. WWW's form constructor posts it.
    public sealed class WebFormBuilder
    {
        List<byte[]> fieldData;
        List<string> fieldNames;
        List<string> fileNames;
        List<string> contentTypes;
        byte[] boundary;
        bool hasBinaryFields;

        const string kContentTypeKey = "Content-Type";
        const string kUrlEncodedContentType = "application/x-www-form-urlencoded";
        const string kMultipartContentType = "multipart/form-data; boundary=\"";
        const string kTextContentType = "text/plain; charset=\"";
        // Ends the text fields' and the multipart content type alike.
        const string kContentTypeEnd = "\"";
        const string kPartContentType = "Content-Type: ";
        const string kPartDisposition = "Content-Disposition: form-data; name=\"";
        const string kPartFileName = "; filename=\"";
        const string kQuoteEnd = "\"";
        const string kLineBreak = "\r\n";
        const string kDashes = "--";
        const string kPngExtension = ".png";
        const string kDataExtension = ".dat";
        const string kPngMediaType = "image/png";
        const string kBinaryMediaType = "application/octet-stream";
        const string kEncodedWordStart = "=?";
        const string kEncodedWordMarker = "?Q?";
        const string kEncodedWordEnd = "?=";

        static readonly byte[] s_PngSignature = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

        /// Draws a new boundary of 40 letters and digits from the engine's random numbers.
        public WebFormBuilder()
        {
            fieldData = new List<byte[]>();
            fieldNames = new List<string>();
            fileNames = new List<string>();
            contentTypes = new List<string>();
            boundary = new byte[40];
            for (int i = 0; i < 40; ++i)
            {
                int c = Random.Range(48, 110);
                if (c > 57)
                    c += 7;
                if (c > 90)
                    c += 6;
                boundary[i] = (byte)c;
            }
            hasBinaryFields = false;
        }

        public void AddField(string fieldName, string value)
        {
            AddField(fieldName, value, Encoding.UTF8);
        }

        /// The value as bytes of the encoding, which its part's content type names.
        public void AddField(string fieldName, string value, Encoding e)
        {
            byte[] bytes = e.GetBytes(value);
            fieldNames.Add(fieldName);
            fileNames.Add(null);
            fieldData.Add(bytes);
            contentTypes.Add(kTextContentType + e.WebName + kContentTypeEnd);
        }

        /// The decimal text, the same in every culture.
        public void AddField(string fieldName, int i)
        {
            AddField(fieldName, i.ToString(CultureInfo.InvariantCulture));
        }

        public void AddBinaryData(string fieldName, byte[] contents)
        {
            AddBinaryData(fieldName, contents, null, null);
        }

        public void AddBinaryData(string fieldName, byte[] contents, string fileName)
        {
            AddBinaryData(fieldName, contents, fileName, null);
        }

        /// A missing file name is the field's name with ".png" for a PNG image
        /// (its signature and more), else ".dat"; a missing media type follows
        /// the same test. The bytes are kept, not copied.
        public void AddBinaryData(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            hasBinaryFields = true;
            bool isPng = contents.Length > 8 && StartsWithPngSignature(contents);
            if (fileName == null)
                fileName = fieldName + (isPng ? kPngExtension : kDataExtension);
            if (mimeType == null)
                mimeType = isPng ? kPngMediaType : kBinaryMediaType;
            fieldNames.Add(fieldName);
            fileNames.Add(fileName);
            fieldData.Add(contents);
            contentTypes.Add(mimeType);
        }

        /// The one content-type header of the body.
        public Hashtable headers
        {
            get
            {
                Hashtable table = new Hashtable();
                if (hasBinaryFields)
                    table[kContentTypeKey] = kMultipartContentType + Encoding.UTF8.GetString(boundary) + kContentTypeEnd;
                else
                    table[kContentTypeKey] = kUrlEncodedContentType;
                return table;
            }
        }

        /// A new array with the body.
        public byte[] data
        {
            get { return hasBinaryFields ? MultipartBody() : UrlEncodedBody(); }
        }

        byte[] MultipartBody()
        {
            MemoryStream body = new MemoryStream(1024);
            for (int i = 0; i < fieldNames.Count; ++i)
            {
                Write(body, kLineBreak + kDashes);
                body.Write(boundary, 0, boundary.Length);
                Write(body, kLineBreak + kPartContentType);
                WriteUtf8(body, contentTypes[i]);
                Write(body, kLineBreak + kPartDisposition);
                WriteUtf8(body, HeaderSafeName(fieldNames[i]));
                Write(body, kQuoteEnd);
                if (fileNames[i] != null)
                {
                    Write(body, kPartFileName);
                    WriteUtf8(body, HeaderSafeName(fileNames[i]));
                    Write(body, kQuoteEnd);
                }
                Write(body, kLineBreak + kLineBreak);
                body.Write(fieldData[i], 0, fieldData[i].Length);
            }
            Write(body, kLineBreak + kDashes);
            body.Write(boundary, 0, boundary.Length);
            Write(body, kDashes + kLineBreak);
            return body.ToArray();
        }

        byte[] UrlEncodedBody()
        {
            MemoryStream body = new MemoryStream(1024);
            for (int i = 0; i < fieldNames.Count; ++i)
            {
                if (i > 0)
                    Write(body, "&");
                byte[] name = UrlTranscoder.UrlEncode(Encoding.UTF8.GetBytes(fieldNames[i]));
                byte[] value = UrlTranscoder.UrlEncode(fieldData[i]);
                body.Write(name, 0, name.Length);
                Write(body, "=");
                body.Write(value, 0, value.Length);
            }
            return body.ToArray();
        }

        /// Printable ASCII stands as it is; anything else becomes an encoded
        /// word of its UTF-8 bytes in the Q form.
        static string HeaderSafeName(string name)
        {
            if (UrlTranscoder.IsSevenBitClean(name, Encoding.UTF8) && name.IndexOf(kEncodedWordStart) == -1)
                return name;
            return kEncodedWordStart + Encoding.UTF8.WebName + kEncodedWordMarker +
                UrlTranscoder.QuotedPrintableEncode(name, Encoding.UTF8) + kEncodedWordEnd;
        }

        static bool StartsWithPngSignature(byte[] contents)
        {
            for (int i = 0; i < s_PngSignature.Length; ++i)
            {
                if (contents[i] != s_PngSignature[i])
                    return false;
            }
            return true;
        }

        static void Write(MemoryStream body, string fixedText)
        {
            byte[] bytes = WWW.DefaultEncoding.GetBytes(fixedText);
            body.Write(bytes, 0, bytes.Length);
        }

        static void WriteUtf8(MemoryStream body, string text)
        {
            byte[] bytes = Encoding.UTF8.GetBytes(text);
            body.Write(bytes, 0, bytes.Length);
        }
    }
}
