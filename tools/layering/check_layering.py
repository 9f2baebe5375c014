#!/usr/bin/env python3
"""Checks the layering of the tree: every #include of every file that is not a test names a header
of the file's own area, or of an area the area links and that is not in a layer above it.

    check_layering.py SOURCE_ROOT TARGET_MAP

TARGET_MAP is the JSON file the configure step writes (<build>/target-map.json): each library and
program with its sources, include folders and links. From it:

- An area is a folder holding the sources of a library or program that is not a test (common/printer,
  platform/kernel, commonrenderextn/engine/raster, uiplugin, tools/ocelctl, ...), or a folder of
  headers that a library exports (platform/include). A file belongs to the deepest area holding it.
- An area declares the areas of the targets its own targets link, and, through each linked target,
  whatever that one passes on to its users (its public links), as the build itself does.
- Layers, lowest first: platform < outside < common < engine < deliverables < products and tools.

Test programs, test support (testing/ and testdata/ folders, *TestSupport.h) and fuzzing programs may
include anything; no other file may include test support. Exit status 1 with one line per fault.
"""
import json
import os
import re
import sys
from collections import defaultdict

LAYERS = [  # folder prefix, layer; the longest prefix wins
    ('platform/', 0, 'platform'),
    ('platform/outside/', 1, 'outside'),
    ('outside/', 1, 'outside'),
    ('common/', 2, 'common'),
    ('commonrenderextn/engine/', 3, 'engine'),
    ('uiplugin/', 4, 'deliverable'),
    ('commonrenderextn/', 4, 'deliverable'),
    ('presentation/', 4, 'deliverable'),
    ('filterui/', 4, 'deliverable'),
    ('products/voz/ui/', 4, 'deliverable'),
    ('products/', 5, 'products'),
    ('tools/', 5, 'tools'),
]
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SKIPPED_FOLDERS = ('.git',)


def is_test(path):
    """Test programs, test support and fuzzing programs."""
    name = os.path.basename(path)
    folders = path.split('/')[:-1]
    return (re.search(r'_(test|bench|fuzz)\.(cpp|cc|py)$', name) is not None or name.endswith('TestSupport.h') or
            'testing' in folders or 'testdata' in folders)


def layer_of(path):
    best = None
    for prefix, rank, name in LAYERS:
        if (path + '/').startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank, name)
    return (best[1], best[2]) if best else (None, None)


class TargetMap:
    def __init__(self, map_file, root):
        with open(map_file) as f:
            data = json.load(f)
        mapped_root = os.path.realpath(data.get('source_root') or root)
        binary_root = data.get('binary_root')
        binary_root = os.path.realpath(binary_root) if binary_root else None

        def relative(path):
            path = os.path.realpath(os.path.join(mapped_root, path))
            if binary_root and (path + '/').startswith(binary_root + '/'):
                return None
            if not (path + '/').startswith(mapped_root + '/'):
                return None
            return os.path.relpath(path, mapped_root).replace(os.sep, '/')

        self.targets = {}
        for t in data['targets']:
            self.targets[t['name']] = {
                'dir': relative(t.get('dir', '')) or '',
                'sources': [p for p in map(relative, t.get('sources', [])) if p],
                'include_dirs': [p for p in map(relative, t.get('include_directories', [])) if p],
                'exported_dirs': [p for p in map(relative, t.get('interface_include_directories', [])) if p],
                'links': [n for n in map(self.target_name, t.get('link_libraries', [])) if n],
                'passed_on': [n for n in map(self.target_name, t.get('interface_link_libraries', [])) if n],
            }
        # Test programs and their support are no areas.
        self.libraries = {name: t for name, t in self.targets.items()
                          if not t['sources'] or not all(is_test(s) for s in t['sources'])}
        self.area_folders = set()
        self.providers = defaultdict(set)  # area folder -> targets whose code or exported headers it holds
        self.targets_of_file = defaultdict(set)
        for name, t in self.libraries.items():
            for source in t['sources']:
                if is_test(source):
                    continue
                self.targets_of_file[source].add(name)
                folder = os.path.dirname(source)
                self.area_folders.add(folder)
                self.providers[folder].add(name)
        # Folders of headers only, exported by the library whose code sits beside them (the
        # platform's headers in platform/include, exported by the platform's libraries). A library
        # that exports somebody else's headers only reaches into them.
        code_folders = {os.path.dirname(s) for t in self.libraries.values() for s in t['sources'] if not is_test(s)}
        for name, t in self.libraries.items():
            own_code = {os.path.dirname(s) for s in t['sources'] if not is_test(s)}
            for folder in t['exported_dirs']:
                if folder in ('', '.') or is_test(folder + '/header.h'):
                    continue
                if any(f == folder or f.startswith(folder + '/') for f in code_folders):
                    continue
                owner = os.path.dirname(folder)
                if any(f == owner or f.startswith(owner + '/') for f in own_code):
                    self.area_folders.add(folder)
                    self.providers[folder].add(name)
        # A library of headers only (an INTERFACE library) provides the area of its own folder.
        for name, t in self.libraries.items():
            if not t['sources'] and t['dir'] in self.area_folders and not any(
                    is_test(d + '/header.h') for d in t['exported_dirs']):
                self.providers[t['dir']].add(name)

    @staticmethod
    def target_name(entry):
        entry = re.sub(r'::@\([^)]*\)', '', entry)
        if entry.startswith('$<LINK_ONLY:'):
            return None  # a private link of a static library: nothing its users may include
        if entry.startswith('$<') or entry.startswith('-') or '/' in entry:
            return None
        return entry

    def area_of(self, path):
        folder = os.path.dirname(path)
        while True:
            if folder in self.area_folders:
                return folder
            if not folder:
                return None
            folder = os.path.dirname(folder)

    def area_targets(self, area):
        return {name for folder, names in self.providers.items() if self.area_of(folder + '/x') == area
                for name in names}

    def reachable(self, targets):
        """The targets themselves, what they link, and what each linked target passes on."""
        seen = set(targets)
        stack = [link for name in targets for link in self.targets.get(name, {}).get('links', [])]
        while stack:
            name = stack.pop()
            if name in seen:
                continue
            seen.add(name)
            stack.extend(self.targets.get(name, {}).get('passed_on', []))
        return seen

    def include_path(self, targets):
        dirs = []
        for name in self.reachable(targets):
            t = self.targets.get(name, {})
            for d in (t.get('include_dirs', []) if name in targets else []) + t.get('exported_dirs', []):
                if d not in dirs:
                    dirs.append(d)
        return dirs


class Checker:
    def __init__(self, root, target_map):
        self.root = root
        self.map = target_map
        self.every_include_dir = sorted({d for t in target_map.targets.values()
                                         for d in t['include_dirs'] + t['exported_dirs']})
        self.faults = []

    def exists(self, path):
        return os.path.isfile(os.path.join(self.root, path))

    def resolve(self, including, quoted, name, search_dirs):
        """The tree's file an include names: beside the including file (quoted form), on the
        including file's own include path, else anywhere a library exports; None for a system header."""
        candidates = [os.path.dirname(including)] if quoted else []
        candidates += search_dirs + [d for d in self.every_include_dir if d not in search_dirs]
        for folder in candidates:
            path = os.path.normpath(os.path.join(folder, name)).replace(os.sep, '/')
            if not path.startswith('../') and self.exists(path):
                return path
        return None

    def check_file(self, path):
        area = self.map.area_of(path)
        if area is None:
            return
        own = self.map.targets_of_file.get(path) or self.map.area_targets(area)
        declared = self.map.reachable(own)
        search_dirs = self.map.include_path(own)
        layer, layer_name = layer_of(area)
        with open(os.path.join(self.root, path), errors='replace') as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = self.resolve(path, m.group(1) == '"', m.group(2), search_dirs)
            if header is None:
                continue
            where = f'{path}:{number}: {area} includes {header}'
            if is_test(header):
                self.faults.append(f'{where}: test support is for tests only')
                continue
            other = self.map.area_of(header)
            if other == area:
                continue
            if other is None:
                self.faults.append(f'{where}: the header belongs to no library')
                continue
            other_layer, other_layer_name = layer_of(other)
            if layer is not None and other_layer is not None and other_layer > layer:
                self.faults.append(f'{where}: {other} is in a layer above ({other_layer_name} over {layer_name})')
            elif not (self.map.area_targets(other) & declared):
                libraries = ', '.join(sorted(self.map.area_targets(other)))
                self.faults.append(f'{where}: {area} does not link {other} ({libraries})')

    def run(self):
        for folder, dirs, files in os.walk(self.root):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and
                             not self.is_build_folder(os.path.join(folder, d)))
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(folder, name), self.root).replace(os.sep, '/')
                if not is_test(path):
                    self.check_file(path)
        return self.faults

    @staticmethod
    def is_build_folder(folder):
        return os.path.exists(os.path.join(folder, 'CMakeCache.txt'))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print('usage: check_layering.py SOURCE_ROOT TARGET_MAP', file=sys.stderr)
        return 2
    root = argv[1]
    faults = Checker(root, TargetMap(argv[2], root)).run()
    for fault in faults:
        print(fault)
    print(f'{len(faults)} layering faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
