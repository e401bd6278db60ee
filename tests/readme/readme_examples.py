#!/usr/bin/python3
"""Runs every `$ gaussbench-cli ...` line of the README's console blocks and
checks that the program still prints what the README shows under it.

    readme_examples.py README.md PATH/TO/gaussbench-cli

What a line shows is compared value by value: each `"key": value` of the
shown text must be in the program's JSON at the same place (the keys of
the objects around it, as far as the README shows them; "..." stands for
anything left out).  Lines of CSV output after `--csv | head -N` are
compared as text.  A command with nothing shown under it must succeed.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

TOKEN = re.compile(r'"((?:[^"\\]|\\.)*)"\s*:\s*|(\{)|(\})|(\[[^\[\]]*\])|("(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?|true|false|null)')


def shown_values(text):
    """(path, value) for every `"key": scalar-or-array` in the shown text."""
    stack, key, values = [], None, []
    for m in TOKEN.finditer(text):
        name, opening, closing, array, scalar = m.groups()
        if name is not None:
            key = json.loads('"%s"' % name)
        elif opening:
            stack.append(key)
            key = None
        elif closing:
            if stack:
                stack.pop()
            key = None
        elif key is not None and (array is not None or scalar is not None):
            try:
                value = json.loads(array if array is not None else scalar)
            except ValueError:
                key = None
                continue
            values.append(([k for k in stack if k is not None] + [key], value))
            key = None
    return values


def find(document, path):
    """Values at `path` anywhere in the document (the README may leave out
    the outer objects of an abbreviated line)."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            here = node
            for k in path:
                if isinstance(here, dict) and k in here:
                    here = here[k]
                else:
                    here = None
                    break
            if here is not None:
                found.append(here)
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(document)
    return found


def examples(readme):
    """(command line, shown lines) of every console block."""
    out, in_console, current = [], False, None
    for line in readme.splitlines():
        if line.startswith("```"):
            in_console = line.strip() == "```console"
            current = None
            continue
        if not in_console:
            continue
        if line.startswith("$ "):
            current = (line[2:], [])
            out.append(current)
        elif current is not None:
            current[1].append(line)
    return out


def main():
    readme_path, cli = sys.argv[1], sys.argv[2]
    # The delivered catalogue alone: a copy, so that materials of one's own
    # imported beside the build's catalogue (gbx-user.db) change nothing here.
    scratch = tempfile.mkdtemp(prefix="readme-examples-")
    catalogue = os.path.join(os.path.dirname(os.path.abspath(cli)), "gbx.db")
    prefix = []
    if os.path.isfile(catalogue):
        shutil.copyfile(catalogue, os.path.join(scratch, "gbx.db"))
        prefix = ["--catalogue", os.path.join(scratch, "gbx.db")]
    try:
        check(readme_path, cli, prefix)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def check(readme_path, cli, prefix):
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    failures, checked, commands = [], 0, 0
    for command, shown in examples(readme):
        if not command.startswith("gaussbench-cli "):
            continue
        commands += 1
        command = command.split("  #")[0].strip()
        head = None
        m = re.match(r"(.*?)\s*\|\s*head -(\d+)$", command)
        if m:
            command, head = m.group(1), int(m.group(2))
        args = shlex.split(command)[1:]
        run = subprocess.run([cli] + prefix + args, capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("%s: exit %d: %s" % (command, run.returncode, run.stderr.strip()))
            continue
        if head is not None:
            got = run.stdout.splitlines()[:head]
            if got != shown[:head]:
                failures.append("%s:\n  README: %s\n  program: %s" % (command, shown[:head], got))
            checked += len(shown[:head])
            continue
        if not shown:
            continue
        document = json.loads(run.stdout)
        for path, value in shown_values("\n".join(shown)):
            checked += 1
            if value not in find(document, path):
                failures.append("%s: %s is %s in the README, %s in the program" % (
                    command, ".".join(path), json.dumps(value, ensure_ascii=False),
                    json.dumps(find(document, path), ensure_ascii=False) or "absent"))
    if commands == 0 or checked == 0:
        failures.append("no examples found in %s" % readme_path)
    for f in failures:
        print(f)
    print("%d commands, %d shown values checked, %d differ" % (commands, checked, len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
