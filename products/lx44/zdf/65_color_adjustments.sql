-- The colour adjustments pop-up (container "AdvancedColorBalanceAdjustments"). The colour page's
-- "Advanced color adjustments" check box (4263) turns the adjustments on for the job and, turned on,
-- opens the pop-up. Its colour part holds the sliders of the adjustments the LX44 has, each under
-- its label, from -50 to 50, its value in a number box beside it (a number typed there moves the
-- slider): the lightness (4166) and the cyan-red, magenta-green and yellow-blue balances
-- (4169-4171; a slider moved towards red takes cyan away). The printer receives the
-- lightness and the balances in the job header while the check box is on. OK ends the pop-up
-- keeping the sliders; Cancel ends it and puts them back as they were when it opened. Both are
-- clicks of the pop-up feature (6551), as the information message's button is.
INSERT INTO UI_WINDOWS_INFO VALUES
  (15, 188, 9516, 30188, 'AdvancedColorBalanceAdjustments');

INSERT INTO UI_WIDGETS_INFO VALUES
  (188, 1492, 1, 4166, 9833, 0, 20166, 19, 0, 'ColorHeading', 3, 0, 0, 0, 0, 0, 0),
  (188, 1498, 1, 4166, 9517, 0, 20166, 19, 0, 'LightnessLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1505, 1, 4166, 9517, 0, 20166, 35, 9517, 'Lightness', 3, 50, -50, 1, 0, 0, 0),
  (188, 1527, 1, 4166, 9517, 0, 20166, 12, 9517, 'LightnessValue', 3, 50, -50, 1, 0, 0, 0),
  (188, 1497, 1, 4169, 9518, 0, 20169, 19, 0, 'CyanRedLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1506, 1, 4169, 9518, 0, 20169, 35, 9518, 'CyanRed', 3, 50, -50, 1, 0, 0, 0),
  (188, 1529, 1, 4169, 9518, 0, 20169, 12, 9518, 'CyanRedValue', 3, 50, -50, 1, 0, 0, 0),
  (188, 1495, 1, 4170, 9519, 0, 20170, 19, 0, 'MagentaGreenLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1507, 1, 4170, 9519, 0, 20170, 35, 9519, 'MagentaGreen', 3, 50, -50, 1, 0, 0, 0),
  (188, 1531, 1, 4170, 9519, 0, 20170, 12, 9519, 'MagentaGreenValue', 3, 50, -50, 1, 0, 0, 0),
  (188, 1496, 1, 4171, 9520, 0, 20171, 19, 0, 'YellowBlueLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1508, 1, 4171, 9520, 0, 20171, 35, 9520, 'YellowBlue', 3, 50, -50, 1, 0, 0, 0),
  (188, 1533, 1, 4171, 9520, 0, 20171, 12, 9520, 'YellowBlueValue', 3, 50, -50, 1, 0, 0, 0),
  (188, 1514, 2, 6551, 9764, 0, 0, 5, 0, 'OKAdjustments', 3, 0, 0, 0, 0, 1, 0),
  (188, 1515, 2, 6551, 9805, 0, 0, 5, 0, 'RevertAdjustments', 3, 0, 0, 0, 0, 2, 0);

-- The check box on the colour page, under the quality level.
UPDATE CAP_FEATURES_INFO SET FeatureState = 3, StringID = 9516, LableId = 9516, HelpID = 20263,
  DefaultDisplayState = 3 WHERE FeatureID = 4263;
INSERT INTO UI_WIDGETS_INFO VALUES
  (102, 1397, 2, 4263, 9516, 0, 20263, 2, 0, 'AdvancedAdjustments', 3, 0, 0, 0, 0, 0, 0);

-- Turning the check box on opens the pop-up.
INSERT INTO CONSTRAINT_PRECONDITION VALUES (426301, 4263, 2, 1);
INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (4263, 426301);
INSERT INTO CONSTRAINT_ACTION VALUES (426301, 4263, 4, 0, '188', '0', 'AdvancedColorBalanceAdjustments');
INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (4263, 426301, 1);
