#!/usr/bin/env python3
"""The standard library's URL and form encodings of the texts a test gives.

Reads a JSON file {"quote": [texts], "unquote": [texts], "forms": [[[name,
value], ...], ...]} and prints {"quote": [...], "unquote": [...], "forms":
[...]}: urllib.parse.quote_plus with nothing kept safe (UTF-8),
unquote_plus, and parse_qsl of each URL-encoded form body given as text.
"""
import json
import sys
import urllib.parse


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        request = json.load(f)
    answer = {
        "quote": [urllib.parse.quote_plus(text, safe="") for text in request.get("quote", [])],
        "unquote": [urllib.parse.unquote_plus(text) for text in request.get("unquote", [])],
        "forms": [urllib.parse.parse_qsl(body, keep_blank_values=True, strict_parsing=True)
                  for body in request.get("forms", [])],
    }
    json.dump(answer, sys.stdout, ensure_ascii=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
