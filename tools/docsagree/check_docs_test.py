#!/usr/bin/env python3
"""The documentation check on a small tree with a fake tool: the agreeing tree passes, and each kind
of disagreement, made in the tree or in the tool's help, is found and named."""
import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

# The fake tool prints the help kept in help.json beside it, and runs `alpha run` (exit 0, "ran").
FAKE_TOOL = '''#!/usr/bin/env python3
import json, os, sys
help = json.load(open(os.path.join(os.path.dirname(os.path.realpath(__file__)), 'help.json')))
args = sys.argv[1:]
if args == ['--help']:
    print(help['main'], end='')
elif args[:1] == ['help']:
    print(help[args[1]], end='')
elif args == ['alpha', 'run']:
    print('ran')
else:
    sys.exit(2)
'''
HELP = {
    'main': 'usage: ocelctl <verb> [arguments]\n\nverbs:\n  alpha  do the first thing\n',
    'alpha': 'usage: ocelctl alpha run [--fast] [--level N]\n       ocelctl alpha stop\n\n'
             'Runs or stops. Keys: FirstKey.\n',
}
FILES = {
    'README.md': '# x\n\n- [`alpha`](docs/man/ocelctl-alpha.md): do the first thing\n',
    'docs/man/ocelctl-alpha.md': '''# ocelctl-alpha(1)

## NAME

ocelctl-alpha - do the first thing

## SYNOPSIS

```
ocelctl alpha run [--fast] [--level N]
ocelctl alpha stop
```

## DESCRIPTION

Runs or stops; FirstKey.

## ACTIONS

### `run`

Runs.

### `stop`

Stops.

## OPTIONS

### `--fast`

Fast.

### `--level N`

Level.

## EXIT STATUS

0.

## EXAMPLES

```sh
ocelctl alpha run
# ran
```

## SEE ALSO

Nothing.
''',
    'docs/admin/environment.md': '| variable |\n|---|\n| `OCEL_ROOT_DIR` |\n',
    'docs/dev/testing.md': '`OCEL_TEST_ONLY`\n',
    'docs/user/x.md': '',
    'lib/Root.cpp': 'const char* r = std::getenv("OCEL_ROOT_DIR");\n',
    'lib/Root_test.cpp': 'setenv("OCEL_TEST_ONLY", "1", 1);\n',
    'scripts/build': '',
    '.ci/run': '',
}


class DocsCheckTest(unittest.TestCase):
    def run_check(self, files=None, help=None):
        with tempfile.TemporaryDirectory() as tree:
            for path, text in dict(FILES, **(files or {})).items():
                os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
                with open(os.path.join(tree, path), 'w') as out:
                    out.write(text)
            os.makedirs(os.path.join(tree, 'platform'))
            tool = os.path.join(tree, 'bin', 'ocelctl')
            os.makedirs(os.path.dirname(tool))
            with open(tool, 'w') as out:
                out.write(FAKE_TOOL)
            os.chmod(tool, os.stat(tool).st_mode | stat.S_IEXEC)
            with open(os.path.join(tree, 'bin', 'help.json'), 'w') as out:
                json.dump(dict(HELP, **(help or {})), out)
            result = subprocess.run([sys.executable, os.path.join(HERE, 'check_docs.py'), tree, tool],
                                    capture_output=True, text=True)
            return result.returncode, result.stdout.splitlines()[:-1]

    def test_the_agreeing_tree_passes(self):
        self.assertEqual(self.run_check(), (0, []))

    def test_each_disagreement_is_found(self):
        page = FILES['docs/man/ocelctl-alpha.md']
        alpha = HELP['alpha']
        cases = [
            ('a flag added to the tool', None,
             {'alpha': alpha.replace('[--level N]', '[--level N] [--quiet]')},
             ['docs/man/ocelctl-alpha.md: SYNOPSIS is not the usage of "ocelctl help alpha"',
              'docs/man/ocelctl-alpha.md: flag --quiet of the help has no entry under OPTIONS']),
            ('a flag the tool does not have', {'docs/man/ocelctl-alpha.md': page + '\n## OPTIONS\n\n### `--slow`\n'},
             None, None),
            ('an action dropped from the page',
             {'docs/man/ocelctl-alpha.md': page.replace('### `stop`', 'Stop too.')}, None,
             ['docs/man/ocelctl-alpha.md: action stop of the help has no entry under ACTIONS']),
            ('a verb without a page', None,
             {'main': HELP['main'] + '  beta   do the second thing\n', 'beta': 'usage: ocelctl beta\n'},
             ['README.md: verb beta of the help is not in the command list',
              'docs/man: verb beta has no page ocelctl-beta.md']),
            ('a summary that differs', {'README.md': FILES['README.md'].replace('first', 'only')}, None,
             ['README.md: alpha is "do the only thing", the help says "do the first thing"']),
            ('a name of the help missing', {'docs/man/ocelctl-alpha.md': page.replace('; FirstKey', '')}, None,
             ['docs/man/ocelctl-alpha.md: FirstKey, which the help names, is not on the page']),
            ('a variable the system reads', {'lib/Other.cpp': 'std::getenv("OCEL_NEW_KNOB")'}, None,
             ['docs/admin/environment.md: OCEL_NEW_KNOB, which the system reads, is not documented']),
            ('a variable only tests read', {'docs/dev/testing.md': ''}, None,
             ['docs/dev: OCEL_TEST_ONLY, which the tests or scripts read, is not documented']),
            ('a variable read by nothing', {'lib/Root.cpp': ''}, None,
             ['docs/admin/environment.md: OCEL_ROOT_DIR is read by nothing']),
            ('a link that leads nowhere', {'docs/user/x.md': 'See [the guide](guide.md).'}, None,
             ['docs/user/x.md: the link guide.md leads nowhere']),
            ('an example that fails', {'docs/man/ocelctl-alpha.md': page.replace('alpha run\n# ran', 'alpha walk')},
             None, ['docs/man/ocelctl-alpha.md: `ocelctl alpha walk` exits 2, not 0: ']),
            ('an example that says otherwise', {'docs/man/ocelctl-alpha.md': page.replace('# ran', '# walked')}, None,
             ['docs/man/ocelctl-alpha.md: `ocelctl alpha run` does not say "walked"']),
        ]
        for name, files, help, expected in cases:
            with self.subTest(name):
                status, problems = self.run_check(files, help)
                self.assertEqual(status, 1, problems)
                if expected is None:
                    self.assertIn('docs/man/ocelctl-alpha.md: flag --slow under OPTIONS is not in the help', problems)
                else:
                    self.assertEqual(problems, expected)


if __name__ == '__main__':
    unittest.main()
