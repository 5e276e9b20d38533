#!/usr/bin/env python3
"""Checks that the files of one library or test program can share a compile
unit and still compile and bind as each file alone.

The build compiles a library's files and a test program's thirty-two to
a unit (cmake/Vestora.cmake), so a file's private names (in an
unnamed namespace, or declared static), its macros and its using-directives
are seen by the files after it in its unit. Which files share a unit changes
whenever a file is added or removed, so the rule holds for every pair of
files of the group:

- no two files of one library or test program define the same file-private
  name (function, class, struct, union, enum, enumerator of an unscoped enum,
  type alias, variable or constant) in the same namespace;
- no file-private name is also a name that a header of the folder of one of
  the group's files (and, for the test programs, of tests/support) declares
  at namespace scope (a class declared ahead, class X;, included): a call
  meant for the shared one could bind to the private one;
- a name a file brings in with a using-declaration at namespace scope counts
  as the file's own: no other file defines a private one of that name or
  brings in another entity of that name, and no such header declares another
  entity of that name in that namespace or one around it;
- no file leaves a macro defined at its end (#undef what it #defines);
- no file (nor a header of those folders) has a using-directive at namespace
  scope: it would reach the files after it in the unit (one inside a
  function ends with it).

The groups are what CMake itself knows: every target of the configured build
(read through CMake's file API) with the C++ files it compiles, the files of
its generated units among them, wherever the target was declared. The check
asks CMake for them (the query lies in the build folder) and lets the build
folder regenerate first when a source folder changed. The declarations are
read with Universal Ctags, which leaves out what is only declared ahead:
those, and the using-declarations, are read here.

    scripts/check-unit-names.py [--root DIR] [--build DIR] [--as-configured]

--build defaults to $VESTORA_BUILD_DIR, else DIR/build, and must have been
configured (cmake -S DIR -B BUILD). Exits 0 when nothing is found, 1 when
something is (each place listed), 2 when ctags or CMake cannot be run or the
build folder is not configured.
"""

import argparse
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys
from collections import defaultdict

# The shared reading of the units, beside this script; no byte code is left
# in the repository.
sys.dont_write_bytecode = True
from unit_files import included_files  # noqa: E402

PRIVATE_KINDS = {"function", "prototype", "class", "struct", "union", "enum",
                 "enumerator", "typedef", "variable", "externvar"}
HEADER_KINDS = PRIVATE_KINDS - {"enumerator"}
# Macros of the test framework that ctags reads as function definitions.
FRAMEWORK_MACROS = {
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P",
    "TYPED_TEST_SUITE", "TYPED_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P",
    "INSTANTIATE_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P",
    "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST", "BENCHMARK",
    "FRIEND_TEST", "MOCK_METHOD",
}
# Names the test framework looks up by argument type (its value printer):
# each file's own takes its own type, so they never meet.
LOOKED_UP_BY_TYPE = {"PrintTo"}
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)")


class SetupError(Exception):
    pass


def cmake_reply(root, build, as_configured=False):
    """The file API's code model of the build folder, asked for and, when
    the folder's sources changed since, regenerated first; as_configured
    takes the model the folder's configure wrote as it stands (the caller
    asked for it before configuring and is building the folder now, so
    nothing may run CMake or Ninja in it)."""
    if not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        raise SetupError(f"{build} is not a configured build folder "
                         f"(configure it: cmake -S {root} -B {build}, or name one with --build)")
    api = os.path.join(build, ".cmake", "api", "v1")
    query = os.path.join(api, "query", "codemodel-v2")
    os.makedirs(os.path.dirname(query), exist_ok=True)
    if not os.path.exists(query):
        open(query, "w").close()
    indexes = sorted(glob.glob(os.path.join(api, "reply", "index-*.json")))
    try:
        if as_configured:
            cmd = None
        elif not indexes:
            # A build configured before the query: generate it again.
            cmd = ["cmake", build]
        elif os.path.isfile(os.path.join(build, "build.ninja")):
            # Ninja generates again only when a folder's file list changed.
            cmd = ["cmake", "--build", build, "--target", "build.ninja"]
        else:
            cmd = None
        if cmd:
            done = subprocess.run(cmd, capture_output=True, text=True)
            if done.returncode != 0:
                raise SetupError(f"{' '.join(cmd)} failed:\n{done.stdout}{done.stderr}")
    except OSError as error:
        raise SetupError(f"CMake cannot be run: {error}")
    indexes = sorted(glob.glob(os.path.join(api, "reply", "index-*.json")))
    if not indexes:
        raise SetupError(f"CMake wrote no code model into {api}/reply")
    reply = os.path.join(api, "reply")
    with open(indexes[-1], encoding="utf-8") as f:
        index = json.load(f)
    model_file = index["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, model_file), encoding="utf-8") as f:
        model = json.load(f)
    return reply, model


def unit_files(path):
    """The files a generated unit includes (relative to the source folder), or
    None when the file is no generated unit."""
    return included_files(read_text("", path))


def groups(root, build, as_configured=False):
    """(target, files) of every target of the build that compiles C++ files:
    the files relative to root, a generated unit's files in its place."""
    reply, model = cmake_reply(root, build, as_configured)
    source = os.path.realpath(model["paths"]["source"])
    if source != os.path.realpath(root):
        raise SetupError(f"{build} is the build of {source}, not of {root}")
    found = {}
    for config in model["configurations"][:1]:
        for ref in config["targets"]:
            with open(os.path.join(reply, ref["jsonFile"]), encoding="utf-8") as f:
                target = json.load(f)
            languages = [g.get("language") for g in target.get("compileGroups", [])]
            files = []
            for src in target.get("sources", []):
                index = src.get("compileGroupIndex")
                if index is None or languages[index] != "CXX":
                    continue
                path = src["path"] if os.path.isabs(src["path"]) else os.path.join(source, src["path"])
                included = unit_files(path)
                if included is not None:
                    files.extend(included)
                else:
                    files.append(os.path.relpath(path, source))
            files = sorted(f for f in set(files) if not f.startswith(".."))
            if files:
                found[target["name"]] = files
    return sorted(found.items())


def ctags(root, files):
    """The tags of the files, in their order. ctags reads each file on its
    own, so the files are shared out to one ctags a core and the parts'
    tags joined in the files' order."""
    if not files:
        return []
    cmd = ["ctags", "--output-format=json", "--fields=+KsSZzFEpn",
           "--extras=+F", "--kinds-C++=+lpxz", "--language-force=C++",
           "-f", "-"]
    parts = max(1, min(os.cpu_count() or 1, len(files) // 50))
    size = -(-len(files) // parts)
    chunks = [files[i:i + size] for i in range(0, len(files), size)]

    def run(chunk):
        return subprocess.run(cmd + chunk, cwd=root, capture_output=True, check=True,
                              text=True, errors="replace").stdout

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(chunks)) as pool:
        out = "".join(pool.map(run, chunks))
    tags = []
    for line in out.splitlines():
        try:
            tag = json.loads(line)
        except json.JSONDecodeError:
            continue
        if tag.get("_type") == "tag":
            tags.append(tag)
    return tags


def split_scope(scope):
    return [part for part in scope.split("::") if part] if scope else []


def is_anon(part):
    return part.startswith("__anon")


def read_text(root, path):
    """A file's text; empty when it cannot be read."""
    try:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def scoped_enums(root, path):
    """Names of the enums a file declares as enum class/struct."""
    text = read_text(root, path)
    return set(re.findall(r"\benum\s+(?:class|struct)\s+([A-Za-z_]\w*)", text))


def private_names(root, tags):
    """file -> {(namespace, name): line} of the file-private names."""
    result = defaultdict(dict)
    enums_of = {}
    for tag in tags:
        kind = tag.get("kind")
        name = tag.get("name", "")
        if kind not in PRIVATE_KINDS or name.startswith("__anon"):
            continue
        if name in FRAMEWORK_MACROS or name in LOOKED_UP_BY_TYPE or name.startswith("operator"):
            continue
        parts = split_scope(tag.get("scope", ""))
        scope_kind = tag.get("scopeKind", "")
        path = tag["path"]
        if kind == "enumerator":
            # An unscoped enum's enumerators belong to the enum's namespace.
            if scope_kind != "enum" or not parts:
                continue
            if path not in enums_of:
                enums_of[path] = scoped_enums(root, path)
            if parts[-1] in enums_of[path]:
                continue
            parts = parts[:-1]
            scope_kind = "namespace" if parts else ""
        if parts and scope_kind != "namespace":
            continue  # a member, a local, a parameter
        in_anon = any(is_anon(p) for p in parts)
        static = bool(tag.get("file")) and kind in ("function", "prototype", "variable")
        if not (in_anon or static):
            continue
        namespace = "::".join(p for p in parts if not is_anon(p))
        line = tag.get("line", 0)
        key = (namespace, name)
        if key not in result[path] or line < result[path][key]:
            result[path][key] = line
    return result


def header_names(tags):
    """{name: [(namespace, header, line)]} of what the headers declare at
    namespace scope."""
    result = defaultdict(list)
    for tag in tags:
        kind = tag.get("kind")
        name = tag.get("name", "")
        if kind not in HEADER_KINDS or name.startswith("__anon"):
            continue
        parts = split_scope(tag.get("scope", ""))
        if parts and tag.get("scopeKind") != "namespace":
            continue
        namespace = "::".join(p for p in parts if not is_anon(p))
        result[name].append((namespace, tag["path"], tag.get("line", 0)))
    return result


def same_entity(namespace, qualifier):
    """Whether a declaration in namespace is what a using-declaration of this
    qualifier names (the qualifier may be written relative to where it
    stands)."""
    return namespace == qualifier or namespace.endswith("::" + qualifier)


def encloses(outer, inner):
    """Whether namespace outer is inner or one around it."""
    return not outer or inner == outer or inner.startswith(outer + "::")


def left_macros(root, path):
    """Macros a file defines and leaves defined at its end, with their lines."""
    defined = {}
    lines = read_text(root, path).split("\n")
    joined = []
    i = 0
    while i < len(lines):
        line, number = lines[i], i + 1
        while line.endswith("\\") and i + 1 < len(lines):
            i += 1
            line = line[:-1] + lines[i]
        joined.append((number, line))
        i += 1
    for number, line in joined:
        m = DEFINE.match(line)
        if m:
            defined[m.group(1)] = number
            continue
        m = UNDEF.match(line)
        if m:
            defined.pop(m.group(1), None)
    return sorted(defined.items(), key=lambda item: item[1])


TOKEN = re.compile(r"""
    (?P<raw>\bR"(?P<delim>[^()\\\s]{0,16})\((?:.|\n)*?\)(?P=delim)")
  | (?P<comment>//[^\n]*|/\*(?:.|\n)*?\*/)
  | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
  | (?P<word>[A-Za-z_]\w*)
  | (?P<scope>::)
  | (?P<punct>[{};=,<>:])
  | (?P<newline>\n)
  | (?P<other>.)
""", re.X)


def namespace_scope_statements(root, path):
    """The statements a file has at namespace scope (outside every function,
    class and initialiser) that end with a semicolon: a list of (line,
    namespace, tokens), the namespace being where the statement stands
    (unnamed namespaces left out)."""
    lines = read_text(root, path).split("\n")
    # Preprocessor lines (with their continuations) hold none.
    kept = []
    in_directive = False
    for line in lines:
        if in_directive or line.lstrip().startswith("#"):
            in_directive = line.endswith("\\")
            kept.append("")
        else:
            kept.append(line)
    text = "\n".join(kept)
    found = []
    line = 1
    statement_line = 1
    stack = []            # for each open brace: the namespace it opens, or None
    statement = []        # the tokens since the last ; { or }
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        token = m.group()
        if kind in ("raw", "comment", "string"):
            line += token.count("\n")
            if kind == "string" and statement[-1:] == ["extern"]:
                statement.append('"')
            continue
        if kind == "newline":
            line += 1
            continue
        if kind == "other":
            continue
        if token not in "{};":
            if not statement:
                statement_line = line
            statement.append(token)
            continue
        if token == "{":
            opened = None
            words = statement[1:] if statement[:1] == ["inline"] else statement
            if words[:1] == ["namespace"]:
                opened = "".join(w for w in words[1:] if w != "inline")
            elif statement[:2] == ["extern", '"']:
                opened = ""
            stack.append(opened)
        elif token == "}":
            if stack:
                stack.pop()
        elif statement and all(n is not None for n in stack):
            found.append((statement_line, "::".join(n for n in stack if n), statement))
        statement = []
    return found


def namespace_scope_usings(statements):
    """The using-directives and using-declarations among a file's
    namespace-scope statements: a list of (line, namespace, None) for each
    directive and of (line, namespace, (name, qualifier)) for each name a
    declaration brings in."""
    found = []
    for line, namespace, statement in statements:
        if statement[:1] != ["using"]:
            continue
        if statement[1:2] == ["namespace"]:
            found.append((line, namespace, None))
        elif "=" not in statement:
            declarators = " ".join(statement[1:]).split(",")
            for declarator in declarators:
                parts = [w for w in declarator.split() if w != "typename"]
                if len(parts) >= 3 and parts[-2] == "::":
                    qualifier = "".join(parts[:-2]).strip(":")
                    found.append((line, namespace, (parts[-1], qualifier)))
    return found


def forward_declarations(path, statements):
    """The classes, structs, unions and enums a file declares without
    defining them (class X;, template <...> struct X;, enum class E : int;)
    among its namespace-scope statements, as tags of the kind ctags gives a
    definition: ctags does not report them, yet such a declaration makes
    the name the namespace's as much as a definition does."""
    found = []
    for line, namespace, statement in statements:
        words = statement
        if words[:2] == ["template", "<"]:
            depth = 0
            for end, word in enumerate(words[1:], 1):
                depth += {"<": 1, ">": -1}.get(word, 0)
                if depth == 0:
                    break
            words = words[end + 1:]
        kind = None
        if len(words) == 2 and words[0] in ("class", "struct", "union"):
            kind = words[0]
        elif words[:1] == ["enum"]:
            rest = words[2:] if words[1:2] in (["class"], ["struct"]) else words[1:]
            # The name alone, or with its underlying type after a colon
            # (enum E e; declares a variable, not the enum).
            if len(rest) == 1 or (len(rest) > 2 and rest[1] == ":"):
                kind, words = "enum", ["enum", rest[0]]
        if kind and re.fullmatch(r"[A-Za-z_]\w*", words[1]):
            tag = {"name": words[1], "path": path, "line": line, "kind": kind}
            if namespace:
                tag.update(scope=namespace, scopeKind="namespace")
            found.append(tag)
    return found


def canonical(qualifier, name, aliases):
    """The namespace that declares what qualifier::name names, following the
    using-declarations of the headers (a namespace that brings a name in
    from another)."""
    seen = set()
    while (qualifier, name) in aliases and qualifier not in seen:
        seen.add(qualifier)
        qualifier = aliases[(qualifier, name)]
    return qualifier


def check_group(label, files, headers, private, usings, aliases, shared_tags, root):
    faults = []
    shared = header_names([t for t in shared_tags if t["path"] in headers])
    owners = defaultdict(list)
    for path in files:
        for key, line in private.get(path, {}).items():
            owners[key].append((path, line))
    for (namespace, name), places in sorted(owners.items()):
        shown = (namespace + "::" if namespace else "") + name
        if len(places) > 1:
            where = ", ".join(f"{p}:{l}" for p, l in places)
            faults.append(f"{label}: file-private '{shown}' is defined by more than one file: {where}")
        # In any namespace: a file that uses the shared one unqualified
        # meets the private one.
        if name in shared:
            _, header, hline = shared[name][0]
            for path, line in places:
                faults.append(f"{label}: file-private '{shown}' at {path}:{line} has the name of "
                              f"a shared declaration at {header}:{hline}")
    # A name a file brings in with a using-declaration at namespace scope is
    # seen by the files after it as if that file had declared it there.
    brought = defaultdict(list)
    for path in files:
        for line, namespace, what in usings.get(path, []):
            if what:
                name, qualifier = what
                brought[(namespace, name)].append((path, line, canonical(qualifier, name, aliases)))
    for (namespace, name), places in sorted(brought.items()):
        shown = (namespace + "::" if namespace else "") + name
        qualifiers = sorted({q for _, _, q in places})
        if len(qualifiers) > 1:
            where = ", ".join(f"{p}:{l} ({q}::{name})" for p, l, q in places)
            faults.append(f"{label}: '{shown}' is brought in from more than one namespace: {where}")
        users = {p for p, _, _ in places}
        for path, line in owners.get((namespace, name), []):
            for other, oline, qualifier in places:
                if other != path:
                    faults.append(f"{label}: file-private '{shown}' at {path}:{line} has the name that "
                                  f"{other}:{oline} brings in (using {qualifier}::{name})")
        # A header's name of the namespace the name is brought into, or of
        # one around it: the files after it that mean the header's one
        # unqualified there meet the one brought in, and a class declared
        # where another is brought in does not compile. (Code in a namespace
        # within the one brought into finds its own first.)
        declared = {}
        for hnamespace, header, hline in shared.get(name, []):
            if not encloses(hnamespace, namespace) or header in users:
                continue
            key = (hnamespace, header)
            declared[key] = min(hline, declared.get(key, hline))
        for (hnamespace, header), hline in sorted(declared.items()):
            hshown = (hnamespace + "::" if hnamespace else "") + name
            for path, line, qualifier in places:
                if not same_entity(hnamespace, qualifier):
                    faults.append(f"{label}: {path}:{line} brings in '{qualifier}::{name}' beside "
                                  f"the shared '{hshown}' at {header}:{hline}")
    for path in files:
        for name, line in left_macros(root, path):
            faults.append(f"{label}: {path}:{line} leaves the macro '{name}' defined at its end")
    return faults


def header_folders(files):
    """The folders whose headers the files of a group share: their own, and
    for a test program the tests' support."""
    folders = {os.path.dirname(f) for f in files}
    if any(f.startswith("tests/") for f in files):
        folders.add("tests/support")
    return folders


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--build", help="the configured build folder (default: $VESTORA_BUILD_DIR, else ROOT/build)")
    parser.add_argument("--as-configured", action="store_true",
                        help="read the code model the folder's last configure wrote (asked for by "
                             "BUILD/.cmake/api/v1/query/codemodel-v2 before it) and run neither CMake "
                             "nor Ninja in the folder, which may be building meanwhile")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    build = os.path.abspath(args.build or os.environ.get("VESTORA_BUILD_DIR") or os.path.join(root, "build"))
    try:
        subprocess.run(["ctags", "--version"], capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        print("check-unit-names: Universal Ctags (ctags) cannot be run", file=sys.stderr)
        return 2
    try:
        targets = groups(root, build, args.as_configured)
    except SetupError as error:
        print(f"check-unit-names: {error}", file=sys.stderr)
        return 2
    plan = []
    for label, files in targets:
        headers = set(os.path.relpath(p, root) for d in header_folders(files)
                      for p in glob.glob(os.path.join(root, d, "*.h")))
        plan.append((label, files, headers))
    all_files = sorted({f for _, files, _ in plan for f in files})
    all_headers = sorted({h for _, _, headers in plan for h in headers})
    private = private_names(root, ctags(root, all_files))
    statements = {path: namespace_scope_statements(root, path) for path in all_files + all_headers}
    shared_tags = ctags(root, all_headers) + [tag for path in all_headers
                                              for tag in forward_declarations(path, statements[path])]
    usings = {path: namespace_scope_usings(statements[path]) for path in all_files + all_headers}
    aliases = {(namespace, what[0]): what[1] for path in all_headers
               for _, namespace, what in usings[path] if what and namespace}
    faults = []
    for label, files, headers in plan:
        faults.extend(check_group(label, files, headers, private, usings, aliases, shared_tags, root))
    # A using-directive reaches every file after it in a unit, whichever
    # target the unit belongs to: each file or header is named once.
    for path in all_files + all_headers:
        for line, _, what in usings[path]:
            if what is None:
                faults.append(f"{path}:{line} has a using-directive at namespace scope, which reaches "
                              "the files after it in its unit (name what the file uses with "
                              "using-declarations, qualify it, or put the directive into a function)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-unit-names: {len(faults)} places where files of one unit would meet "
              "(rename one, share one definition, or qualify the names)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
