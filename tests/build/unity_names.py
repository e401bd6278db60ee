#!/usr/bin/env python3
"""No two source files of one target define the same file-local name.

In a unity build the sources of a target are compiled in batches, one file
after the other in one unit: two files' helpers in unnamed namespaces (or
static) then meet.  The same name with the same signature stops the build,
but the same name with other parameters becomes an overload set, and a call
in one file can quietly pick the other file's helper.  So every name a file
keeps to itself (a function, a variable, a type at namespace level inside
an unnamed namespace, or a static one) must be unique within its target.

    unity_names.py BUILD_DIR   (a build configured with GB_UNITY_BUILD=ON)

Reads the batches CMake wrote (BUILD_DIR/**/Unity/unity_*.cxx) for the
sources of each target.  The reading of the sources is a line-based one: it
knows the shape this code base writes helpers in (one declaration per line,
at the start of the line), not all of C++.
"""
import collections
import glob
import os
import re
import sys

DECLARATION = re.compile(
    r'^(?:\[\[\w+\]\]\s*)?(?:static\s+|inline\s+|constexpr\s+|const\s+)*'
    r'[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:\(|=|\{|\[|;)')
TYPE = re.compile(r'^(?:class|struct|enum(?:\s+class)?)\s+(\w+)')
NOT_DECLARATIONS = ('using', 'namespace', 'template', 'return', 'typedef', '#', 'TEST', 'INSTANTIATE')


def strip(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(?:\\.|[^'\\\n])'", "''", text)


def file_local_names(path):
    """Names declared at namespace level inside an unnamed namespace, and static ones."""
    names = set()
    stack = []  # 'unnamed', 'named' or 'other' for each open brace
    for line in strip(open(path, encoding='utf-8', errors='replace').read()).split('\n'):
        in_namespaces = all(kind in ('unnamed', 'named') for kind in stack)
        local = in_namespaces and ('unnamed' in stack or line.startswith('static '))
        if local and not line.startswith(NOT_DECLARATIONS):
            match = TYPE.match(line) or DECLARATION.match(line)
            if match and match.group(1) != 'operator':
                names.add(match.group(1))
        for token in re.finditer(r'namespace\s*\{|namespace\s+[\w:]+\s*\{|\{|\}', line):
            text = token.group(0)
            if text.startswith('namespace'):
                stack.append('unnamed' if re.match(r'namespace\s*\{', text) else 'named')
            elif text == '{':
                stack.append('other')
            elif stack:
                stack.pop()
    return names


def main():
    build = sys.argv[1]
    targets = collections.defaultdict(set)
    for batch in glob.glob(os.path.join(build, '**', 'Unity', 'unity_*.cxx'), recursive=True):
        target = os.path.relpath(batch.split(os.sep + 'Unity' + os.sep)[0], build)
        for source in re.findall(r'#include "([^"]+)"', open(batch).read()):
            if source.endswith('.cpp'):
                targets[target].add(source)
    if not targets:
        print(f'unity_names.py: no unity batches under {build} (configure with GB_UNITY_BUILD=ON)')
        return 1
    faults = 0
    for target, sources in sorted(targets.items()):
        where = collections.defaultdict(list)
        for source in sorted(sources):
            for name in file_local_names(source):
                where[name].append(source)
        for name, files in sorted(where.items()):
            if len(files) > 1:
                faults += 1
                print(f'{target}: "{name}" is file-local in ' + ', '.join(files))
    if faults:
        print(f'{faults} names are file-local in more than one file of a target: give each its own name, '
              'or share one definition in a header')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
