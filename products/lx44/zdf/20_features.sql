-- Features and options of the LX44 as the feature snapshot, the ticket managers and the
-- PrintSchema handlers read them. Every id column is INTEGER so that the readers' quoted and
-- bound literals ("4117", '4314') compare as numbers. Column names are spelled as the readers
-- spell them.
CREATE TABLE CAP_FEATURES_INFO (
  FeatureID INTEGER PRIMARY KEY,
  ClassID INTEGER,
  FeatureState INTEGER,
  DefaultOption INTEGER,
  DefaultNonUS INTEGER,
  RangeMax INTEGER,
  RangeMin INTEGER,
  uiDataStore INTEGER,
  StringID INTEGER,
  LableId INTEGER,
  BitmapID INTEGER,
  IconID INTEGER,
  HelpID INTEGER,
  OptionNameLenghtLimit INTEGER,
  DefaultDisplayState INTEGER,
  IsFeatureUserInput INTEGER,
  CategoryID INTEGER
);

-- OptionID is the option's number within its feature; Category is text (the input sources carry
-- the printer's name of the input there).
CREATE TABLE CAP_OPTIONS_INFO (
  FeatureID INTEGER,
  OptionID INTEGER,
  OptionName TEXT,
  BitmapID INTEGER,
  StringID INTEGER,
  IconID INTEGER,
  OptionState INTEGER,
  Category TEXT,
  PTIdentityOption INTEGER,
  PRIMARY KEY (FeatureID, OptionID)
);

-- PrintSchema names of features and options; a feature or option without a row stays out of
-- PrintTickets and PrintCapabilities.
CREATE TABLE PC_FEATURE (
  PTFeatureId INTEGER PRIMARY KEY,
  Schema TEXT,
  FeaturePCName TEXT,
  PTDisplayName TEXT
);

CREATE TABLE PC_OPTION (
  PTFeatureId INTEGER,
  PTOptionId INTEGER,
  Schema TEXT,
  OptionPCName TEXT,
  PTDisplayName TEXT,
  PRIMARY KEY (PTFeatureId, PTOptionId)
);

-- Paper size (4114), media type (4116), paper source (4117), roll width (4314). Defaults: US
-- Letter / non-US A4, plain paper, automatic source, the widest roll.
INSERT INTO CAP_FEATURES_INFO VALUES
  (4114, 4114, 3, 1, 3, 0, 0, 0, 3455, 3455, 0, 0, 0, 0, 3, 0, 0),
  (4116, 4116, 3, 1, 1, 0, 0, 0, 3154, 3154, 0, 0, 0, 0, 3, 0, 0),
  (4117, 4117, 3, 257, 257, 0, 0, 0, 3023, 3023, 0, 0, 0, 0, 3, 0, 0),
  (4314, 4314, 1, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Paper sizes: the standard papers of the paper-size table that a 44-inch roll takes, and the
-- support option 99999 of the custom and oversize papers.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4114, 1, 'Letter', 0, 3470, 0, 3, '0', 0),
  (4114, 2, 'Legal', 0, 3472, 0, 3, '0', 0),
  (4114, 3, 'A4', 0, 3477, 0, 3, '0', 0),
  (4114, 4, 'Tabloid', 0, 5057, 0, 3, '0', 0),
  (4114, 5, 'ANSI C', 0, 5663, 0, 3, '0', 0),
  (4114, 6, 'ANSI D', 0, 5664, 0, 3, '0', 0),
  (4114, 7, 'ANSI E', 0, 5665, 0, 3, '0', 0),
  (4114, 8, 'ANSI F', 0, 5666, 0, 3, '0', 0),
  (4114, 9, 'Arch A', 0, 4527, 0, 3, '0', 0),
  (4114, 10, 'Arch B', 0, 4528, 0, 3, '0', 0),
  (4114, 11, 'Arch C', 0, 4529, 0, 3, '0', 0),
  (4114, 12, 'Arch D', 0, 4530, 0, 3, '0', 0),
  (4114, 13, 'Arch E', 0, 4531, 0, 3, '0', 0),
  (4114, 14, 'Arch E1', 0, 4866, 0, 3, '0', 0),
  (4114, 15, 'Arch E2', 0, 4867, 0, 3, '0', 0),
  (4114, 16, 'Arch E3', 0, 4868, 0, 3, '0', 0),
  (4114, 17, 'A3', 0, 3475, 0, 3, '0', 0),
  (4114, 18, 'A2', 0, 3663, 0, 3, '0', 0),
  (4114, 19, 'A1', 0, 5670, 0, 3, '0', 0),
  (4114, 20, 'A0', 0, 5671, 0, 3, '0', 0),
  (4114, 21, 'B4 (ISO)', 0, 5673, 0, 3, '0', 0),
  (4114, 22, 'B3 (ISO)', 0, 5674, 0, 3, '0', 0),
  (4114, 23, 'B2 (ISO)', 0, 5675, 0, 3, '0', 0),
  (4114, 24, 'B1 (ISO)', 0, 6047, 0, 3, '0', 0),
  (4114, 25, 'B0 (ISO)', 0, 5676, 0, 3, '0', 0),
  (4114, 26, 'B4 (JIS)', 0, 3479, 0, 3, '0', 0),
  (4114, 27, 'B3 (JIS)', 0, 5683, 0, 3, '0', 0),
  (4114, 28, 'B2 (JIS)', 0, 5684, 0, 3, '0', 0),
  (4114, 29, 'B1 (JIS)', 0, 5685, 0, 3, '0', 0),
  (4114, 30, 'B0 (JIS)', 0, 5686, 0, 3, '0', 0),
  (4114, 31, '10 x 12 in', 0, 6722, 0, 3, '0', 0),
  (4114, 32, '10 x 15 in', 0, 6723, 0, 3, '0', 0),
  (4114, 33, '11 x 14 in', 0, 6724, 0, 3, '0', 0),
  (4114, 34, '12 x 16 in', 0, 6725, 0, 3, '0', 0),
  (4114, 35, '14 x 17 in', 0, 6726, 0, 3, '0', 0),
  (4114, 36, '14 x 18 in', 0, 6727, 0, 3, '0', 0),
  (4114, 37, '16 x 20 in', 0, 6728, 0, 3, '0', 0),
  (4114, 38, '18 x 22 in', 0, 6729, 0, 3, '0', 0),
  (4114, 39, '20 x 24 in', 0, 6730, 0, 3, '0', 0),
  (4114, 40, '22 x 28 in', 0, 6731, 0, 3, '0', 0),
  (4114, 41, '24 x 30 in', 0, 6732, 0, 3, '0', 0),
  (4114, 42, '30 x 40 cm', 0, 6733, 0, 3, '0', 0),
  (4114, 43, '30 x 45 cm', 0, 6734, 0, 3, '0', 0),
  (4114, 44, '40 x 60 cm', 0, 6735, 0, 3, '0', 0),
  (4114, 45, '60 x 90 cm', 0, 6736, 0, 3, '0', 0),
  (4114, 46, '50 x 76 cm', 0, 6737, 0, 3, '0', 0),
  (4114, 47, 'Super B', 0, 4889, 0, 3, '0', 0),
  (4114, 48, 'Super C', 0, 5688, 0, 3, '0', 0),
  (4114, 49, 'Super D', 0, 5689, 0, 3, '0', 0),
  (4114, 99999, 'Support', 0, 0, 0, 3, '8', 0);

-- Media types; Category is the media group (option of 4159) that follows the media type.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4116, 1, 'Plain Paper', 0, 9101, 0, 3, '1', 0),
  (4116, 2, 'Bright White Bond', 0, 9102, 0, 3, '1', 0),
  (4116, 3, 'Coated Paper', 0, 9103, 0, 3, '2', 0),
  (4116, 4, 'Heavyweight Coated Paper', 0, 9104, 0, 3, '2', 0),
  (4116, 5, 'Super Heavyweight Matte', 0, 9105, 0, 3, '2', 0),
  (4116, 6, 'Photo Gloss', 0, 9106, 0, 3, '3', 0),
  (4116, 7, 'Photo Satin', 0, 9107, 0, 3, '3', 0),
  (4116, 8, 'Clear Film', 0, 9108, 0, 3, '4', 0),
  (4116, 9, 'Natural Tracing Paper', 0, 9109, 0, 3, '5', 0),
  (4116, 10, 'Vellum', 0, 9110, 0, 3, '5', 0),
  (4116, 11, 'Backlit Display Film', 0, 9111, 0, 3, '9', 0),
  (4116, 78, 'Recycled Bond', 0, 9178, 0, 3, '1', 0),
  (4116, 81, 'Canvas', 0, 9181, 0, 3, '6', 0);

-- Paper sources: automatic selection, the sheet and tray inputs and six rolls; Category is the
-- printer's name of the input.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4117, 257, 'Automatically select', 0, 9257, 0, 3, 'AUTO', 0),
  (4117, 258, 'Sheet', 0, 9258, 0, 3, 'SHEET', 0),
  (4117, 259, 'Tray', 0, 9259, 0, 3, 'TRAY', 0),
  (4117, 400, 'Roll 1', 0, 9400, 0, 3, 'ROLL1', 0),
  (4117, 401, 'Roll 2', 0, 9401, 0, 3, 'ROLL2', 0),
  (4117, 402, 'Roll 3', 0, 9402, 0, 3, 'ROLL3', 0),
  (4117, 403, 'Roll 4', 0, 9403, 0, 3, 'ROLL4', 0),
  (4117, 404, 'Roll 5', 0, 9404, 0, 3, 'ROLL5', 0),
  (4117, 405, 'Roll 6', 0, 9405, 0, 3, 'ROLL6', 0);

-- Roll widths: options of the roll-width table that fit the widest roll (44 in); the names are
-- shown as they stand.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4314, 1, 'Any roll', 0, 0, 0, 3, '0', 0),
  (4314, 2, '17 in', 0, 0, 0, 3, '0', 0),
  (4314, 3, '18 in', 0, 0, 0, 3, '0', 0),
  (4314, 4, '24 in', 0, 0, 0, 3, '0', 0),
  (4314, 5, '30 in', 0, 0, 0, 3, '0', 0),
  (4314, 6, '36 in', 0, 0, 0, 3, '0', 0),
  (4314, 7, '42 in', 0, 0, 0, 3, '0', 0),
  (4314, 8, '44 in', 0, 0, 0, 3, '0', 0),
  (4314, 13, '841 mm (A0)', 0, 0, 0, 3, '0', 0),
  (4314, 14, '594 mm (A1)', 0, 0, 0, 3, '0', 0),
  (4314, 15, '420 mm (A2)', 0, 0, 0, 3, '0', 0),
  (4314, 16, '728 mm (B1)', 0, 0, 0, 3, '0', 0),
  (4314, 17, '1030 mm (B0)', 0, 0, 0, 3, '0', 0),
  (4314, 18, '40 in', 0, 0, 0, 3, '0', 0);

INSERT INTO PC_FEATURE VALUES
  (4114, 'psk:', 'PageMediaSize', 'Paper size'),
  (4116, 'psk:', 'PageMediaType', 'Media type'),
  (4117, 'psk:', 'JobInputBin', 'Paper source');

INSERT INTO PC_OPTION VALUES
  (4114, 1, 'psk:', 'NorthAmericaLetter', 'Letter'),
  (4114, 2, 'psk:', 'NorthAmericaLegal', 'Legal'),
  (4114, 3, 'psk:', 'ISOA4', 'A4'),
  (4114, 4, 'psk:', 'NorthAmericaTabloid', 'Tabloid'),
  (4114, 5, 'psk:', 'NorthAmericaCSheet', 'ANSI C'),
  (4114, 6, 'psk:', 'NorthAmericaDSheet', 'ANSI D'),
  (4114, 7, 'psk:', 'NorthAmericaESheet', 'ANSI E'),
  (4114, 8, 'ns0000:', 'NorthAmericaFSheet', 'ANSI F'),
  (4114, 9, 'psk:', 'NorthAmericaArchitectureASheet', 'Arch A'),
  (4114, 10, 'psk:', 'NorthAmericaArchitectureBSheet', 'Arch B'),
  (4114, 11, 'psk:', 'NorthAmericaArchitectureCSheet', 'Arch C'),
  (4114, 12, 'psk:', 'NorthAmericaArchitectureDSheet', 'Arch D'),
  (4114, 13, 'psk:', 'NorthAmericaArchitectureESheet', 'Arch E'),
  (4114, 14, 'ns0000:', 'NorthAmericaArchitectureE1Sheet', 'Arch E1'),
  (4114, 15, 'ns0000:', 'NorthAmericaArchitectureE2Sheet', 'Arch E2'),
  (4114, 16, 'ns0000:', 'NorthAmericaArchitectureE3Sheet', 'Arch E3'),
  (4114, 17, 'psk:', 'ISOA3', 'A3'),
  (4114, 18, 'psk:', 'ISOA2', 'A2'),
  (4114, 19, 'psk:', 'ISOA1', 'A1'),
  (4114, 20, 'psk:', 'ISOA0', 'A0'),
  (4114, 21, 'psk:', 'ISOB4', 'B4 (ISO)'),
  (4114, 22, 'psk:', 'ISOB3', 'B3 (ISO)'),
  (4114, 23, 'psk:', 'ISOB2', 'B2 (ISO)'),
  (4114, 24, 'psk:', 'ISOB1', 'B1 (ISO)'),
  (4114, 25, 'psk:', 'ISOB0', 'B0 (ISO)'),
  (4114, 26, 'psk:', 'JISB4', 'B4 (JIS)'),
  (4114, 27, 'psk:', 'JISB3', 'B3 (JIS)'),
  (4114, 28, 'psk:', 'JISB2', 'B2 (JIS)'),
  (4114, 29, 'psk:', 'JISB1', 'B1 (JIS)'),
  (4114, 30, 'psk:', 'JISB0', 'B0 (JIS)'),
  (4114, 31, 'psk:', 'NorthAmerica10x12', '10 x 12 in'),
  (4114, 32, 'ns0000:', 'NorthAmerica10x15', '10 x 15 in'),
  (4114, 33, 'ns0000:', 'NorthAmerica11x14', '11 x 14 in'),
  (4114, 34, 'ns0000:', 'NorthAmerica12x16', '12 x 16 in'),
  (4114, 35, 'psk:', 'NorthAmerica14x17', '14 x 17 in'),
  (4114, 36, 'ns0000:', 'NorthAmerica14x18', '14 x 18 in'),
  (4114, 37, 'ns0000:', 'NorthAmerica16x20', '16 x 20 in'),
  (4114, 38, 'ns0000:', 'NorthAmerica18x22', '18 x 22 in'),
  (4114, 39, 'ns0000:', 'NorthAmerica20x24', '20 x 24 in'),
  (4114, 40, 'ns0000:', 'NorthAmerica22x28', '22 x 28 in'),
  (4114, 41, 'ns0000:', 'NorthAmerica24x30', '24 x 30 in'),
  (4114, 42, 'ns0000:', 'OtherMetric30x40cm', '30 x 40 cm'),
  (4114, 43, 'ns0000:', 'OtherMetric30x45cm', '30 x 45 cm'),
  (4114, 44, 'ns0000:', 'OtherMetric40x60cm', '40 x 60 cm'),
  (4114, 45, 'ns0000:', 'OtherMetric60x90cm', '60 x 90 cm'),
  (4114, 46, 'ns0000:', 'OtherMetric50x76cm', '50 x 76 cm'),
  (4114, 47, 'ns0000:', 'NorthAmericaSuperB13x19', 'Super B'),
  (4114, 48, 'ns0000:', 'NorthAmericaSuperC', 'Super C'),
  (4114, 49, 'ns0000:', 'NorthAmericaSuperD', 'Super D'),
  (4116, 1, 'psk:', 'Plain', 'Plain Paper'),
  (4116, 2, 'psk:', 'Bond', 'Bright White Bond'),
  (4116, 6, 'psk:', 'PhotographicGlossy', 'Photo Gloss'),
  (4116, 7, 'psk:', 'PhotographicSatin', 'Photo Satin'),
  (4116, 8, 'psk:', 'TransparencyFilm', 'Clear Film'),
  (4116, 3, 'ns0000:', 'CoatedPaper', 'Coated Paper'),
  (4116, 4, 'ns0000:', 'HeavyweightCoatedPaper', 'Heavyweight Coated Paper'),
  (4116, 5, 'ns0000:', 'SuperHeavyweightMatte', 'Super Heavyweight Matte'),
  (4116, 9, 'ns0000:', 'NaturalTracingPaper', 'Natural Tracing Paper'),
  (4116, 10, 'ns0000:', 'Vellum', 'Vellum'),
  (4116, 11, 'psk:', 'BackPrintFilm', 'Backlit Display Film'),
  (4116, 78, 'ns0000:', 'RecycledBond', 'Recycled Bond'),
  (4116, 81, 'ns0000:', 'Canvas', 'Canvas'),
  (4117, 257, 'psk:', 'AutoSelect', 'Automatically select'),
  (4117, 258, 'psk:', 'Manual', 'Sheet'),
  (4117, 259, 'psk:', 'Tray', 'Tray'),
  (4117, 400, 'psk:', 'Roll', 'Roll 1'),
  (4117, 401, 'ns0000:', 'Roll2', 'Roll 2'),
  (4117, 402, 'ns0000:', 'Roll3', 'Roll 3'),
  (4117, 403, 'ns0000:', 'Roll4', 'Roll 4'),
  (4117, 404, 'ns0000:', 'Roll5', 'Roll 5'),
  (4117, 405, 'ns0000:', 'Roll6', 'Roll 6');
