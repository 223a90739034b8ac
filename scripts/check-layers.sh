#!/usr/bin/env bash
# The floors, checked from the sources alone: the include graph between the folders of src/ has no
# cycle, and nothing under src/platform/ includes a header from outside it. Prints the offending
# includes or the cycle and fails; `--graph` prints the folder graph. A cycle between the engine's
# own subfolders is printed as a note (`--strict` fails on it too). Takes well under a second.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, re, sys
from collections import defaultdict

SRC = "src"
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
folders = {d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d))}

def folder_of(path):
    """The top folder under src/, or platform/<sub> inside the engine."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]

edges = defaultdict(lambda: defaultdict(list))
bad = []
for root, _, files in os.walk(SRC):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(root, name)
        rel = os.path.relpath(path, SRC)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for target in include.findall(text):
            top = target.split("/")[0]
            if top not in folders:
                continue  # a sibling include or a library header
            a, b = folder_of(rel), folder_of(target)
            if rel.startswith("platform/") and top != "platform":
                bad.append(f"{path}: includes game header \"{target}\"")
            if a != b:
                edges[a][b].append(rel)

# Cycles between top folders (platform's subfolders are one floor, checked for cycles too).
def top(n):
    return n.split("/")[0]

def find_cycle(graph):
    state, stack = {}, []
    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                c = visit(m)
                if c:
                    return c
        stack.pop()
        state[n] = 2
        return None
    for n in sorted(graph):
        if n not in state:
            c = visit(n)
            if c:
                return c
    return None

top_graph = defaultdict(set)
for a, targets in edges.items():
    for b in targets:
        if top(a) != top(b):
            top_graph[top(a)].add(top(b))
sub_graph = defaultdict(set)
for a, targets in edges.items():
    for b in targets:
        if a.startswith("platform/") and b.startswith("platform/"):
            sub_graph[a].add(b)

if "--graph" in sys.argv:
    for a in sorted(top_graph):
        print(f"{a} -> {' '.join(sorted(top_graph[a]))}")

failed = False
for line in bad:
    print(line)
    failed = True
for graph in (top_graph, sub_graph):
    cycle = find_cycle(graph)
    if cycle:
        fatal = graph is top_graph or "--strict" in sys.argv
        failed = failed or fatal
        print(("include cycle: " if fatal else "note: include cycle inside the engine: ") + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            files = sorted({f for x in edges if x == a or (top(x) == a and graph is top_graph)
                            for y, fs in edges[x].items() if y == b or (top(y) == b and graph is top_graph)
                            for f in fs})
            print(f"  {a} -> {b}: {', '.join(files[:6])}{' ...' if len(files) > 6 else ''}")
sys.exit(1 if failed else 0)
PY
