-- Constraints of the LX44: combinations of settings the printer cannot honour and what the driver
-- does about them. A constraint holds when all of its preconditions hold (ConditionType 1: the
-- feature's current option is OptionID; 2: it is not); its actions then run in ActionExecutionSeq
-- order. ActionData texts are decimal numbers or names; ActionData3 "1" gates an action on a
-- devmode having been imported.
CREATE TABLE CONSTRAINT_PRECONDITION (
  PreConditionID INTEGER PRIMARY KEY,
  FeatureID INTEGER,
  OptionID INTEGER,
  ConditionType INTEGER
);

CREATE TABLE CONSTRAINT_PRECONDITION_RELATIONSHIP (
  ConstraintID INTEGER,
  PreconditionID INTEGER
);

CREATE TABLE CONSTRAINT_ACTION (
  ActionID INTEGER PRIMARY KEY,
  FeatureID INTEGER,
  ActionType INTEGER,
  OptionID INTEGER,
  ActionData1 TEXT,
  ActionData2 TEXT,
  ActionData3 TEXT
);

CREATE TABLE CONSTRAINT_ACTION_RELATIONSHIP (
  ConstraintID INTEGER,
  ActionId INTEGER,
  ActionExecutionSeq INTEGER
);

-- Application conditions: every row must hold for the settings to count as met, and the job may
-- then be spooled as RAW data (Condition 1: the current option must differ from OptionID; any
-- other non-zero value: it must equal it). The features listed are also those a job cannot have
-- when it goes to a file port, when the printer prints directly or when the application's flags
-- ask for it (0x20): the application-flags feature then resets each to its default and hides it,
-- so a row's default option should meet its condition.
CREATE TABLE FDT4318 (
  FeatureID TEXT,
  OptionID TEXT,
  Condition INTEGER
);

INSERT INTO CONSTRAINT_PRECONDITION VALUES
  (1, 4116, 1, 1),      -- plain paper
  (2, 4116, 6, 2),      -- not photo gloss
  (3, 4116, 7, 2),      -- not photo satin
  (4, 4116, 6, 1),      -- photo gloss
  (5, 4314, 2, 1),      -- a 17-inch roll
  (6, 4314, 8, 1),      -- a 44-inch roll
  (7, 4116, 11, 1),     -- backlit display film
  (8, 4117, 258, 1),    -- sheet input
  (9, 4117, 259, 1),    -- tray input
  (10, 4117, 400, 1),   -- roll 1
  (11, 4117, 257, 1),   -- automatic input
  (12, 4236, 2, 1),     -- collated
  (13, 4236, 1, 1),     -- not collated
  (14, 4218, 2, 1),
  (15, 4218, 1, 1),
  (16, 4115, 1, 1),     -- fast quality
  (17, 4136, 3, 1),     -- grayscale
  (18, 4136, 1, 1),     -- colour
  (19, 4118, 2, 1),     -- landscape
  (20, 4116, 9, 1),     -- natural tracing paper
  (21, 4116, 10, 1),    -- vellum
  (22, 4119, 2, 1),     -- borderless
  (23, 4116, 81, 1),    -- canvas
  (24, 4120, 2, 1),     -- print document on another paper
  (25, 4136, 4, 1),     -- black and white
  (26, 4115, 3, 1),     -- best quality
  (27, 4115, 5, 1),     -- maximum detail quality
  (28, 4115, 5, 2),     -- any other quality
  (29, 4123, 300, 1),   -- 300 dpi
  (30, 4123, 600, 1),   -- 600 dpi
  (31, 4123, 1200, 1),  -- 1200 dpi
  (32, 4116, 1, 2),     -- not plain paper
  (33, 4235, 1, 2),     -- more than one copy
  (34, 4115, 2, 1),     -- normal quality
  (35, 4115, 3, 2),     -- any other quality than best
  (36, 4119, 1, 1),     -- not borderless
  (37, 4331, 4, 1),     -- a job stored under a PIN
  (38, 4331, 4, 2),     -- any other job storage
  (39, 4116, 11, 2),    -- not backlit display film
  (40, 4116, 7, 1),     -- photo satin
  (41, 4229, 1, 1),     -- the basket
  (42, 4229, 1, 2);     -- any other output destination

INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES
  (1, 1),
  (2, 2), (2, 3),
  (3, 4),
  (4, 5),
  (5, 6),
  (6, 7),
  (7, 8),
  (8, 9),
  (9, 10),
  (10, 11),
  (11, 12),
  (12, 13),
  (13, 14),
  (14, 15),
  (15, 16),
  (16, 17),
  (17, 18),
  (18, 19),
  (19, 20),
  (20, 21),
  (21, 22),
  (22, 23), (22, 35),
  (23, 24),
  (24, 25),
  (25, 26),
  (26, 27),
  (27, 28),
  (28, 29),
  (29, 30),
  (30, 31),
  (31, 32),
  -- Uncollated copies reset the page order only when there are copies: one copy is no stack.
  (12, 33),
  (32, 34),
  (33, 35),
  -- Maximum detail on media other than photo: preconditions 2, 3 and 27 together.
  (34, 2), (34, 3), (34, 27),
  (35, 36),
  (36, 37),
  (37, 38),
  (38, 39),
  (39, 40),
  (40, 41),
  (41, 42);

INSERT INTO CONSTRAINT_ACTION VALUES
  -- 1: no borderless printing on plain paper; the help bubble beside the box says why.
  (101, 4119, 9, 2, NULL, NULL, NULL),
  (102, 4119, 22, 1, NULL, NULL, NULL),
  (103, 6603, 17, 0, '9847;9848;', NULL, NULL),
  (104, 6603, 10, 0, NULL, NULL, NULL),
  -- 2: maximum detail only on photo media.
  (201, 4115, 2, 5, NULL, NULL, NULL),
  -- 3: photo gloss brings maximum detail back.
  (301, 4115, 8, 5, NULL, NULL, NULL),
  -- 4: a 17-inch roll is narrower than ANSI D and ANSI E: both marked yellow.
  (401, 4114, 5, 6, '9801', NULL, NULL),
  (402, 4114, 5, 7, '9801', NULL, NULL),
  -- 5: a 44-inch roll takes them again.
  (501, 4114, 18, 6, NULL, NULL, NULL),
  (502, 4114, 18, 7, NULL, NULL, NULL),
  -- 6: backlit film is not fed from the tray.
  (601, 4117, 7, 259, NULL, NULL, NULL),
  -- 7-10: the roll width follows the input: hidden for sheets and the tray, 44 in for roll 1,
  -- "any roll" and fixed for automatic selection.
  (701, 4314, 12, 0, NULL, NULL, NULL),
  (801, 4314, 13, 0, NULL, NULL, NULL),
  (901, 4314, 10, 8, NULL, NULL, NULL),
  (1001, 4314, 11, 1, NULL, NULL, NULL),
  -- 11-12: collated copies print front to back; uncollated ones reset the user's page order.
  (1101, 4226, 19, 1, NULL, NULL, NULL),
  (1201, 4226, 20, 2, NULL, NULL, NULL),
  -- 13-14: the output destination: the user's choice back, or the default.
  (1301, 4229, 21, 0, NULL, NULL, NULL),
  (1401, 4229, 23, 0, NULL, NULL, NULL),
  -- 15: fast quality uses the first quality level, also while the sheets are built; the
  -- resolution follows the print mode the quality makes (here and in 25, 26, 32 and 33).
  (1501, 4205, 26, 1, NULL, NULL, NULL),
  (1502, 4123, 17, 0, NULL, NULL, NULL),
  -- 16-17: grayscale leaves the rendering intent pending; colour settles it.
  (1601, 4139, 29, 0, NULL, NULL, NULL),
  (1701, 4139, 30, 0, NULL, NULL, NULL),
  -- 18: landscape refreshes the paper dimensions.
  (1801, 4211, 25, 1, NULL, NULL, NULL),
  (1802, 4114, 24, 0, NULL, NULL, NULL),
  (1803, 4120, 6, 0, NULL, NULL, NULL),
  (1804, 4120, 16, 0, NULL, NULL, NULL),
  -- 19-20: tracing paper marks best quality as questionable; vellum clears the mark.
  (1901, 4115, 27, 3, '9802', NULL, NULL),
  (2001, 4115, 28, 3, NULL, NULL, NULL),
  -- 21: borderless printing trims the edges: the user is told, and the page is laid out without
  -- margins.
  (2101, 4119, 3, 0, '9760', '9761', NULL),
  (2102, 4271, 1, 2, NULL, NULL, NULL),
  -- 22: canvas wants the best quality: canvas picked at another quality opens the conflict window
  -- (its container holds window 216), which names both settings; its OK keeps the canvas and its
  -- Undo takes it back.
  (2201, 4116, 4, 0, '216', '0', 'Feature unavailable'),
  -- 23: printing on another paper: the target paper's feature object is told.
  (2301, 4121, 17, 0, 'TargetPaper', '0', '0'),
  -- 24: black and white leaves colour management to the printer, only after a devmode
  -- import.
  (2401, 4138, 22, 3, NULL, NULL, '1'),
  -- 25: best quality selects the fourth quality level and more passes (not while the sheets are
  -- built).
  (2501, 4205, 1, 4, NULL, NULL, NULL),
  (2503, 4213, 1, 2, NULL, NULL, NULL),
  (2502, 4123, 17, 0, NULL, NULL, NULL),
  -- 26-27: the maximum-detail quality switches the printer's maximum detail on, any other
  -- quality switches it off.
  (2601, 4268, 1, 2, NULL, NULL, NULL),
  (2602, 4123, 17, 0, NULL, NULL, NULL),
  (2701, 4268, 1, 1, NULL, NULL, NULL),
  -- 28-30: the page is rasterised at the resolution chosen, which the job header names.
  (2801, 4174, 1, 300, NULL, NULL, NULL),
  (2901, 4174, 1, 600, NULL, NULL, NULL),
  (3001, 4174, 1, 1200, NULL, NULL, NULL),
  -- 31: any other media than plain paper takes borderless printing again, and the help bubble
  -- goes with its lines.
  (3101, 4119, 8, 2, NULL, NULL, NULL),
  (3102, 6603, 17, 0, '1', NULL, NULL),
  (3103, 6603, 12, 0, NULL, NULL, NULL),
  -- 32: normal quality selects the second quality level (not while the sheets are built).
  (3201, 4205, 1, 2, NULL, NULL, NULL),
  (3202, 4123, 17, 0, NULL, NULL, NULL),
  -- 33: any other quality prints in the usual number of passes.
  (3301, 4213, 1, 1, NULL, NULL, NULL),
  (3302, 4123, 17, 0, NULL, NULL, NULL),
  -- 34: maximum detail left on media other than photo gives way to the default quality, as a
  -- choice of it there is refused (2); the quality's own constraints then set the print mode.
  (3401, 4115, 23, 0, NULL, NULL, NULL),
  -- 35: printing with margins lays the page out with margins again (21 took them away), whether
  -- a person turns borderless printing off or a constraint does.
  (3501, 4271, 1, 1, NULL, NULL, NULL),
  -- 36-37: the PIN box is shown while a job is stored under a PIN, hidden otherwise.
  (3601, 5944, 10, 0, NULL, NULL, NULL),
  (3701, 5944, 12, 0, NULL, NULL, NULL),
  -- 38: any other media than backlit film are fed from the tray again (6 took it away).
  (3801, 4117, 8, 259, NULL, NULL, NULL),
  -- 39: photo satin, the other photo medium, brings maximum detail back too (2 took it away).
  (3901, 4115, 8, 5, NULL, NULL, NULL),
  -- 40: the basket holds no job for attended printing: hold off, its box greyed (as the page's
  -- own object does on the page).
  (4001, 4278, 9, 2, NULL, NULL, NULL),
  (4002, 4278, 22, 1, NULL, NULL, NULL),
  -- 41: any other destination takes the hold again.
  (4101, 4278, 8, 2, NULL, NULL, NULL);

INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES
  (1, 101, 1), (1, 102, 2), (1, 103, 3), (1, 104, 4),
  (2, 201, 1),
  (3, 301, 1),
  (4, 401, 1), (4, 402, 2),
  (5, 501, 1), (5, 502, 2),
  (6, 601, 1),
  (7, 701, 1),
  (8, 801, 1),
  (9, 901, 1),
  (10, 1001, 1),
  (11, 1101, 1),
  (12, 1201, 1),
  (13, 1301, 1),
  (14, 1401, 1),
  (15, 1501, 1), (15, 1502, 2),
  (16, 1601, 1),
  (17, 1701, 1),
  (18, 1801, 1), (18, 1802, 2), (18, 1803, 3), (18, 1804, 4),
  (19, 1901, 1),
  (20, 2001, 1),
  (21, 2101, 1), (21, 2102, 2),
  (22, 2201, 1),
  (23, 2301, 1),
  (24, 2401, 1),
  (25, 2501, 1), (25, 2503, 2), (25, 2502, 3),
  (26, 2601, 1), (26, 2602, 2),
  (27, 2701, 1),
  (28, 2801, 1),
  (29, 2901, 1),
  (30, 3001, 1),
  (31, 3101, 1), (31, 3102, 2), (31, 3103, 3),
  (32, 3201, 1), (32, 3202, 2),
  (33, 3301, 1), (33, 3302, 2),
  (34, 3401, 1),
  (35, 3501, 1),
  (36, 3601, 1),
  (37, 3701, 1),
  (38, 3801, 1),
  (39, 3901, 1),
  (40, 4001, 1), (40, 4002, 2),
  (41, 4101, 1);

-- The conflict dialog: its content, its two headings, six lines of three texts and its controls.
INSERT INTO CAP_FEATURES_INFO (FeatureID, ClassID, FeatureState, DefaultOption, DefaultNonUS, RangeMax, RangeMin,
                               uiDataStore, StringID, LableId, BitmapID, IconID, HelpID, OptionNameLenghtLimit,
                               DefaultDisplayState, IsFeatureUserInput, CategoryID)
  VALUES
  (6531, 4122, 1, 1, 1, 0, 0, 0, 9762, 9762, 0, 0, 0, 0, 3, 0, 0),
  (6532, 4122, 1, 1, 1, 0, 0, 0, 9763, 9763, 0, 0, 0, 0, 3, 0, 0),
  (6533, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6534, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6535, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6536, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6537, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6538, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6539, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6540, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6541, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6542, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6543, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6544, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6545, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6546, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6547, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6548, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6549, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6550, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6551, 4271, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0);

-- The pop-up's buttons are the clicks of the pop-up feature (class 4271), whose object takes their
-- notifications: OK keeps the change and passes through its option 2, so that each click is a
-- change; Undo (6552) undoes it.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (6551, 1, 'OK', 0, 9764, 0, 2, '0', 0),
  (6551, 2, 'Clicked', 0, 0, 0, 2, '0', 0);

-- Auto-rotate (4197) turns a page to save roll, which the print processor does from what the
-- printer reports loaded: a turned page is not sent RAW, and a job to a file, to a printer that
-- prints directly or from an application whose flags ask for it gets auto-rotate off (its
-- default) and hidden. Print quality and every other choice stay a person's.
INSERT INTO FDT4318 VALUES
  ('4197', '2', 1);

-- The roll width is chosen on the paper page: its object takes the page's notifications, so that
-- its constraints run when a person changes it.
UPDATE CAP_FEATURES_INFO SET FeatureState = 3 WHERE FeatureID = 4314;

-- The auto-rotate feature (6432) decides from the paper, the media type, the source, the
-- orientation, the resize and its target paper, the scale, the rotation and the roll width for
-- auto-rotate: a change of any of them is handed to it (its callback names the feature that
-- changed), so that the previews show the page turned as the print will be. Each condition holds
-- for every option.
INSERT INTO CONSTRAINT_PRECONDITION VALUES
  (54, 4114, -1, 2),
  (55, 4116, -1, 2),
  (56, 4117, -1, 2),
  (57, 4118, -1, 2),
  (58, 4121, -1, 2),
  (59, 4131, -1, 2),
  (60, 4311, -1, 2),
  (61, 4314, -1, 2),
  (64, 4120, -1, 2);

INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES
  (52, 54), (53, 55), (54, 56), (55, 57), (56, 58), (57, 59), (58, 60), (59, 61), (62, 64);

INSERT INTO CONSTRAINT_ACTION VALUES
  (5201, 6432, 17, 0, '4114', NULL, NULL),
  (5301, 6432, 17, 0, '4116', NULL, NULL),
  (5401, 6432, 17, 0, '4117', NULL, NULL),
  (5501, 6432, 17, 0, '4118', NULL, NULL),
  (5601, 6432, 17, 0, '4121', NULL, NULL),
  (5701, 6432, 17, 0, '4131', NULL, NULL),
  (5801, 6432, 17, 0, '4311', NULL, NULL),
  (5901, 6432, 17, 0, '4314', NULL, NULL),
  (6201, 6432, 17, 0, '4120', NULL, NULL);

INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES
  (52, 5201, 1), (53, 5301, 1), (54, 5401, 1), (55, 5501, 1),
  (56, 5601, 1), (57, 5701, 1), (58, 5801, 1), (59, 5901, 1), (62, 6201, 1);


-- A paper change keeps the target paper in line (the page-resize object is told the paper changed):
-- a target of the other kind (oversize or standard) gives way to the paper, and a target the paper
-- now equals at full scale ends the resizing.
INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES
  (63, 54);

INSERT INTO CONSTRAINT_ACTION VALUES
  (6301, 4121, 17, 0, '4114', NULL, NULL);

INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES
  (63, 6301, 1);
