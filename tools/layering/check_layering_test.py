#!/usr/bin/env python3
"""The layering check on its own small tree (testdata/tree, described by testdata/target-map.json):
it must find an include of an area that is not linked, an include of a layer above and test support
outside a test, and nothing else."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def run_checker(root, target_map):
    return subprocess.run([sys.executable, os.path.join(HERE, 'check_layering.py'), root, target_map],
                          capture_output=True, text=True)


class LayeringCheckTest(unittest.TestCase):
    def test_each_kind_of_fault_is_found_and_nothing_else(self):
        result = run_checker(os.path.join(HERE, 'testdata', 'tree'), os.path.join(HERE, 'testdata', 'target-map.json'))
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            'common/stray/Stray.cpp:2: common/stray includes common/base/Base.h: '
            'common/stray does not link common/base (common_base)',
            'common/upward/Upward.cpp:2: common/upward includes commonrenderextn/engine/raster/Raster.h: '
            'commonrenderextn/engine/raster is in a layer above (engine over common)',
            'common/upward/Upward.cpp:5: common/upward includes common/base/testing/BaseTestSupport.h: '
            'test support is for tests only',
            '3 layering faults',
        ])


if __name__ == '__main__':
    unittest.main()
