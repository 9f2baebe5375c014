#!/usr/bin/env python3
"""The vocabulary check on its own small tree (testdata/vocabulary): it must find a name with two
values, feature ids written as numbers outside their tables and a settings-value code outside its
owner, and nothing in comments, strings, tests, the factory's table, a key table, a class or string
id or a quantity."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, 'testdata', 'vocabulary')


class VocabularyCheckTest(unittest.TestCase):
    def test_each_kind_of_fault_is_found_and_nothing_else(self):
        result = subprocess.run([sys.executable, os.path.join(HERE, 'check_vocabulary.py'), os.path.join(DATA, 'tree'),
                                 os.path.join(DATA, 'FeatureIds.h')], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines(), [
            'common/settings/SettingsKeyCatalogue.h:3: feature id 4116 written as a number; its name is kFeatureMediaType',
            'uiplugin/right/Right.cpp:7: paper-source code kSheetSource declared outside common/settings/',
            'uiplugin/right/Right.cpp:4: feature id 4114 written as a number; its name is kFeaturePaperSize',
            'uiplugin/right/Right.cpp:5: feature id 4371 written as a number; its name is kFeatureStampPreview',
            'uiplugin/right/Right.cpp:6: feature id 4114 written as a number; its name is kFeaturePaperSize',
            'uiplugin/right/Right.cpp:6: feature id 4116 written as a number; its name is kFeatureMediaType',
            'uiplugin/right/Right.h:4: feature id 4116 written as a number; its name is kFeatureMediaType',
            'Hidden has 2 values: 0 at uiplugin/left/Left.h:3; 1 at uiplugin/right/Right.h:3',
            'Preview has 2 values: 4114 at uiplugin/left/Left.h:4; 4116 at uiplugin/right/Right.h:4',
            '9 vocabulary faults',
        ])


if __name__ == '__main__':
    unittest.main()
