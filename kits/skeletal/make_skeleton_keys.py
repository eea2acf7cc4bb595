"""Writes the reader's key constants (SkeletonKeys.cs) from skeleton-keys.json.

usage: make_skeleton_keys.py skeleton-keys.json OUTPUT.cs
"""
import json
import sys


def cs_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    with open(sys.argv[1], encoding='utf-8') as f:
        table = json.load(f)
    lines = [
        '// Generated from kits/skeletal/skeleton-keys.json by make_skeleton_keys.py; edit the table.',
        'namespace Sinew',
        '{',
        '    /// The words of a skeleton document.',
        '    public static class SkeletonKeys',
        '    {',
    ]
    for name, word in table['keys'].items():
        lines.append('        public const string %s = %s;' % (name, cs_string(word)))
    for name, word in table['kinds'].items():
        lines.append('        public const string Kind%s = %s;' % (name, cs_string(word)))
    lines.append('        public const string Stepped = %s;' % cs_string(table['stepped']))
    lines.append('        public const string DefaultSkin = %s;' % cs_string(table['defaultSkin']))
    lines += ['    }', '}', '']
    text = '\n'.join(lines)
    try:
        with open(sys.argv[2], encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(sys.argv[2], 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
