#!/usr/bin/env python3
"""The documentation and the tool agree.

  check_docs.py SOURCE_DIR OCELCTL [--skip-examples]

- The verbs of `ocelctl --help` are the README's command list (with the same summaries) and the
  pages docs/man/ocelctl-VERB.md.
- Each verb's page has the sections of a reference page; its SYNOPSIS is the usage of
  `ocelctl help VERB`; every action and flag of the help has an entry under ACTIONS or OPTIONS, and
  every entry there is in the help; every name the help gives in its own lists (devcaps'
  capabilities, config's keys, names such as DeviceCapabilitiesW) is on the page.
- Every environment variable the code or the scripts read is documented: a variable the libraries
  or the tool read on docs/admin/environment.md, one only tests, benchmarks or scripts read under
  docs/dev/; and each variable that page names is read somewhere.
- The examples run: in README.md, docs/user/ and the pages' EXAMPLES, each ```sh block whose first
  command is an ocelctl command runs line by line in a fresh system root and a scratch folder
  (platform/ linked there), ocelctl being the tool given. A command exits 0 unless its line ends in
  `# exit N`; the `# TEXT` lines right under a command are found in what it wrote (`...` in TEXT
  stands for any text).
- Every link between the pages leads to a file that is there.
- The front page is at most 150 lines.
Each disagreement is one line; the exit status is 1 when there is any."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

FLAG = re.compile(r'--[a-z][a-z-]*')
WORD = re.compile(r'[a-z][a-z-]*')
SECTIONS = ['NAME', 'SYNOPSIS', 'DESCRIPTION', 'EXIT STATUS', 'EXAMPLES', 'SEE ALSO']
# Names in the help's text that a page must carry: a word with a capital inside or an underscore.
NAMED = re.compile(r'\b(?:[A-Z][a-z]+[A-Z][A-Za-z]*|[a-z]+_[a-z_]+)\b')
# A verb's own list in its help: an indented lowercase word, two spaces, then its meaning.
LISTED = re.compile(r'^  ([a-z]+)\s{2,}\S', re.M)
ENV_LITERAL = re.compile(r'"((?:OCEL|XDG)_[A-Z0-9_]+)"')
GETENV = re.compile(r'getenv\("([A-Z0-9_]+)"\)')
SCRIPT_ENV = re.compile(r'\b(OCEL_[A-Z0-9_]+)\b')
TEST_SIDE = re.compile(r'(_test\.cpp|_bench\.cpp|_fuzz\.cpp|TestSupport\.(h|cpp)|/testing/|/testdata/|/testmodule/'
                       r'|/testdriver/)')
README_BUDGET = 150


def run(tool, args, env=None):
    return subprocess.run([tool] + args, capture_output=True, text=True, env=env)


def norm(text):
    return re.sub(r'\s+', ' ', text).strip()


def sections(page):
    """{heading: body} of a page's `## ` sections."""
    found = {}
    for part in re.split(r'^## ', page, flags=re.M)[1:]:
        heading, _, body = part.partition('\n')
        found[heading.strip()] = body
    return found


def entries(body):
    """The `### ` headings of a section, backquotes removed."""
    return [h.replace('`', '') for h in re.findall(r'^### (.*)$', body, re.M)]


def code_block(body):
    match = re.search(r'^```[a-z]*\n(.*?)^```', body, re.M | re.S)
    return match.group(1) if match else ''


def usage_lines(help_text):
    head = help_text.split('\n\n', 1)[0]
    return [re.sub(r'^usage: ', '', line) for line in head.splitlines()]


def actions(usage):
    found = set()
    for line in usage:
        for word in line.split()[2:] if line.split()[:1] == ['ocelctl'] else []:
            if word == '|':
                continue
            if not WORD.fullmatch(word):
                break
            found.add(word)
    return found


def tool_verbs(help_text):
    verbs = {}
    listing = help_text.split('verbs:\n', 1)[1]
    for line in listing.splitlines():
        if line.strip():
            name, summary = line.split(None, 1)
            verbs[name] = summary.strip()
    return verbs


def check_verbs(src, verbs, problems):
    readme = open(os.path.join(src, 'README.md')).read()
    listed = dict(re.findall(r'^- \[`([a-z]+)`\]\(docs/man/ocelctl-\1\.md\): (.*)$', readme, re.M))
    for verb in sorted(set(verbs) | set(listed)):
        if verb not in listed:
            problems.append(f'README.md: verb {verb} of the help is not in the command list')
        elif verb not in verbs:
            problems.append(f'README.md: verb {verb} is not a verb of the help')
        elif listed[verb] != verbs[verb]:
            problems.append(f'README.md: {verb} is "{listed[verb]}", the help says "{verbs[verb]}"')
    if len(readme.splitlines()) > README_BUDGET:
        problems.append(f'README.md: {len(readme.splitlines())} lines, more than {README_BUDGET}')
    man = os.path.join(src, 'docs', 'man')
    pages = {f[len('ocelctl-'):-3] for f in os.listdir(man) if f.startswith('ocelctl-') and f.endswith('.md')}
    for verb in sorted(set(verbs) - pages):
        problems.append(f'docs/man: verb {verb} has no page ocelctl-{verb}.md')
    for verb in sorted(pages - set(verbs)):
        problems.append(f'docs/man/ocelctl-{verb}.md: {verb} is not a verb of the help')


def own_flags(help_text, verbs):
    """The flags a verb's help gives, not those it names of another verb ("as options --set does")."""
    others = '|'.join(re.escape(v) for v in verbs)
    return set(FLAG.findall(re.sub(r'\b(?:%s) --[a-z][a-z-]*' % others, '', help_text.split('\n\n', 1)[-1]))) | set(
        FLAG.findall(help_text.split('\n\n', 1)[0]))


def check_page(src, tool, verb, summary, verbs, problems):
    where = f'docs/man/ocelctl-{verb}.md'
    path = os.path.join(src, where)
    if not os.path.exists(path):
        return
    page = sections(open(path).read())
    help_text = run(tool, ['help', verb]).stdout
    usage = usage_lines(help_text)
    for name in SECTIONS:
        if name not in page:
            problems.append(f'{where}: no {name} section')
    if norm(page.get('NAME', '')) != f'ocelctl-{verb} - {summary}':
        problems.append(f'{where}: NAME is not "ocelctl-{verb} - {summary}"')
    if norm(code_block(page.get('SYNOPSIS', ''))) != norm('\n'.join(usage)):
        problems.append(f'{where}: SYNOPSIS is not the usage of "ocelctl help {verb}"')
    documented_actions = {e.split()[0] for e in entries(page.get('ACTIONS', '')) if e.split()}
    for action in sorted(actions(usage) - documented_actions):
        problems.append(f'{where}: action {action} of the help has no entry under ACTIONS')
    for action in sorted(documented_actions - actions(usage)):
        problems.append(f'{where}: action {action} under ACTIONS is not in the help')
    help_flags = own_flags(help_text, [v for v in verbs if v != verb])
    documented_flags = {f for e in entries(page.get('OPTIONS', '')) for f in FLAG.findall(e)}
    for flag in sorted(help_flags - documented_flags):
        problems.append(f'{where}: flag {flag} of the help has no entry under OPTIONS')
    for flag in sorted(documented_flags - help_flags):
        problems.append(f'{where}: flag {flag} under OPTIONS is not in the help')
    text = open(path).read()
    for name in sorted(set(LISTED.findall(help_text)) | set(NAMED.findall(help_text))):
        if not re.search(r'\b' + re.escape(name) + r'\b', text):
            problems.append(f'{where}: {name}, which the help names, is not on the page')


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if not d.startswith('.') and not d.startswith('build')]
        for name in files:
            if name.endswith(('.cpp', '.h', '.c')):
                yield os.path.join(folder, name)


def check_environment(src, problems):
    product, tests = set(), set()
    for path in source_files(src):
        code = open(path, errors='replace').read()
        names = set(ENV_LITERAL.findall(code)) | set(GETENV.findall(code))
        (tests if TEST_SIDE.search(path.replace(os.sep, '/')) else product).update(names)
    scripts = set()
    for folder in ('scripts', '.ci'):
        for name in os.listdir(os.path.join(src, folder)):
            scripts.update(SCRIPT_ENV.findall(open(os.path.join(src, folder, name), errors='replace').read()))
    environment = open(os.path.join(src, 'docs', 'admin', 'environment.md')).read()
    dev = ''.join(open(os.path.join(d, f)).read() for d, _, fs in os.walk(os.path.join(src, 'docs', 'dev'))
                  for f in fs if f.endswith('.md'))
    for name in sorted(product):
        if f'`{name}`' not in environment:
            problems.append(f'docs/admin/environment.md: {name}, which the system reads, is not documented')
    for name in sorted((tests | scripts) - product):
        if f'`{name}`' not in dev and f'`{name}`' not in environment:
            problems.append(f'docs/dev: {name}, which the tests or scripts read, is not documented')
    for name in sorted(set(re.findall(r'^\| `((?:OCEL|XDG)_[A-Z0-9_]+)`', environment, re.M))):
        if name not in product | tests | scripts:
            problems.append(f'docs/admin/environment.md: {name} is read by nothing')


def check_links(src, problems):
    pages = [os.path.join(src, 'README.md')] + [os.path.join(d, f) for d, _, fs in os.walk(os.path.join(src, 'docs'))
                                                for f in fs if f.endswith('.md')]
    for page in sorted(pages):
        for link in re.findall(r'\]\(([^)#]+)(?:#[^)]*)?\)', open(page).read()):
            if not re.match(r'[a-z]+:', link) and not os.path.exists(os.path.join(os.path.dirname(page), link)):
                problems.append(f'{os.path.relpath(page, src)}: the link {link} leads nowhere')


def example_blocks(src):
    """(file, block text) of each runnable example block."""
    files = [os.path.join(src, 'README.md')]
    for folder in ('user', 'man'):
        base = os.path.join(src, 'docs', folder)
        files += sorted(os.path.join(base, f) for f in os.listdir(base) if f.endswith('.md'))
    for path in files:
        text = open(path).read()
        if '/man/' in path:
            text = sections(text).get('EXAMPLES', '')
        for block in re.findall(r'^```sh\n(.*?)^```', text, re.M | re.S):
            first = next((l for l in block.splitlines() if l.strip() and not l.startswith('#')), '')
            if re.match(r'(build/bin/)?ocelctl |export OCEL_SYSTEM_ROOT=', first):
                yield os.path.relpath(path, src), block


def commands(block):
    """(command, expected exit, expected texts) of a block."""
    lines = block.replace('\\\n', ' ').splitlines()
    found = []
    for line in lines:
        if line.startswith('# '):
            if found:
                found[-1][2].append(line[2:].strip())
            continue
        if not line.strip() or line.startswith('export OCEL_SYSTEM_ROOT='):
            continue
        status = re.search(r'#\s*exit (\d+)\s*$', line)
        command = re.sub(r'\s#.*$', '', line).strip()
        found.append((command, int(status.group(1)) if status else 0, []))
    return found


def check_examples(src, tool, problems):
    tool_dir = os.path.dirname(os.path.abspath(tool))
    for where, block in example_blocks(src):
        with tempfile.TemporaryDirectory() as scratch:
            os.symlink(os.path.join(src, 'platform'), os.path.join(scratch, 'platform'))
            os.makedirs(os.path.join(scratch, 'build'))
            os.symlink(tool_dir, os.path.join(scratch, 'build', 'bin'))
            env = dict(os.environ, OCEL_SYSTEM_ROOT=os.path.join(scratch, 'root'),
                       PATH=tool_dir + os.pathsep + os.environ.get('PATH', ''))
            for command, status, texts in commands(block):
                result = subprocess.run(['bash', '-c', command], cwd=scratch, env=env, capture_output=True, text=True)
                said = result.stdout + result.stderr
                if result.returncode != status:
                    problems.append(f'{where}: `{command}` exits {result.returncode}, not {status}: '
                                    + ' | '.join(said.strip().splitlines()[-2:]))
                for text in texts:
                    if not re.search('.*?'.join(re.escape(piece) for piece in text.split('...')), said, re.S):
                        problems.append(f'{where}: `{command}` does not say "{text}"')


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    src, tool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    problems = []
    verbs = tool_verbs(run(tool, ['--help']).stdout)
    check_verbs(src, verbs, problems)
    for verb, summary in verbs.items():
        check_page(src, tool, verb, summary, verbs, problems)
    check_environment(src, problems)
    check_links(src, problems)
    if '--skip-examples' not in sys.argv:
        check_examples(src, tool, problems)
    for problem in problems:
        print(problem)
    print(f'{len(problems)} disagreements between the documentation and the tool')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
