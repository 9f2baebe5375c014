-- Features named each way the generator knows: by text, by PrintSchema name, by control name,
-- not at all; two texts that come to one name; a text without a letter or digit.
CREATE TABLE CAP_FEATURES_INFO (FeatureID INTEGER PRIMARY KEY, StringID INTEGER);
CREATE TABLE PC_FEATURE (PTFeatureId INTEGER PRIMARY KEY, FeaturePCName TEXT);
CREATE TABLE UI_WIDGETS_INFO (FeatureID INTEGER, CtrlName TEXT);

INSERT INTO CAP_FEATURES_INFO VALUES
  (4118, 100), (4114, 101), (4119, 0), (4120, 0), (4121, 0), (4122, 102), (4123, 103), (4124, 104), (4125, 999);
INSERT INTO PC_FEATURE VALUES (4114, 'PageMediaSize'), (4119, 'PageBorderless'), (4125, '');
INSERT INTO UI_WIDGETS_INFO VALUES (4119, 'Borders'), (4120, 'TreeRoll'), (4120, 'RollWidth'), (4120, '');
