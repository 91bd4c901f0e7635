#!/usr/bin/env python3
"""Lists the texts a player may read that are still written in the code
instead of the string tables (data/lang). Run from anywhere:

    tools/lang/find_texts.py            # every suspect line under src/
    tools/lang/find_texts.py src/screens

A suspect is a string literal with two or more words or a capitalised word,
outside log lines, object and class names, picture paths and the table keys
passed to Config::tr. It is a search aid: a few hits are not texts at all.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
SKIP_LINE = re.compile(r'complain\(|log\(\)\.|\.error\(|\.info\(|#include|SV_FIELD|SV_OP|\.field\(|\.op\(|Config::tr\(|why =')
# Developer screens and the engine's own diagnostics are not read by players.
SKIP_FILES = ('platform/automation/', 'platform/store/', 'platform/net/', 'platform/core/', 'demo_scene',
              'contract_scene', 'ads_test', 'ads_control', 'show_scene', 'main.cpp', 'core/texts.cpp')


def suspect(text):
    if len(text) < 2 or not re.search(r'[A-Za-z]{2}', text):
        return False
    if re.fullmatch(r'[A-Za-z_]+\.[A-Za-z_\[\]0-9.]*', text):  # "Class.field", "tutorial.praise.0"
        return False
    if re.fullmatch(r'[a-z_0-9]+[A-Za-z0-9_]*\[?', text):  # field and operation names
        return False
    if re.fullmatch(r'[A-Z][a-z]+[A-Za-z0-9]*', text):  # ClassNames and scene names
        return False
    if '/' in text and ' ' not in text:  # picture and file paths
        return False
    return bool(re.search(r'[A-Za-z]+ [A-Za-z]+|[A-Z]{3,}', text))


def main():
    roots = [pathlib.Path(a) for a in sys.argv[1:]] or [ROOT / 'src']
    found = 0
    for root in roots:
        for path in sorted(list(root.rglob('*.cpp')) + list(root.rglob('*.h'))):
            rel = path.relative_to(ROOT).as_posix() if path.is_absolute() else path.as_posix()
            if any(s in rel for s in SKIP_FILES):
                continue
            for n, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
                stripped = line.strip()
                if stripped.startswith('//') or SKIP_LINE.search(line):
                    continue
                for m in LITERAL.finditer(line):
                    if suspect(m.group(1)):
                        print(f'{rel}:{n}: "{m.group(1)}"')
                        found += 1
    print(f'{found} suspect texts', file=sys.stderr)


if __name__ == '__main__':
    main()
