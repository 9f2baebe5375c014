-- QuickSets: two more predefined sets beside Default, LineDrawings and Photos, the controls of the
-- save dialog (Save As, Delete, the name box and Save, served by the QuickSet class 4276), the
-- values of every predefined set (FDT4328: one row per feature of the QuickSet list, in the
-- list's order, one column per set named as the set's OptionName), the regional values that
-- replace them (Locale 1 the United States, 2 elsewhere; rows from 99999 up are no features) and
-- the option ids of an older id generation that sets stored by older versions still hold.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4328, 4, 'A1 drawing, plain paper, draft', 0, 9792, 0, 2, '0', 0),
  (4328, 5, 'Poster on photo gloss, best', 0, 9793, 0, 2, '0', 0);

INSERT INTO CAP_FEATURES_INFO VALUES
  (6387, 4276, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6388, 4276, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0),
  (6389, 4276, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 259, 3, 1, 0),
  (6390, 4276, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0);

INSERT INTO CAP_OPTIONS_INFO VALUES
  (6387, 1, 'SaveAs', 0, 0, 0, 2, '0', 0),
  (6388, 1, 'Delete', 0, 0, 0, 2, '0', 0),
  (6389, 1, 'Name', 0, 0, 0, 2, '0', 0),
  (6390, 1, 'Save', 0, 0, 0, 2, '0', 0);

-- Save As opens the save dialog (window 258 of the layout) once the QuickSet feature has emptied
-- its name box.
INSERT INTO CONSTRAINT_PRECONDITION VALUES
  (638701, 6387, 1, 1);

INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES
  (6387, 638701);

INSERT INTO CONSTRAINT_ACTION VALUES
  (638701, 6387, 4, 0, '258', '0', 'QuicksetSavePopUp');

INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES
  (6387, 638701, 1);

-- Paper size, print quality, media type, paper source, orientation, colour and copies; 0 leaves a
-- feature as it is (copies, a number, is always set).
CREATE TABLE FDT4328 (
  FeatureID INTEGER,
  "Default" INTEGER,
  LineDrawings INTEGER,
  Photos INTEGER,
  "A1 drawing, plain paper, draft" INTEGER,
  "Poster on photo gloss, best" INTEGER
);

INSERT INTO FDT4328 VALUES
  (4114, 0, 0, 0, 19, 20),
  (4115, 2, 1, 3, 1, 3),
  (4116, 1, 2, 6, 1, 6),
  (4117, 0, 0, 0, 400, 400),
  (4118, 0, 0, 0, 1, 1),
  (4136, 1, 3, 1, 1, 1),
  (4235, 1, 1, 1, 1, 1);

-- In the United States the drawing and the poster go on architectural D and E sheets.
CREATE TABLE QUICKSET_REGIONAL_OPTIONS (
  FeatureID INTEGER,
  Locale INTEGER,
  "A1 drawing, plain paper, draft" INTEGER,
  "Poster on photo gloss, best" INTEGER
);

INSERT INTO QUICKSET_REGIONAL_OPTIONS VALUES
  (4114, 1, 12, 13),
  (4114, 2, 19, 20),
  (99999, 1, 0, 0),
  (99999, 2, 0, 0);

-- Paper sources and media types of the older id generation.
CREATE TABLE QUICKSET_UPGRADE_MAP (
  Featureid INTEGER,
  OptionID INTEGER,
  Cycle3OptionID INTEGER
);

INSERT INTO QUICKSET_UPGRADE_MAP VALUES
  (4117, 257, 7),
  (4117, 258, 15),
  (4117, 400, 268),
  (4117, 401, 269),
  (4116, 1, 101),
  (4116, 2, 102),
  (4116, 6, 106);
