-- The greyscale adjustments of the colour balance pop-up (container
-- "AdvancedColorBalanceAdjustments", window 188, opened by the colour page's check box 4263:
-- 65_color_adjustments.sql), served by the advanced greyscale feature (class 4260). There the user
-- sets the lightness (4285) and the three tone levels (4286-4288, kept 6 apart), drags a colour
-- point for each tone on its pad (4289-4294, -50..50 from the pad's centre), or lets one point
-- serve all three (4203, option 2); Reset (4283) puts everything back. The before and after pictures
-- (6329, 6328) show the effect on the preview photograph; the pads are drawn by the same feature
-- (6420-6431: disc, ring, knob and swatch of each pad). The disc lies on top of its ring and takes
-- the mouse: it carries the pad's own feature. The printer receives the lightness and the nine tone
-- values in the job header, but only while 4263 is on and greyscale is chosen (the defaults
-- otherwise).

-- The numbers the user sets (default, upper and lower limit, label, help).
WITH number(id, chosen, upper, lower, label, help) AS (VALUES
  (4285, 0, 50, -50, 9816, 20285),
  (4286, 25, 82, 6, 9817, 20286),
  (4287, 50, 88, 12, 9818, 20287),
  (4288, 75, 94, 18, 9819, 20288),
  (4289, 0, 50, -50, 9822, 20289),
  (4290, 0, 50, -50, 9823, 20289),
  (4291, 0, 50, -50, 9820, 20289),
  (4292, 0, 50, -50, 9821, 20289),
  (4293, 0, 50, -50, 9824, 20289),
  (4294, 0, 50, -50, 9825, 20289))
INSERT INTO CAP_FEATURES_INFO
SELECT id, 4260, 3, chosen, chosen, upper, lower, 0, label, label, 0, 0, help, 64, 3, 1, 0 FROM number;

INSERT INTO CAP_FEATURES_INFO VALUES
  (4203, 4260, 3, 2, 2, 0, 0, 0, 9826, 9826, 0, 0, 20203, 0, 3, 0, 0),
  -- The pictures: before on the preview photograph (bitmap 109), after on its greys (110), as a
  -- greyscale job prints it.
  (6328, 4260, 3, 1, 1, 0, 0, 0, 0, 0, 110, 0, 0, 0, 3, 0, 0),
  (6329, 4260, 3, 1, 1, 0, 0, 0, 0, 0, 109, 0, 0, 0, 3, 0, 0);

-- The pads' parts, painted and dragged through the feature.
WITH part(id) AS (VALUES (6420), (6421), (6422), (6423), (6424), (6425), (6426), (6427), (6428), (6429), (6430), (6431))
INSERT INTO CAP_FEATURES_INFO SELECT id, 4260, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0 FROM part;

INSERT INTO CAP_OPTIONS_INFO
SELECT FeatureID, 0, '0', 0, 0, 0, 2, '0', 0 FROM CAP_FEATURES_INFO WHERE FeatureID BETWEEN 4285 AND 4294
UNION ALL
SELECT FeatureID, 1, '', 0, 0, 0, 2, '0', 0 FROM CAP_FEATURES_INFO WHERE FeatureID IN (6328, 6329)
  OR FeatureID BETWEEN 6420 AND 6431;
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4203, 1, 'Separate', 0, 9827, 0, 2, '0', 0),
  (4203, 2, 'SameForAll', 0, 9828, 0, 2, '0', 0);

-- The reset is the greyscale feature's own (served by its class, 4260): its click reaches the
-- feature, and its label says what it does.
UPDATE CAP_FEATURES_INFO SET FeatureState = 3 WHERE FeatureID = 4283;

-- The pop-up's greyscale part, in the place of its colour sliders (65_color_adjustments.sql): a
-- heading, the two pictures with their captions, the three pads each under its tone's name with its
-- swatch and its level below, the lightness, the one-point switch and Reset.
INSERT INTO UI_WIDGETS_INFO VALUES
  (188, 1707, 3, 4285, 9830, 0, 20285, 19, 0, 'GrayscaleHeading', 3, 0, 0, 0, 0, 0, 0),
  (188, 1518, 3, 6329, 9814, 0, 0, 19, 0, 'BeforePictureCaption', 3, 0, 0, 0, 0, 0, 0),
  (188, 1549, 3, 6329, 0, 0, 0, 4, 0, 'BeforePicture', 3, 0, 0, 0, 0, 0, 0),
  (188, 1494, 3, 6328, 9815, 0, 0, 19, 0, 'AfterPictureCaption', 3, 0, 0, 0, 0, 0, 0),
  (188, 1550, 3, 6328, 0, 0, 0, 4, 0, 'AfterPicture', 3, 0, 0, 0, 0, 0, 0),
  (188, 1510, 3, 4286, 9817, 0, 20286, 19, 0, 'HighlightLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1511, 3, 4287, 9818, 0, 20287, 19, 0, 'MidtoneLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1512, 3, 4288, 9819, 0, 20288, 19, 0, 'ShadowLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1709, 3, 6421, 0, 0, 20289, 4, 0, 'HighlightRing', 3, 0, 0, 0, 0, 0, 0),
  (188, 1723, 3, 6420, 0, 0, 20289, 4, 0, 'HighlightDisc', 3, 0, 0, 0, 0, 0, 0),
  (188, 1710, 3, 6422, 0, 0, 20289, 4, 0, 'HighlightKnob', 3, 0, 0, 0, 0, 0, 0),
  (188, 1711, 3, 6423, 0, 0, 20289, 18, 0, 'HighlightSwatch', 3, 0, 0, 0, 0, 0, 0),
  (188, 1713, 3, 6425, 0, 0, 20289, 4, 0, 'MidtoneRing', 3, 0, 0, 0, 0, 0, 0),
  (188, 1712, 3, 6424, 0, 0, 20289, 4, 0, 'MidtoneDisc', 3, 0, 0, 0, 0, 0, 0),
  (188, 1714, 3, 6426, 0, 0, 20289, 4, 0, 'MidtoneKnob', 3, 0, 0, 0, 0, 0, 0),
  (188, 1715, 3, 6427, 0, 0, 20289, 18, 0, 'MidtoneSwatch', 3, 0, 0, 0, 0, 0, 0),
  (188, 1717, 3, 6429, 0, 0, 20289, 4, 0, 'ShadowRing', 3, 0, 0, 0, 0, 0, 0),
  (188, 1716, 3, 6428, 0, 0, 20289, 4, 0, 'ShadowDisc', 3, 0, 0, 0, 0, 0, 0),
  (188, 1718, 3, 6430, 0, 0, 20289, 4, 0, 'ShadowKnob', 3, 0, 0, 0, 0, 0, 0),
  (188, 1719, 3, 6431, 0, 0, 20289, 18, 0, 'ShadowSwatch', 3, 0, 0, 0, 0, 0, 0),
  (188, 1543, 3, 4286, 9829, 0, 20286, 19, 0, 'HighlightLevelLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1536, 3, 4286, 9817, 0, 20286, 39, 9817, 'HighlightLevel', 3, 82, 6, 1, 0, 0, 0),
  (188, 1544, 3, 4287, 9829, 0, 20287, 19, 0, 'MidtoneLevelLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1537, 3, 4287, 9818, 0, 20287, 39, 9818, 'MidtoneLevel', 3, 88, 12, 1, 0, 0, 0),
  (188, 1545, 3, 4288, 9829, 0, 20288, 19, 0, 'ShadowLevelLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1538, 3, 4288, 9819, 0, 20288, 39, 9819, 'ShadowLevel', 3, 94, 18, 1, 0, 0, 0),
  (188, 1491, 3, 4285, 9517, 0, 20285, 19, 0, 'GrayLightnessLabel', 3, 0, 0, 0, 0, 0, 0),
  (188, 1535, 3, 4285, 9517, 0, 20285, 39, 9517, 'GrayLightness', 3, 50, -50, 1, 0, 0, 0),
  (188, 1519, 3, 4203, 9826, 0, 20203, 2, 0, 'SameBalance', 3, 0, 0, 0, 0, 0, 0),
  (188, 1088, 3, 4283, 9831, 0, 20283, 5, 0, 'ResetGrayscale', 3, 0, 0, 0, 0, 0, 0);

-- The pop-up shows the adjustments of the colour mode chosen: in colour the lightness and the
-- balances, in black and white the lightness alone, in greyscale the greyscale part, which lies
-- where the colour sliders lie. Action 12 hides a feature's controls; action 10 shows them again
-- and selects its option, here 9999, which no adjustment holds, so the values set stay as they
-- are. The preconditions are the colour options' (60_constraints.sql: 17 greyscale, 18 colour, 25
-- black and white). Colour is the default mode: the greyscale part starts hidden.
CREATE TEMP TABLE adjustment_group (FeatureID INTEGER, Part TEXT);
INSERT INTO adjustment_group VALUES (4166, 'lightness'), (4169, 'balance'), (4170, 'balance'), (4171, 'balance');
INSERT INTO adjustment_group SELECT DISTINCT FeatureID, 'grey' FROM UI_WIDGETS_INFO WHERE WindowID = 188 AND GroupID = 3;
CREATE TEMP TABLE adjustment_mode (ConstraintID INTEGER, PreconditionID INTEGER, Mode INTEGER, Part TEXT, ActionType INTEGER);
INSERT INTO adjustment_mode VALUES
  (413601, 18, 1, 'lightness', 10), (413601, 18, 1, 'balance', 10), (413601, 18, 1, 'grey', 12),
  (413603, 17, 3, 'lightness', 12), (413603, 17, 3, 'balance', 12), (413603, 17, 3, 'grey', 10),
  (413604, 25, 4, 'lightness', 10), (413604, 25, 4, 'balance', 12), (413604, 25, 4, 'grey', 12);
INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP SELECT DISTINCT ConstraintID, PreconditionID FROM adjustment_mode;
INSERT INTO CONSTRAINT_ACTION
SELECT 4100000 + m.Mode * 10000 + g.FeatureID, g.FeatureID, m.ActionType, 9999, NULL, NULL, NULL
FROM adjustment_mode m JOIN adjustment_group g ON g.Part = m.Part;
INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP
SELECT m.ConstraintID, 4100000 + m.Mode * 10000 + g.FeatureID, 1 FROM adjustment_mode m JOIN adjustment_group g ON g.Part = m.Part;
UPDATE CAP_FEATURES_INFO SET DefaultDisplayState = 0
  WHERE FeatureID IN (SELECT FeatureID FROM adjustment_group WHERE Part = 'grey');
DROP TABLE adjustment_group;
DROP TABLE adjustment_mode;
