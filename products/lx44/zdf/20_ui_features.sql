-- The user-interface features of the LX44: every feature the UI plug-in models, with its options,
-- PrintSchema names, tree-view entries and the features that depend on the devmode fields a
-- document event may change. Feature ids 4113-4372 are document features (stored in the private
-- devmode block); higher ids are UI state. ClassID names the feature class that serves the
-- feature; 4121 (document features) and 4122 (UI state) have no class of their own and get the
-- data-driven feature. String ids 9500-9599 label features, 9600 and above name options.
CREATE TABLE CAP_TREEVIEW_INFO (
  FeatureID INTEGER,
  OptionID INTEGER,
  StringID INTEGER,
  LevelID INTEGER,
  GroupID INTEGER,
  OptionName TEXT
);

-- One row per feature that depends on a devmode field; FID_<feature> is 1 when it depends on it.
CREATE TABLE FEATURE_DEPENDENCY_MAP (
  DEPEND_FEATUREID INTEGER PRIMARY KEY,
  FID_4114 INTEGER DEFAULT 0,
  FID_4116 INTEGER DEFAULT 0,
  FID_4117 INTEGER DEFAULT 0,
  FID_4118 INTEGER DEFAULT 0,
  FID_4123 INTEGER DEFAULT 0,
  FID_4139 INTEGER DEFAULT 0,
  FID_4141 INTEGER DEFAULT 0,
  FID_4235 INTEGER DEFAULT 0,
  FID_4236 INTEGER DEFAULT 0
);

-- The paper size takes custom forms; the options of the first features are enabled as loaded
-- (the recently-used lists and the constraints hide what they must).
UPDATE CAP_FEATURES_INFO SET ClassID = 4233 WHERE FeatureID = 4114;
UPDATE CAP_OPTIONS_INFO SET OptionState = 2 WHERE FeatureID IN (4114, 4116, 4117, 4314) AND OptionState = 3;

-- What the paper size with custom forms keeps in step with the selected paper: the paper kind
-- (standard, custom, oversize) and the size and margins of a selected custom form, each carried
-- as the display name of its one option (micrometres); and the user's own borderless choice while
-- a custom form's own setting stands in for it (none kept, off, on).
INSERT INTO CAP_FEATURES_INFO VALUES
  (4146, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4147, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4148, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4149, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4150, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4151, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4152, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4161, 4233, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4146, 1, '0', 0, 0, 0, 2, '0', 0),
  (4147, 1, '0', 0, 0, 0, 2, '0', 0),
  (4148, 1, '0', 0, 0, 0, 2, '0', 0),
  (4149, 1, '0', 0, 0, 0, 2, '0', 0),
  (4150, 1, '0', 0, 0, 0, 2, '0', 0),
  (4151, 1, '0', 0, 0, 0, 2, '0', 0),
  (4152, 1, 'None', 0, 0, 0, 2, '0', 0),
  (4152, 2, 'Off', 0, 0, 0, 2, '0', 0),
  (4152, 3, 'On', 0, 0, 0, 2, '0', 0),
  (4161, 1, 'Standard', 0, 0, 0, 2, '0', 0),
  (4161, 4, 'Custom', 0, 0, 0, 2, '0', 0),
  (4161, 5, 'Oversize', 0, 0, 0, 2, '0', 0);

INSERT INTO CAP_FEATURES_INFO VALUES
  (4115, 4115, 3, 2, 2, 0, 0, 0, 9500, 9500, 0, 0, 20115, 0, 3, 0, 0),
  (4118, 4118, 3, 1, 1, 0, 0, 0, 9501, 9501, 0, 0, 20118, 0, 3, 0, 0),
  (4119, 4119, 3, 1, 1, 0, 0, 0, 9502, 9502, 0, 0, 20119, 0, 3, 0, 0),
  (4120, 4120, 3, 1, 1, 0, 0, 0, 9503, 9503, 0, 0, 20120, 0, 3, 0, 0),
  (4121, 4120, 1, 1, 3, 0, 0, 0, 9504, 9504, 0, 0, 20121, 0, 3, 0, 0),
  (4123, 4123, 3, 600, 600, 0, 0, 0, 9505, 9505, 0, 0, 20123, 0, 3, 0, 0),
  (4131, 4120, 3, 100, 100, 1000, 25, 0, 9506, 9506, 0, 0, 20131, 64, 3, 1, 0),
  (4134, 4121, 1, 1, 1, 0, 0, 0, 9507, 9507, 0, 0, 20134, 0, 3, 0, 0),
  (4136, 4136, 3, 1, 1, 0, 0, 0, 9508, 9508, 0, 0, 20136, 0, 3, 0, 0),
  (4137, 4121, 1, 1, 1, 0, 0, 0, 9509, 9509, 0, 0, 20137, 0, 3, 0, 0),
  (4138, 4138, 3, 1, 1, 0, 0, 0, 9510, 9510, 0, 0, 20138, 0, 3, 0, 0),
  (4139, 4121, 1, 2, 2, 0, 0, 0, 9511, 9511, 0, 0, 0, 0, 0, 0, 0),
  (4141, 4121, 1, 1, 1, 0, 0, 0, 9512, 9512, 0, 0, 0, 0, 0, 0, 0),
  (4159, 4121, 1, 1, 1, 0, 0, 0, 9513, 9513, 0, 0, 0, 0, 0, 0, 0),
  (4162, 4124, 3, 1, 1, 0, 0, 0, 9514, 9514, 0, 0, 20162, 0, 3, 0, 0),
  (4163, 4121, 1, 1, 1, 0, 0, 0, 9515, 9515, 0, 0, 0, 0, 0, 0, 0),
  (4166, 4166, 3, 0, 0, 50, -50, 0, 9517, 9517, 0, 0, 20166, 64, 3, 1, 0),
  (4169, 4166, 3, 0, 0, 50, -50, 0, 9518, 9518, 0, 0, 20169, 64, 3, 1, 0),
  (4170, 4166, 3, 0, 0, 50, -50, 0, 9519, 9519, 0, 0, 20170, 64, 3, 1, 0),
  (4171, 4166, 3, 0, 0, 50, -50, 0, 9520, 9520, 0, 0, 20171, 64, 3, 1, 0),
  (4173, 4237, 1, 1, 1, 0, 0, 0, 9521, 9521, 0, 0, 0, 0, 0, 0, 0),
  (4174, 4121, 1, 600, 600, 0, 0, 0, 9522, 9522, 0, 0, 0, 0, 0, 0, 0),
  (4175, 4121, 1, 1, 1, 0, 0, 1, 9523, 9523, 0, 0, 20175, 0, 3, 0, 0),
  (4179, 4128, 1, 1, 1, 0, 0, 0, 9524, 9524, 0, 0, 0, 0, 0, 0, 0),
  (4185, 4185, 3, 1, 1, 0, 0, 1, 9525, 9525, 0, 0, 20185, 0, 3, 0, 0),
  (4197, 4270, 3, 1, 1, 0, 0, 0, 9526, 9526, 0, 0, 20197, 0, 3, 0, 0),
  (4198, 4124, 1, 1, 1, 0, 0, 0, 9527, 9527, 0, 0, 0, 0, 0, 0, 0),
  (4205, 4115, 3, 2, 2, 0, 0, 0, 9528, 9528, 0, 0, 20205, 0, 3, 0, 0),
  (4211, 4261, 3, 1, 1, 0, 0, 0, 9529, 9529, 0, 0, 20211, 0, 3, 0, 0),
  (4214, 4115, 1, 1, 1, 0, 0, 0, 9530, 9530, 0, 0, 20214, 0, 3, 0, 0),
  (4218, 4121, 3, 1, 1, 0, 0, 0, 9531, 9531, 0, 0, 20218, 0, 3, 0, 0),
  (4220, 4258, 3, 1, 1, 0, 0, 0, 9532, 9532, 0, 0, 20220, 0, 3, 0, 0),
  (4226, 4226, 3, 1, 1, 0, 0, 0, 9533, 9533, 0, 0, 20226, 0, 3, 0, 0),
  (4229, 4264, 3, 1, 1, 0, 0, 0, 9534, 9534, 0, 0, 20229, 0, 3, 0, 0),
  (4235, 4235, 3, 1, 1, 999, 1, 0, 9535, 9535, 0, 0, 20235, 64, 3, 1, 0),
  (4236, 4236, 3, 1, 1, 0, 0, 0, 9536, 9536, 0, 0, 20236, 0, 3, 0, 0),
  (4254, 4121, 1, 1, 1, 0, 0, 0, 9537, 9537, 0, 0, 20254, 0, 3, 0, 0),
  (4272, 4259, 3, 1, 1, 0, 0, 0, 9538, 9538, 0, 0, 20272, 0, 3, 0, 0),
  (4278, 4278, 3, 1, 1, 0, 0, 0, 9539, 9539, 0, 0, 20278, 0, 3, 0, 0),
  (4280, 4254, 3, 2, 2, 0, 0, 0, 9540, 9540, 0, 0, 20280, 0, 3, 0, 0),
  (4283, 4260, 1, 1, 1, 0, 0, 0, 9541, 9541, 0, 0, 20283, 0, 3, 0, 0),
  (4295, 4288, 3, 1, 1, 0, 0, 0, 9542, 9542, 0, 0, 20295, 0, 3, 0, 0),
  (4297, 4121, 1, 101, 101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4311, 4284, 3, 1, 1, 0, 0, 0, 9543, 9543, 0, 0, 20311, 0, 3, 0, 0),
  (4322, 4121, 1, 0, 0, 1117600, 0, 0, 9544, 9544, 0, 0, 0, 64, 0, 1, 0),
  (4323, 4121, 1, 0, 0, 91440000, 0, 0, 9545, 9545, 0, 0, 0, 64, 0, 1, 0),
  (4324, 4274, 1, 1, 1, 0, 0, 0, 9546, 9546, 0, 0, 0, 0, 0, 0, 0),
  (4325, 4274, 1, 1, 1, 0, 0, 0, 9547, 9547, 0, 0, 0, 0, 0, 0, 0),
  (4326, 4275, 3, 1, 1, 0, 0, 0, 9548, 9548, 0, 0, 20326, 0, 3, 0, 0),
  (4327, 4261, 3, 1, 1, 0, 0, 0, 9549, 9549, 0, 0, 20327, 0, 3, 0, 0),
  (4328, 4276, 3, 1, 1, 0, 0, 0, 9550, 9550, 0, 0, 20328, 0, 3, 0, 0),
  (4331, 4285, 3, 2, 2, 0, 0, 0, 9551, 9551, 0, 0, 20331, 0, 3, 0, 0),
  (4343, 4121, 1, 1, 1, 0, 0, 0, 9552, 9552, 0, 0, 0, 0, 0, 0, 0),
  (4358, 4283, 1, 2, 2, 0, 0, 0, 9553, 9553, 0, 0, 0, 0, 0, 0, 0),
  (4361, 4287, 3, 1, 1, 0, 0, 0, 9554, 9554, 0, 0, 20361, 0, 3, 0, 0),
  (4362, 4287, 1, 1, 1, 0, 0, 0, 9555, 9555, 0, 0, 20362, 0, 3, 0, 0),
  (4365, 4287, 1, 1, 1, 0, 0, 0, 9556, 9556, 0, 0, 20365, 0, 3, 0, 0),
  (4363, 4287, 1, 1, 1, 0, 0, 0, 9596, 9596, 0, 0, 20363, 0, 3, 0, 0),
  (4369, 4287, 1, 1, 1, 0, 0, 0, 9597, 9597, 0, 0, 20369, 0, 3, 0, 0),
  (4371, 4287, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6401, 4285, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (5940, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5941, 4286, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 20295, 100, 0, 1, 0),  -- the account id, typed by the user (100 characters)
  (5942, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5943, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5944, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5945, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5946, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5947, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5948, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5949, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5950, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5998, 4122, 1, 4113, 4113, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (5999, 4122, 1, 4372, 4372, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6002, 4131, 3, 1, 1, 0, 0, 0, 9557, 9557, 0, 0, 22002, 0, 3, 0, 1),
  (6003, 4133, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 22003, 0, 3, 0, 0),
  (6054, 4231, 3, 1, 1, 0, 0, 0, 9558, 9558, 0, 0, 22054, 0, 3, 0, 0),
  -- The about page's lists, filled by its feature: the driver's files with their versions, and
  -- when the driver was installed or last told of news.
  (6055, 4231, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6056, 4231, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6079, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6087, 4258, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 22087, 0, 3, 0, 0),
  (6089, 4279, 3, 1, 1, 0, 0, 0, 9559, 9559, 0, 0, 22089, 0, 3, 0, 2),
  (6132, 4271, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6150, 4234, 3, 1, 1, 0, 0, 0, 9560, 9560, 0, 0, 22150, 0, 3, 0, 0),
  (6380, 4269, 3, 1, 1, 0, 0, 0, 9561, 9561, 0, 0, 22380, 0, 3, 0, 0),
  (6432, 4277, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6433, 4281, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6434, 4281, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6436, 4282, 3, 1, 1, 0, 0, 0, 9562, 9562, 0, 0, 22436, 0, 3, 0, 0),
  (6530, 4122, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6552, 4271, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6588, 4124, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6601, 4129, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6602, 4280, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6610, 4135, 3, 1, 1, 0, 0, 0, 9563, 9563, 0, 0, 22610, 0, 3, 0, 0),
  (6611, 4135, 3, 1, 1, 0, 0, 0, 9564, 9564, 0, 0, 22611, 0, 3, 0, 0),
  (6612, 4135, 3, 1, 1, 0, 0, 0, 9565, 9565, 0, 0, 22612, 0, 3, 0, 0),
  (6613, 4135, 3, 1, 1, 0, 0, 0, 9566, 9566, 0, 0, 22613, 0, 3, 0, 0),
  (6614, 4135, 3, 1, 1, 0, 0, 0, 9567, 9567, 0, 0, 22614, 0, 3, 0, 0),
  (6615, 4135, 3, 1, 1, 0, 0, 0, 9568, 9568, 0, 0, 22615, 0, 3, 0, 0);

-- The help bubble of the paper page (class 4272): a button beside borderless printing, shown while
-- plain paper closes the box; its lines, set by the constraints, say why (60_constraints.sql).
-- Nobody chooses it, and it is not kept with the settings.
INSERT INTO CAP_FEATURES_INFO VALUES
  (6603, 4272, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CAP_OPTIONS_INFO VALUES
  (6603, 1, 'BorderlessHelp', 0, 0, 0, 2, '0', 0);

-- The collate feature's picture of the page stack (shown) and its information and warning
-- controls about the printing application (hidden until the application is known).
INSERT INTO CAP_FEATURES_INFO VALUES
  (4238, 4236, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6393, 4236, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (6394, 4236, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- The printing application's flags, as its row of the application table gives them: carried as
-- the Category of the one option of 4237, which the application-flags feature (class 4237, also
-- serving 4173) writes as the model is built and the rotation reads. Nobody chooses it.
INSERT INTO CAP_FEATURES_INFO VALUES
  (4237, 4237, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4237, 1, 'ApplicationFlags', 0, 0, 0, 2, '0', 0);

-- The options of the UI features. The dimension texts of the paper (4211, and 4327 the size shown
-- on the layout page) and the printed page (4326) hold the inches text as option 1 and the
-- millimetre text as option 2 from the start, so that a unit stored with the settings is taken
-- before the texts are built.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4115, 1, 'Fast', 0, 9600, 0, 2, '0', 0),
  (4115, 2, 'Normal', 0, 9601, 0, 2, '0', 0),
  (4115, 3, 'Best', 0, 9602, 0, 2, '0', 0),
  (4115, 4, 'Custom', 0, 9603, 0, 2, '0', 0),
  (4115, 5, 'MaximumDetail', 0, 9604, 0, 2, '0', 0),
  (4118, 1, 'PORTRAIT', 0, 9605, 0, 2, '0', 1),
  (4118, 2, 'LANDSCAPE_CC270', 0, 9606, 0, 2, '0', 0),
  (4119, 1, 'Off', 0, 9607, 0, 2, '0', 0),
  (4119, 2, 'On', 0, 9608, 0, 2, '0', 0),
  (4120, 1, 'ActualSize', 0, 9609, 0, 2, '0', 0),
  (4120, 2, 'PrintDocumentOn', 0, 9610, 0, 2, '0', 0),
  (4120, 3, 'Scale', 0, 9611, 0, 2, '0', 0),
  (4123, 300, '300', 0, 9612, 0, 2, '0', 0),
  (4123, 600, '600', 0, 9613, 0, 2, '0', 0),
  (4123, 1200, '1200', 0, 9614, 0, 2, '0', 0),
  (4131, 100, '100', 0, 9615, 0, 2, '0', 0),
  (4134, 1, 'Off', 0, 9616, 0, 2, '0', 0),
  (4134, 2, 'On', 0, 9617, 0, 2, '0', 0),
  (4136, 3, 'Grayscale', 0, 9618, 0, 2, '0', 0),
  (4136, 1, 'Color', 0, 9619, 0, 2, '0', 0),
  (4136, 4, 'BlackAndWhite', 0, 9620, 0, 2, '0', 0),
  (4137, 1, 'Perceptual', 0, 9621, 0, 2, '0', 0),
  (4137, 2, 'Saturation', 0, 9622, 0, 2, '0', 0),
  (4137, 3, 'Relative', 0, 9623, 0, 2, '0', 0),
  (4137, 4, 'Absolute', 0, 9624, 0, 2, '0', 0),
  (4138, 1, 'Driver', 0, 9625, 0, 2, '0', 0),
  (4138, 2, 'Application', 0, 9626, 0, 2, '0', 0),
  (4138, 3, 'Printer', 0, 9627, 0, 2, '0', 0),
  (4139, 1, 'Saturate', 0, 9628, 0, 2, '0', 0),
  (4139, 2, 'Contrast', 0, 9629, 0, 2, '0', 0),
  (4139, 3, 'Colorimetric', 0, 9630, 0, 2, '0', 0),
  (4139, 4, 'AbsColorimetric', 0, 9631, 0, 2, '0', 0),
  (4141, 1, 'None', 0, 9632, 0, 2, '0', 0),
  (4141, 2, 'System', 0, 9633, 0, 2, '0', 0),
  (4141, 3, 'Driver', 0, 9634, 0, 2, '0', 0),
  (4141, 4, 'Device', 0, 9635, 0, 2, '0', 0),
  (4159, 1, 'Plain', 0, 9636, 0, 2, '0', 0),
  (4159, 2, 'Coated', 0, 9637, 0, 2, '0', 0),
  (4159, 3, 'Photo', 0, 9638, 0, 2, '0', 0),
  (4159, 4, 'Film', 0, 9639, 0, 2, '0', 0),
  (4159, 5, 'Technical', 0, 9640, 0, 2, '0', 0),
  (4159, 6, 'FineArt', 0, 9641, 0, 2, '0', 0),
  (4159, 9, 'Backlit', 0, 9642, 0, 2, '0', 0),
  (4162, 1, 'Off', 0, 9643, 0, 2, '0', 0),
  (4162, 2, 'On', 0, 9644, 0, 2, '0', 0),
  (4163, 1, 'Off', 0, 9645, 0, 2, '0', 0),
  (4163, 2, 'On', 0, 9646, 0, 2, '0', 0),
  (4166, 0, '0', 0, 9649, 0, 2, '0', 0),
  (4169, 0, '0', 0, 9650, 0, 2, '0', 0),
  (4170, 0, '0', 0, 9651, 0, 2, '0', 0),
  (4171, 0, '0', 0, 9652, 0, 2, '0', 0),
  (4173, 1, 'Off', 0, 9653, 0, 2, '0', 0),
  (4173, 2, 'On', 0, 9654, 0, 2, '0', 0),
  (4174, 300, '300', 0, 9655, 0, 2, '0', 0),
  (4174, 600, '600', 0, 9656, 0, 2, '0', 0),
  (4174, 1200, '1200', 0, 9657, 0, 2, '0', 0),
  (4175, 1, 'On', 0, 9658, 0, 2, '0', 0),
  (4175, 2, 'Off', 0, 9659, 0, 2, '0', 0),
  (4179, 1, 'Off', 0, 9660, 0, 2, '0', 0),
  (4179, 2, 'On', 0, 9661, 0, 2, '0', 0),
  (4185, 1, 'StandardModel', 0, 9662, 0, 2, '0', 0),
  (4185, 2, 'AskPrinter', 0, 9663, 0, 2, '0', 0),
  (4185, 3, 'LX44', 0, 0, 0, 2, '0', 0),
  (4197, 1, 'Off', 0, 9664, 0, 2, '0', 0),
  (4197, 2, 'On', 0, 9665, 0, 2, '0', 0),
  (4198, 1, 'Off', 0, 9666, 0, 2, '0', 0),
  (4198, 2, 'On', 0, 9667, 0, 2, '0', 0),
  (4205, 1, 'Level1', 0, 9668, 0, 2, '0', 0),
  (4205, 2, 'Level2', 0, 9669, 0, 2, '0', 0),
  (4205, 3, 'Level3', 0, 9670, 0, 2, '0', 0),
  (4205, 4, 'Level4', 0, 9671, 0, 2, '0', 0),
  (4211, 1, 'Dimensions', 0, 9672, 0, 2, '0', 0),
  (4211, 2, 'DimensionsMillimetres', 0, 9672, 0, 2, '0', 0),
  (4214, 1, 'OFF', 0, 9673, 0, 2, '0', 0),
  (4214, 2, 'INKEDAREA', 0, 9674, 0, 2, '0', 0),
  (4214, 3, 'FULLPAGE', 0, 9675, 0, 2, '0', 0),
  (4218, 1, 'Off', 0, 9676, 0, 2, '0', 0),
  (4218, 2, 'On', 0, 9677, 0, 2, '0', 0),
  (4220, 1, 'Normal', 0, 9678, 0, 2, '0', 0),
  (4220, 2, 'Extended', 0, 9679, 0, 2, '0', 0),
  (4226, 1, 'FrontToBack', 0, 9680, 0, 2, '0', 0),
  (4226, 2, 'BackToFront', 0, 9681, 0, 2, '0', 0),
  (4229, 1, 'Basket', 0, 9682, 0, 2, '0', 0),
  (4229, 2, 'Stacker', 0, 9683, 0, 2, '0', 0),
  (4235, 1, '1', 0, 9684, 0, 2, '0', 0),
  (4236, 1, 'Off', 0, 9685, 0, 2, '0', 0),
  (4236, 2, 'On', 0, 9686, 0, 2, '0', 0),
  (4254, 1, 'Off', 0, 9687, 0, 2, '0', 0),
  (4254, 2, 'On', 0, 9688, 0, 2, '0', 0),
  (4272, 1, 'Automatic', 0, 9689, 0, 2, '0', 0),
  (4272, 2, 'Manual', 0, 9690, 0, 2, '0', 0),
  (4278, 1, 'Off', 0, 9691, 0, 2, '0', 0),
  (4278, 2, 'On', 0, 9692, 0, 2, '0', 0),
  (4280, 1, 'On', 0, 9694, 0, 2, '0', 0),
  (4280, 2, 'Off', 0, 9693, 0, 2, '0', 0),
  (4283, 1, 'Off', 0, 9695, 0, 2, '0', 0),
  (4283, 2, 'On', 0, 9696, 0, 2, '0', 0),
  (4295, 1, 'None', 0, 9697, 0, 2, '0', 0),
  (4297, 101, 'Paper', 0, 9698, 0, 2, '0', 0),
  (4297, 102, 'Color', 0, 9699, 0, 2, '0', 0),
  (4297, 103, 'Layout', 0, 9700, 0, 2, '0', 0),
  (4297, 104, 'Services', 0, 9701, 0, 2, '0', 0),
  (4311, 1, 'Rotate0', 0, 9702, 0, 2, '0', 0),
  (4311, 2, 'AutoRotate', 0, 9739, 0, 2, '0', 0),
  (4311, 3, 'Rotate90', 0, 9703, 0, 2, '0', 0),
  (4311, 4, 'Rotate180', 0, 9790, 0, 2, '0', 0),
  (4311, 6, 'Rotate270', 0, 9791, 0, 2, '0', 0),
  (4322, 0, '0', 0, 9704, 0, 2, '0', 0),
  (4323, 0, '0', 0, 9705, 0, 2, '0', 0),
  (4324, 1, 'Off', 0, 9706, 0, 2, '0', 0),
  (4324, 2, 'On', 0, 9707, 0, 2, '0', 0),
  (4325, 1, 'Off', 0, 9708, 0, 2, '0', 0),
  (4325, 2, 'On', 0, 9709, 0, 2, '0', 0),
  (4326, 1, 'Dimensions', 0, 9710, 0, 2, '0', 0),
  (4326, 2, 'DimensionsMillimetres', 0, 9710, 0, 2, '0', 0),
  (4327, 1, 'Dimensions', 0, 9711, 0, 2, '0', 0),
  (4327, 2, 'DimensionsMillimetres', 0, 9711, 0, 2, '0', 0),
  (4328, 1, 'Default', 0, 9712, 0, 2, '0', 0),
  (4328, 2, 'LineDrawings', 0, 9713, 0, 2, '0', 0),
  (4328, 3, 'Photos', 0, 9714, 0, 2, '0', 0),
  (4328, 11, 'Custom', 0, 9715, 0, 2, '0', 0),
  -- Job storage: the option is the privacy level the job language sends: 1 printed and kept for
  -- anyone to print again, 2 printed only (the default), 3 kept until its owner prints it, 4 kept
  -- until its PIN is typed at the printer.
  (4331, 1, 'PrintAndStore', 0, 9717, 0, 2, '0', 0),
  (4331, 2, 'Off', 0, 9716, 0, 2, '0', 0),
  (4331, 3, 'StoreOnly', 0, 9718, 0, 2, '0', 0),
  (4331, 4, 'StoreWithPIN', 0, 9795, 0, 2, '0', 0),
  (4343, 1, 'Bitmap', 0, 9719, 0, 2, '0', 0),
  (4343, 2, 'Substitute', 0, 9720, 0, 2, '0', 0),
  (4358, 1, 'Level1', 0, 9721, 0, 2, '0', 0),
  (4358, 2, 'Level2', 0, 9722, 0, 2, '0', 0),
  (4358, 3, 'Level3', 0, 9723, 0, 2, '0', 0),
  (4358, 4, 'Level4', 0, 9724, 0, 2, '0', 0),
  (4361, 1, 'Off', 0, 9725, 0, 2, '0', 0),
  (4361, 2, 'On', 0, 9726, 0, 2, '0', 0),
  (4362, 1, 'Draft', 0, 9727, 0, 2, '0', 0),
  (4362, 2, 'Confidential', 0, 9728, 0, 2, '0', 0),
  (4362, 3, 'Copy', 0, 9729, 0, 2, '0', 0),
  (4365, 1, 'Off', 0, 9730, 0, 2, '0', 0),
  (4365, 2, 'On', 0, 9731, 0, 2, '0', 0),
  (4363, 1, 'Center', 0, 9796, 0, 2, '0', 0),
  (4363, 2, 'Top', 0, 9797, 0, 2, '0', 0),
  (4363, 3, 'Bottom', 0, 9798, 0, 2, '0', 0),
  (4369, 1, 'Courier New', 0, 0, 0, 2, '0', 0),
  (4371, 1, 'Stamp picture', 1835, 0, 0, 2, '0', 0),
  (6401, 1, 'Job storage message', 0, 0, 0, 2, '0', 0),
  (5940, 1, '', 0, 0, 0, 2, '0', 0),
  (5941, 1, '', 0, 0, 0, 2, '0', 0),
  (5942, 1, '', 0, 0, 0, 2, '0', 0),
  (5943, 1, '', 0, 0, 0, 2, '0', 0),
  (5944, 1, '', 0, 0, 0, 2, '0', 0),
  (5945, 1, '', 0, 0, 0, 2, '0', 0),
  (5946, 1, '', 0, 0, 0, 2, '0', 0),
  (5947, 1, '', 0, 0, 0, 2, '0', 0),
  (5948, 1, '', 0, 0, 0, 2, '0', 0),
  (5949, 1, '', 0, 0, 0, 2, '0', 0),
  (5950, 1, '', 0, 0, 0, 2, '0', 0),
  (5998, 4113, '4113', 0, 0, 0, 2, '0', 0),
  (5999, 4372, '4372', 0, 0, 0, 2, '0', 0),
  (6002, 1, 'Preview', 0, 9732, 0, 2, '0', 0),
  (6003, 1, 'Logo', 0, 0, 0, 2, '0', 0),
  (6079, 1, 'None', 0, 9734, 0, 2, '0', 0),
  (6079, 2, 'Some', 0, 9735, 0, 2, '0', 0),
  (6087, 1, 'MarginPreview', 0, 0, 0, 2, '0', 0),
  (6089, 1, 'Substitution', 0, 9736, 0, 2, '0', 0),
  (6132, 1, 'Message', 0, 0, 0, 2, '0', 0),
  (6150, 1, 'Custom', 0, 9737, 0, 2, '0', 0),
  (6380, 1, 'Rolls', 0, 9738, 0, 2, '0', 0),
  (6432, 1, 'AutoRotate', 0, 9739, 0, 2, '0', 0),
  (6433, 1, 'SourceAlert', 0, 0, 0, 2, '0', 0),
  (6434, 1, 'MediaAlert', 0, 0, 0, 2, '0', 0),
  (6436, 1, 'Refresh', 0, 9740, 0, 2, '0', 0),
  (6530, 1, 'Conflict', 0, 0, 0, 2, '0', 0),
  (6552, 1, 'Keep', 0, 9741, 0, 2, '0', 0),
  (6552, 2, 'Undo', 0, 9742, 0, 2, '0', 0),
  (6588, 1, 'Bubble', 0, 0, 0, 2, '0', 0),
  (6601, 1, 'Bubble', 0, 0, 0, 2, '0', 0),
  (6602, 1, 'Keys', 0, 0, 0, 2, '0', 0),
  (6610, 1, 'Support', 0, 9743, 0, 2, '0', 0),
  (6611, 1, 'Supplies', 0, 9744, 0, 2, '0', 0),
  (6612, 1, 'Status', 0, 9745, 0, 2, '0', 0),
  (6613, 1, 'Media', 0, 9746, 0, 2, '0', 0),
  (6614, 1, 'Utility', 0, 9747, 0, 2, '0', 0),
  (6615, 1, 'Calibration', 0, 9748, 0, 2, '0', 0),
  (4238, 1, 'Collate picture', 281, 0, 0, 2, '0', 0),
  (6393, 1, 'Copies information', 0, 0, 0, 2, '0', 0),
  (6394, 1, 'Copies warning', 0, 0, 0, 2, '0', 0);

-- The target papers of 'print document on' are the standard papers of the paper size.
INSERT INTO CAP_OPTIONS_INFO
  SELECT 4121, OptionID, OptionName, BitmapID, StringID, IconID, OptionState, Category, PTIdentityOption
  FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID < 99999;

INSERT INTO PC_FEATURE VALUES
  (4115, 'psk:', 'PageOutputQuality', 'Print quality'),
  (4118, 'psk:', 'PageOrientation', 'Orientation'),
  (4119, 'psk:', 'PageBorderless', 'Borderless printing'),
  (4136, 'psk:', 'PageOutputColor', 'Color'),
  (4236, 'psk:', 'DocumentCollate', 'Collate'),
  (4226, 'psk:', 'JobPageOrder', 'Page order'),
  (4120, 'psk:', 'PageScaling', 'Page scaling');

-- The account id of a job, typed in or chosen from the account-ID list: a text parameter of
-- PrintTickets, which only the offer shown takes part in.
INSERT INTO PC_FEATURE VALUES
  (5941, 'ns0000:', 'JobAccountID', 'Account ID'),
  (4295, 'ns0000:', 'JobAccountID', 'Account ID');

INSERT INTO PC_OPTION VALUES
  (4115, 1, 'psk:', 'Draft', 'Fast'),
  (4115, 2, 'psk:', 'Normal', 'Normal'),
  (4115, 3, 'psk:', 'High', 'Best'),
  (4115, 4, 'ns0000:', 'Custom', 'Custom'),
  (4115, 5, 'ns0000:', 'MaximumDetail', 'Maximum detail'),
  (4118, 1, 'psk:', 'Portrait', 'Portrait'),
  (4118, 2, 'psk:', 'Landscape', 'Landscape'),
  (4119, 1, 'psk:', 'None', 'Off'),
  (4119, 2, 'psk:', 'Borderless', 'On'),
  (4136, 3, 'psk:', 'Grayscale', 'Grayscale'),
  (4136, 1, 'psk:', 'Color', 'Color'),
  (4136, 4, 'psk:', 'Monochrome', 'Black and white'),
  (4236, 1, 'psk:', 'Uncollated', 'Uncollated'),
  (4236, 2, 'psk:', 'Collated', 'Collated'),
  (4226, 1, 'psk:', 'Standard', 'Front to back'),
  (4226, 2, 'psk:', 'Reverse', 'Back to front'),
  (4120, 1, 'psk:', 'None', 'Actual size'),
  (4120, 2, 'psk:', 'FitApplicationMediaSizeToPageImageableSize', 'Print document on'),
  (4120, 3, 'psk:', 'CustomSquare', 'Scale');

-- The trees of every medium and paper, each under its group's heading (level 1, ids above 19000;
-- heading 19001 is opened and shown first). Each heading is named by its string.
INSERT INTO CAP_TREEVIEW_INFO VALUES
  (4116, 19001, 9749, 1, 1, 'Bond and coated paper'),
  (4116, 1, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 1)),
  (4116, 2, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 2)),
  (4116, 3, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 3)),
  (4116, 4, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 4)),
  (4116, 5, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 5)),
  (4116, 78, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 78)),
  (4116, 19002, 9750, 1, 2, 'Photo paper'),
  (4116, 6, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 6)),
  (4116, 7, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 7)),
  (4116, 19003, 9751, 1, 3, 'Film'),
  (4116, 8, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 8)),
  (4116, 11, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 11)),
  (4116, 19004, 9752, 1, 4, 'Technical paper'),
  (4116, 9, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 9)),
  (4116, 10, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 10)),
  (4116, 19005, 9753, 1, 5, 'Fine art'),
  (4116, 81, 0, 2, 5, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4116 AND OptionID = 81)),
  (4114, 90001, 9850, 1, 1, 'ANSI'),
  (4114, 1, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 1)),
  (4114, 2, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 2)),
  (4114, 4, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 4)),
  (4114, 5, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 5)),
  (4114, 6, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 6)),
  (4114, 7, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 7)),
  (4114, 8, 0, 2, 1, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 8)),
  (4114, 90002, 9851, 1, 2, 'Architectural'),
  (4114, 9, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 9)),
  (4114, 10, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 10)),
  (4114, 11, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 11)),
  (4114, 12, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 12)),
  (4114, 13, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 13)),
  (4114, 14, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 14)),
  (4114, 15, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 15)),
  (4114, 16, 0, 2, 2, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 16)),
  (4114, 90003, 9852, 1, 3, 'ISO A'),
  (4114, 3, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 3)),
  (4114, 17, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 17)),
  (4114, 18, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 18)),
  (4114, 19, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 19)),
  (4114, 20, 0, 2, 3, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 20)),
  (4114, 90004, 9853, 1, 4, 'ISO B'),
  (4114, 21, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 21)),
  (4114, 22, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 22)),
  (4114, 23, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 23)),
  (4114, 24, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 24)),
  (4114, 25, 0, 2, 4, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 25)),
  (4114, 90005, 9854, 1, 5, 'JIS B'),
  (4114, 26, 0, 2, 5, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 26)),
  (4114, 27, 0, 2, 5, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 27)),
  (4114, 28, 0, 2, 5, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 28)),
  (4114, 29, 0, 2, 5, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 29)),
  (4114, 30, 0, 2, 5, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 30)),
  (4114, 90006, 9855, 1, 6, 'Photo'),
  (4114, 31, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 31)),
  (4114, 32, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 32)),
  (4114, 33, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 33)),
  (4114, 34, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 34)),
  (4114, 35, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 35)),
  (4114, 36, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 36)),
  (4114, 37, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 37)),
  (4114, 38, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 38)),
  (4114, 39, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 39)),
  (4114, 40, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 40)),
  (4114, 41, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 41)),
  (4114, 42, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 42)),
  (4114, 43, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 43)),
  (4114, 44, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 44)),
  (4114, 45, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 45)),
  (4114, 46, 0, 2, 6, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 46)),
  (4114, 90007, 0, 1, 7, 'Super'),
  (4114, 47, 0, 2, 7, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 47)),
  (4114, 48, 0, 2, 7, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 48)),
  (4114, 49, 0, 2, 7, (SELECT OptionName FROM CAP_OPTIONS_INFO WHERE FeatureID = 4114 AND OptionID = 49));
-- An entry takes its option's string, so the trees name each medium and paper as the lists do.
UPDATE CAP_TREEVIEW_INFO SET StringID = (
  SELECT StringID FROM CAP_OPTIONS_INFO
  WHERE CAP_OPTIONS_INFO.FeatureID = CAP_TREEVIEW_INFO.FeatureID AND CAP_OPTIONS_INFO.OptionID = CAP_TREEVIEW_INFO.OptionID)
WHERE LevelID = 2;

INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4114, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4116, FID_4123) VALUES (4115, 1, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4116) VALUES (4116, 1);
-- Borderless printing follows the media type (no borderless printing on plain paper).
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4116) VALUES (4119, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4117) VALUES (4117, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4118) VALUES (4118, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4121, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4123) VALUES (4123, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4139, FID_4141) VALUES (4138, 1, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4139) VALUES (4139, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4141) VALUES (4141, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4116) VALUES (4159, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4163, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4123) VALUES (4174, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4118) VALUES (4197, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4116, FID_4123) VALUES (4205, 1, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4211, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4220, 1);
-- The margins and their layout follow the paper: an oversize paper's lie outside the page.
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4271, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4273, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4236) VALUES (4226, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4235) VALUES (4235, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4235, FID_4236) VALUES (4236, 1, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4118) VALUES (4311, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4117) VALUES (4314, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4326, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4114) VALUES (4327, 1);
INSERT INTO FEATURE_DEPENDENCY_MAP (DEPEND_FEATUREID, FID_4123) VALUES (4358, 1);
