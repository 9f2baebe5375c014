-- The custom paper editor (class 4234): the pop-up of the "CustomPaper" container where the user
-- names a paper, types its width and length in inches or millimetres and saves or deletes it. The
-- edit boxes (6012 name, 6017 width, 6018 length) show the display name of option 1; option 2
-- holds the text Cancel brings back. 6015 and 6016 are the range labels beside the size boxes,
-- 6014 the borderless check box (option 2 on), 6013 Save, 6020 Delete, 6021 Cancel, 6022 OK, and
-- 4356 the unit of the sizes (1 inches, the default in the United States; 2 millimetres). The
-- controls are labelled by their widgets; their names start with CustomPaper.
INSERT INTO CAP_FEATURES_INFO VALUES
  (4356, 4234, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 24356, 0, 3, 0, 0),
  (6012, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 26012, 63, 3, 1, 0),
  (6013, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 26013, 0, 2, 0, 0),
  (6014, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 26014, 0, 3, 0, 0),
  (6015, 4234, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 24, 3, 1, 0),
  (6016, 4234, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 24, 3, 1, 0),
  (6017, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 26017, 9, 3, 1, 0),
  (6018, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 26018, 9, 3, 1, 0),
  (6020, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 26020, 0, 0, 0, 0),
  (6021, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6022, 4234, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0);

INSERT INTO CAP_OPTIONS_INFO VALUES
  (4356, 1, 'Inches', 0, 3333, 0, 2, '0', 0),
  (4356, 2, 'Millimeters', 0, 3334, 0, 2, '0', 0),
  (6012, 1, 'Custom', 0, 1018, 0, 2, '0', 0),
  (6012, 2, 'Custom', 0, 1018, 0, 2, '0', 0),
  (6013, 1, 'Save', 0, 0, 0, 2, '0', 0),
  (6014, 1, 'Off', 0, 0, 0, 2, '0', 0),
  (6014, 2, 'On', 0, 0, 0, 2, '0', 0),
  (6015, 1, '', 0, 0, 0, 2, '0', 0),
  (6016, 1, '', 0, 0, 0, 2, '0', 0),
  (6017, 1, '0.00', 0, 0, 0, 2, '0', 0),
  (6017, 2, '0.00', 0, 0, 0, 2, '0', 0),
  (6018, 1, '0.00', 0, 0, 0, 2, '0', 0),
  (6018, 2, '0.00', 0, 0, 0, 2, '0', 0),
  (6020, 1, 'Delete', 0, 0, 0, 2, '0', 0),
  (6021, 1, 'Cancel', 0, 0, 0, 2, '0', 0),
  (6022, 1, 'OK', 0, 0, 0, 2, '0', 0);

-- The pop-up: the name, the unit, width and length with their ranges, borderless, Save and
-- Delete, then OK (which ends the pop-up) and Cancel (which ends it and restores the paper). The
-- buttons' first states are their features' (Save disabled, Delete hidden, OK disabled).
INSERT INTO UI_WINDOWS_INFO VALUES
  (4, 259, 876, 30259, 'CustomPaper');

INSERT INTO UI_WIDGETS_INFO VALUES
  (259, 1812, 1, 6012, 9807, 0, 26012, 19, 0, 'CustomPaperNameLabel', 3, 0, 0, 0, 0, 0, 0),
  (259, 1801, 1, 6012, 9807, 0, 26012, 11, 9807, 'CustomPaperName', 3, 0, 0, 0, 0, 0, 0),
  (259, 1813, 1, 4356, 9810, 0, 24356, 19, 0, 'CustomPaperUnitsLabel', 3, 0, 0, 0, 0, 0, 0),
  (259, 1802, 1, 4356, 9810, 0, 24356, 7, 9810, 'CustomPaperUnits', 3, 0, 0, 0, 0, 0, 0),
  (259, 1814, 2, 6017, 9808, 0, 26017, 19, 0, 'CustomPaperWidthLabel', 3, 0, 0, 0, 0, 0, 0),
  (259, 1803, 2, 6017, 9808, 0, 26017, 11, 9808, 'CustomPaperWidth', 3, 0, 0, 0, 0, 0, 0),
  (259, 1804, 2, 6015, 0, 0, 0, 19, 0, 'CustomPaperWidthRange', 3, 0, 0, 0, 0, 0, 0),
  (259, 1815, 2, 6018, 9809, 0, 26018, 19, 0, 'CustomPaperLengthLabel', 3, 0, 0, 0, 0, 0, 0),
  (259, 1805, 2, 6018, 9809, 0, 26018, 11, 9809, 'CustomPaperLength', 3, 0, 0, 0, 0, 0, 0),
  (259, 1806, 2, 6016, 0, 0, 0, 19, 0, 'CustomPaperLengthRange', 3, 0, 0, 0, 0, 0, 0),
  (259, 1807, 2, 6014, 9811, 0, 26014, 2, 9811, 'CustomPaperBorderless', 3, 0, 0, 0, 0, 0, 0),
  (259, 1808, 3, 6013, 9804, 0, 26013, 5, 0, 'CustomPaperSave', 3, 0, 0, 0, 0, 0, 0),
  (259, 1809, 3, 6020, 9802, 0, 26020, 5, 0, 'CustomPaperDelete', 3, 0, 0, 0, 0, 0, 0),
  (259, 1810, 4, 6022, 9764, 0, 0, 5, 0, 'CustomPaperOK', 3, 0, 0, 0, 0, 1, 0),
  (259, 1811, 4, 6021, 9805, 0, 0, 5, 0, 'CustomPaperCancel', 3, 0, 0, 0, 0, 2, 0);

-- The paper page's custom paper button (6150) opens the pop-up, the editor first filled from the
-- paper chosen (a callback through the name box's feature: a callback on the source feature would
-- end the constraint's actions).
INSERT INTO CONSTRAINT_PRECONDITION VALUES
  (615001, 6150, 1, 1);

INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES
  (6150, 615001);

INSERT INTO CONSTRAINT_ACTION VALUES
  (615001, 6012, 17, 0, '0', '0', '0'),
  (615002, 6150, 4, 0, '259', '0', 'CustomPaper');

INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES
  (6150, 615001, 1),
  (6150, 615002, 2);
