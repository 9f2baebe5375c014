-- The colour adjustments pop-up (container "AdvancedColorBalanceAdjustments"): the colour page's
-- "Advanced color adjustments" check box (4166), turned on, opens it. It holds the sliders of the
-- adjustments the LX44 has, lightness (4167) and the cyan-red, magenta-green and yellow-blue
-- balances (4168-4170), each under its label, from -50 to 50. OK ends the pop-up keeping the
-- sliders; Cancel ends it and puts them back as they were when it opened. Both are clicks of the
-- pop-up feature (6551), as the information message's button is.
INSERT INTO UI_WINDOWS_INFO VALUES
  (15, 188, 9516, 30188, 'AdvancedColorBalanceAdjustments');

INSERT INTO UI_WIDGETS_INFO VALUES
  (188, 1492, 1, 4166, 9833, 0, 20166, 19, 0, 'ColorHeading', 3, 0, 0, 0, 0, 0, 0),
  (188, 1498, 1, 4167, 9517, 0, 20167, 19, 0, 'LightnessLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1505, 1, 4167, 9517, 0, 20167, 35, 9517, 'Lightness', 3, 50, -50, 1, 0, 0, 0),
  (188, 1497, 1, 4168, 9518, 0, 20168, 19, 0, 'CyanRedLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1506, 1, 4168, 9518, 0, 20168, 35, 9518, 'CyanRed', 3, 50, -50, 1, 0, 0, 0),
  (188, 1495, 1, 4169, 9519, 0, 20169, 19, 0, 'MagentaGreenLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1507, 1, 4169, 9519, 0, 20169, 35, 9519, 'MagentaGreen', 3, 50, -50, 1, 0, 0, 0),
  (188, 1496, 1, 4170, 9520, 0, 20170, 19, 0, 'YellowBlueLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1508, 1, 4170, 9520, 0, 20170, 35, 9520, 'YellowBlue', 3, 50, -50, 1, 0, 0, 0),
  (188, 1514, 2, 6551, 9764, 0, 0, 5, 0, 'OKAdjustments', 3, 0, 0, 0, 0, 1, 0),
  (188, 1515, 2, 6551, 9805, 0, 0, 5, 0, 'RevertAdjustments', 3, 0, 0, 0, 0, 2, 0);

-- Turning the check box on opens the pop-up.
INSERT INTO CONSTRAINT_PRECONDITION VALUES (416601, 4166, 2, 1);
INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES (4166, 416601);
INSERT INTO CONSTRAINT_ACTION VALUES (416601, 4166, 4, 0, '188', '0', 'AdvancedColorBalanceAdjustments');
INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES (4166, 416601, 1);
