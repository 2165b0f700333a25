#!/usr/bin/python3
# What the page's scripts take from the built core: each member is on the module node loads, and each runtime member
# (a helper or a memory view, not one of the core's own functions) is one the build asks emscripten to export.
"""Usage: core_members_test.py --source WEB_DIR --core PELLARIN_CORE_JS --names CORE_RUNTIME_NAMES_TXT

An emscripten that exports more than it is asked for (3.1 puts the memory's views on the module anyway) hides a
missing name until the page is built by one that does not, where the page then never shows its board: the first
check finds it whichever emscripten built the core.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True

ARGS = argparse.Namespace()

# A member read from a loaded core: `core.NAME` or `own.NAME` (the loading script's own core), not `page.core.NAME`
# nor a file name such as pellarin-core.js.
MEMBER = re.compile(r'(?<![\w$.\-])(?:core|own)\.([A-Za-z_$][\w$]*)')


def MembersUsed(folder):
    """Maps each member the page's scripts (and the build's own scripts) read from a core to the files that read it."""
    used = {}
    files = sorted(glob.glob(os.path.join(folder, '*.js')) + glob.glob(os.path.join(folder, '*.py')))
    for path in files:
        with open(path, encoding='utf-8') as f:
            for name in MEMBER.findall(f.read()):
                used.setdefault(name, set()).add(os.path.basename(path))
    return used


def ExportedRuntimeNames(path):
    with open(path, encoding='utf-8') as f:
        return {name for name in f.read().strip().split(',') if name}


LOAD = r"""
const fs = require('fs');
const [core, names] = process.argv.slice(1);
require(core)({ wasmBinary: fs.readFileSync(core.replace(/\.js$/, '.wasm')) }).then((module) => {
  console.log(JSON.stringify(JSON.parse(names).filter((name) => module[name] === undefined)));
});
"""


def MissingOnTheLoadedCore(core, names):
    node = shutil.which('node')
    if node is None:
        raise AssertionError('node is missing: install the nodejs package (scripts/install-deps --web)')
    run = subprocess.run([node, '-e', LOAD, os.path.abspath(core), json.dumps(sorted(names))],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or not run.stdout.strip():
        raise AssertionError(f'node could not load {core}: {run.stderr.strip()}')
    return json.loads(run.stdout.strip().splitlines()[-1])


class CoreMembers(unittest.TestCase):
    def setUp(self):
        self.used = MembersUsed(ARGS.source)
        runtime = {name for name in self.used if not name.startswith('_')}
        # The scan reads what it should: the scripts read both kinds, the core's own functions and the runtime's.
        self.assertTrue(runtime, 'no runtime member found in the scripts')
        self.assertTrue(set(self.used) - runtime, "none of the core's own functions found in the scripts")

    def test_each_runtime_member_the_scripts_read_is_exported_by_name(self):
        exported = ExportedRuntimeNames(ARGS.names)
        missing = {name: sorted(files) for name, files in self.used.items()
                   if not name.startswith('_') and name not in exported}
        self.assertEqual(missing, {}, f'read by the scripts but not among the exported runtime names {sorted(exported)}')

    def test_each_member_the_scripts_read_is_on_the_loaded_core(self):
        missing = MissingOnTheLoadedCore(ARGS.core, self.used)
        self.assertEqual({name: sorted(self.used[name]) for name in missing}, {},
                         'read by the scripts but undefined on the core node loads')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    parser.add_argument('--core', required=True)
    parser.add_argument('--names', required=True)
    parser.parse_args(namespace=ARGS)
    unittest.main(argv=[sys.argv[0]], verbosity=2)


if __name__ == '__main__':
    main()
