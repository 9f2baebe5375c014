#!/usr/bin/env python3
"""Checks the tree's vocabulary of codes: each code has one name, and a feature id with a name is
written by it.

    check_vocabulary.py SOURCE_ROOT FEATURE_IDS_HEADER

FEATURE_IDS_HEADER is the generated FeatureIds.h; ExtraFeatureIds.h beside its source folder names
the rest. Production files only: tests, test support, fuzzing programs and benchmarks may spell any
number (the layering check's rule of what a test is). Comments and strings are not read.

- Two values: a constant, enumerator or macro whose name is declared in a header carries one value
  wherever that name is declared (one name per code). Names of quantities (sizes, counts, lengths)
  are not codes and may differ.
- Feature ids: a four-digit number that a feature-id header names is written by its name, except in
  FEATURE_ID_TABLES (where the number is the data) and in the declarations of class and string ids
  (whose numbers meet the feature ids by chance).
- Settings-value codes: the printer-language, paper-source and mode codes are declared in their
  owner (SETTINGS_VALUE_CODE_OWNER) alone.

Exit status 1 with one line per fault.
"""
import os
import re
import sys
from collections import defaultdict

SOURCE_SUFFIXES = ('.h', '.cpp')
SKIPPED_FOLDERS = ('.git', 'testing', 'testdata')

# Where a feature id is written as a number on purpose: file -> names of the tables (array or
# declaration) in whose initializer numbers may stand. '*' stands for the whole file.
FEATURE_ID_TABLES = {
    'common/featureids/ExtraFeatureIds.h': {'*'},
    # The factory's table: every class id with its class.
    'uiplugin/factory/CZoruFeatureFactory.cpp': {'*'},
    # The String keys' pseudo-features, by key number.
    'common/settings/SettingsKeyCatalogue.h': {'StringKeyPseudoFeatures'},
    'uiplugin/importers/CZoruSnapshotSettingsImporter.cpp': {'kStringFeatureRules'},
}
# A declared name saying that its number is not a feature id.
NOT_A_FEATURE_ID = re.compile(r'Class|String')
# Names of quantities: their values may differ from one declaration to the next.
QUANTITY = re.compile(r'(Chars|Bytes|Side|Entries|Blocks|Dpi|Alignment|Size|Count|Length|Width|Height)$')

# The settings-value codes and their owner. kind, pattern of the declared name, the values that make
# it such a code (None: any value).
SETTINGS_VALUE_CODE_OWNER = 'common/settings/'
SETTINGS_VALUE_CODES = [
    ('printer-language', re.compile(r'(?i)pdl|^k(Raster|Vector)Language$'), None),
    ('paper-source', re.compile(r'(?i)source'), {257, 258, 259}),
    ('mode', re.compile(r'(?i)SendJobAs|SleekMode|JobAsObjects'), None),
]

NUMBER = r'(-?(?:0[xX][0-9a-fA-F]+|\d+))[uUlL]*'
CONSTANT = re.compile(r'\bconst(?:expr)?\s+(?:unsigned\s+)?[A-Za-z_][\w:]*\s+(\w+)\s*=\s*(' + NUMBER +
                      r'|k\w+)\s*;')
DEFINE = re.compile(r'^[ \t]*#[ \t]*define[ \t]+(\w+)[ \t]+\(?' + NUMBER + r'\)?[ \t]*$', re.M)
ENUM = re.compile(r'\benum\b[^{;]*\{([^}]*)\}')
ENUMERATOR = re.compile(r'(\w+)\s*=\s*' + NUMBER + r'\s*(?:,|$)')
FEATURE_ID_LITERAL = re.compile(r'(?<![\w.])(\d{4})(?![\w.])')
NAMED_ID = re.compile(r'constexpr DWORD (\w+) = (\d+);')
COMMENT_OR_STRING = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
TABLE = re.compile(r'\b(\w+)\s*(?:\[[^\]]*\])?\s*=\s*\{')


def is_test(path):
    name = os.path.basename(path)
    return re.search(r'_(test|bench|fuzz)\.(cpp|cc|py)$', name) is not None or name.endswith('TestSupport.h')


def blank_comments_and_strings(text):
    """The text with comments and string literals blanked, lines and columns kept."""
    return COMMENT_OR_STRING.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def production_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED_FOLDERS and not (folder == root and d.startswith('build')))
        for name in sorted(files):
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')
            if name.endswith(SOURCE_SUFFIXES) and not is_test(path):
                yield path


def named_feature_ids(header, extra):
    ids = {}
    for path in (header, extra):
        with open(path, encoding='utf-8') as f:
            for m in NAMED_ID.finditer(f.read()):
                ids[m.group(1)] = int(m.group(2))
    return ids


def as_code(value):
    """A value as the 32-bit word it is stored in, when it fits one."""
    return value & 0xFFFFFFFF if -(1 << 31) <= value < (1 << 32) else value


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def declarations(text, names):
    """(name, value, offset) of each constant, enumerator and macro with a number or a feature-id
    name as its value."""
    for m in CONSTANT.finditer(text):
        value = m.group(2)
        if value in names:
            yield m.group(1), names[value], m.start(1)
        elif m.group(3) is not None:
            yield m.group(1), as_code(int(m.group(3), 0)), m.start(1)
    for m in DEFINE.finditer(text):
        yield m.group(1), as_code(int(m.group(2), 0)), m.start(1)
    for e in ENUM.finditer(text):
        for m in ENUMERATOR.finditer(e.group(1)):
            yield m.group(1), as_code(int(m.group(2), 0)), e.start(1) + m.start(1)


def allowed_spans(path, text):
    """The spans of the tables in which this file may write feature ids as numbers."""
    tables = FEATURE_ID_TABLES.get(path, set())
    if '*' in tables:
        return [(0, len(text))]
    spans = []
    for m in TABLE.finditer(text):
        if m.group(1) in tables:
            end = text.find('};', m.end())
            spans.append((m.start(), end if end >= 0 else len(text)))
    return spans


def feature_id_faults(path, text, numbered):
    spans = allowed_spans(path, text)
    for m in FEATURE_ID_LITERAL.finditer(text):
        value = int(m.group(1))
        if value not in numbered or any(a <= m.start() < b for a, b in spans):
            continue
        start = text.rfind('\n', 0, m.start()) + 1
        declared = re.search(r'(\w+)\s*=\s*$', text[start:m.start()])
        if declared and NOT_A_FEATURE_ID.search(declared.group(1)):
            continue
        yield f'{path}:{line_of(text, m.start())}: feature id {value} written as a number; its name is {numbered[value]}'


def settings_code_kind(name, value):
    for kind, pattern, values in SETTINGS_VALUE_CODES:
        if pattern.search(name) and (values is None or value in values):
            return kind
    return None


def check(root, header):
    extra = os.path.join(root, 'common', 'featureids', 'ExtraFeatureIds.h')
    names = named_feature_ids(header, extra)
    numbered = {value: name for name, value in names.items()}
    faults = []
    values = defaultdict(lambda: defaultdict(list))  # name -> value -> places
    in_header = set()
    settings_declarers = set()
    for path in production_files(root):
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = blank_comments_and_strings(f.read())
        for name, value, offset in declarations(text, names):
            values[name][value].append(f'{path}:{line_of(text, offset)}')
            if path.endswith('.h'):
                in_header.add(name)
            kind = settings_code_kind(name, value)
            if kind and not path.startswith(SETTINGS_VALUE_CODE_OWNER):
                faults.append(f'{path}:{line_of(text, offset)}: {kind} code {name} declared outside '
                              f'{SETTINGS_VALUE_CODE_OWNER}')
        if not path.startswith('common/featureids/'):
            faults.extend(feature_id_faults(path, text, numbered))
    for name in sorted(in_header):
        if len(values[name]) > 1 and not QUANTITY.search(name):
            places = '; '.join(f'{value} at {", ".join(where)}' for value, where in sorted(values[name].items()))
            faults.append(f'{name} has {len(values[name])} values: {places}')
    return faults


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    faults = check(os.path.abspath(argv[1]), argv[2])
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} vocabulary faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
