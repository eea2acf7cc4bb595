using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Analytics
{
    public static partial class JsonText
    {
        /// Reads one value from a text. A structure it cannot finish reads as null.
        public sealed class Parser : IDisposable
        {
            /// Thrown where the text ends early or an escape is malformed; Parse answers null.
            sealed class Refused : Exception
            {
            }

            const string kWordBreaks = "{}[],:\"";

            readonly StringReader m_Json;
            int m_Nesting;

            public Parser(string json)
            {
                m_Json = new StringReader(json);
            }

            public void Dispose()
            {
                m_Json.Dispose();
            }

            public object Parse()
            {
                try
                {
                    return ParseValue();
                }
                catch (Refused)
                {
                    return null;
                }
            }

            static bool IsWhitespace(int c)
            {
                return c == ' ' || c == '\t' || c == '\n' || c == '\r';
            }

            int Peek()
            {
                return m_Json.Peek();
            }

            char ReadChar()
            {
                int c = m_Json.Read();
                if (c < 0)
                    throw new Refused();
                return (char)c;
            }

            void SkipWhitespace()
            {
                while (IsWhitespace(Peek()))
                    m_Json.Read();
            }

            string NextWord()
            {
                StringBuilder word = new StringBuilder();
                while (Peek() >= 0 && !IsWhitespace(Peek()) && kWordBreaks.IndexOf((char)Peek()) < 0)
                    word.Append((char)m_Json.Read());
                return word.ToString();
            }

            Token NextToken()
            {
                SkipWhitespace();
                int c = Peek();
                if (c < 0)
                    return Token.None;
                switch ((char)c)
                {
                    case '{': return Token.ObjectOpen;
                    case '}': m_Json.Read(); return Token.ObjectClose;
                    case '[': return Token.ArrayOpen;
                    case ']': m_Json.Read(); return Token.ArrayClose;
                    case ',': m_Json.Read(); return Token.Comma;
                    case '"': return Token.String;
                    case ':': return Token.Colon;
                }
                if (c == '-' || (c >= '0' && c <= '9'))
                    return Token.Number;
                string word = NextWord();
                if (word == Literals.FalseWord)
                    return Token.False;
                if (word == Literals.TrueWord)
                    return Token.True;
                if (word == Literals.NullWord)
                    return Token.Null;
                return Token.None;
            }

            object ParseValue()
            {
                return ParseByToken(NextToken());
            }

            object ParseByToken(Token token)
            {
                switch (token)
                {
                    case Token.String: return ParseString();
                    case Token.Number: return ParseNumber();
                    case Token.ObjectOpen: return ParseObject();
                    case Token.ArrayOpen: return ParseArray();
                    case Token.True: return true;
                    case Token.False: return false;
                    case Token.Colon:
                        // Taken, or an array would meet it again for ever.
                        m_Json.Read();
                        return null;
                }
                return null;
            }

            void Enter()
            {
                if (m_Nesting >= MaxNesting)
                    throw new Refused();
                m_Nesting++;
            }

            Dictionary<string, object> ParseObject()
            {
                Enter();
                try
                {
                    return ReadObject();
                }
                finally
                {
                    m_Nesting--;
                }
            }

            List<object> ParseArray()
            {
                Enter();
                try
                {
                    return ReadArray();
                }
                finally
                {
                    m_Nesting--;
                }
            }

            Dictionary<string, object> ReadObject()
            {
                m_Json.Read();
                Dictionary<string, object> map = new Dictionary<string, object>();
                while (true)
                {
                    Token token = NextToken();
                    if (token == Token.None)
                        return null;
                    if (token == Token.Comma)
                        continue;
                    if (token == Token.ObjectClose)
                        return map;
                    if (token != Token.String)
                        return null;
                    string key = ParseString();
                    if (NextToken() != Token.Colon)
                        return null;
                    m_Json.Read();
                    map[key] = ParseValue();
                }
            }

            List<object> ReadArray()
            {
                m_Json.Read();
                List<object> list = new List<object>();
                while (true)
                {
                    Token token = NextToken();
                    if (token == Token.None)
                        return null;
                    if (token == Token.Comma)
                        continue;
                    if (token == Token.ArrayClose)
                        return list;
                    list.Add(ParseByToken(token));
                }
            }

            string ParseString()
            {
                StringBuilder text = new StringBuilder();
                m_Json.Read();
                while (Peek() >= 0)
                {
                    char c = (char)m_Json.Read();
                    if (c == '"')
                        break;
                    if (c != '\\')
                    {
                        text.Append(c);
                        continue;
                    }
                    if (Peek() < 0)
                        break;
                    char escape = (char)m_Json.Read();
                    switch (escape)
                    {
                        case '"':
                        case '\\':
                        case '/':
                            text.Append(escape);
                            break;
                        case 'b': text.Append('\b'); break;
                        case 'f': text.Append('\f'); break;
                        case 'n': text.Append('\n'); break;
                        case 'r': text.Append('\r'); break;
                        case 't': text.Append('\t'); break;
                        case 'u':
                            char[] hex = { ReadChar(), ReadChar(), ReadChar(), ReadChar() };
                            int code;
                            if (!int.TryParse(new string(hex), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture,
                                              out code))
                                throw new Refused();
                            text.Append((char)code);
                            break;
                    }
                }
                return text.ToString();
            }

            object ParseNumber()
            {
                string word = NextWord();
                if (word.IndexOf('.') < 0)
                {
                    long integer;
                    long.TryParse(word, NumberStyles.Integer, CultureInfo.InvariantCulture, out integer);
                    return integer;
                }
                double real;
                double.TryParse(word, NumberStyles.Float, CultureInfo.InvariantCulture, out real);
                return real;
            }
        }
    }
}
