-- The paper-size and media-type trees: the last entry of the paper page's paper list (4114 option
-- 99999) and of its media list (4116 option 254) opens a pop-up that shows every paper or medium of
-- the model under its group (the CAP_TREEVIEW_INFO rows). The tree (CtrlType 28) writes the entry
-- picked into its carrier when the pop-up is confirmed: 6418 for the paper (owned by the paper size
-- with custom forms, class 4233), 6419 for the medium (owned by the media type, class 4116); each
-- carrier takes any option id (IsFeatureUserInput 1). OK is the confirmation the owner acts on
-- (6067 paper, 6070 medium), Cancel the notice that brings back the choice from before the list's
-- entry (6068 paper, 6071 medium). The entries stand for no paper or medium: they are never
-- remembered, never printed and never offered on the settings tree, which lists everything anyway.
UPDATE CAP_OPTIONS_INFO SET OptionName = 'All paper sizes', StringID = 9843, OptionState = 2
  WHERE FeatureID = 4114 AND OptionID = 99999;
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4116, 254, 'All media types', 0, 9844, 0, 2, '0', 0);

INSERT INTO CAP_FEATURES_INFO VALUES
  (6418, 4233, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0),
  (6067, 4233, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6068, 4233, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6419, 4116, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0),
  (6070, 4116, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0),
  (6071, 4116, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0);

-- A button's click passes through its option 2, so that each click is a change.
INSERT INTO CAP_OPTIONS_INFO VALUES
  (6418, 0, 'None', 0, 0, 0, 2, '0', 0),
  (6419, 0, 'None', 0, 0, 0, 2, '0', 0),
  (6067, 1, 'OK', 0, 9764, 0, 2, '0', 0),
  (6067, 2, 'Clicked', 0, 0, 0, 2, '0', 0),
  (6068, 1, 'Cancel', 0, 9805, 0, 2, '0', 0),
  (6068, 2, 'Clicked', 0, 0, 0, 2, '0', 0),
  (6070, 1, 'OK', 0, 9764, 0, 2, '0', 0),
  (6070, 2, 'Clicked', 0, 0, 0, 2, '0', 0),
  (6071, 1, 'Cancel', 0, 9805, 0, 2, '0', 0),
  (6071, 2, 'Clicked', 0, 0, 0, 2, '0', 0);

INSERT INTO UI_WINDOWS_INFO VALUES
  (13, 920, 9841, 30920, 'PaperSizeTree'),
  (16, 243, 9842, 30243, 'MediaTypeTree');

-- Each pop-up: the tree, OK (which ends it, the pick kept) and Cancel (which ends it, the choice
-- from before kept).
INSERT INTO UI_WIDGETS_INFO VALUES
  (920, 497, 1, 4114, 3455, 0, 20114, 28, 0, 'PaperSizeTree', 3, 0, 0, 0, 0, 0, 0),
  (920, 1576, 2, 6067, 9764, 0, 0, 5, 0, 'PaperSizeTreeOK', 3, 0, 0, 0, 0, 1, 0),
  (920, 1577, 2, 6068, 9805, 0, 0, 5, 0, 'PaperSizeTreeCancel', 3, 0, 0, 0, 0, 2, 0),
  (243, 1575, 1, 4116, 3154, 0, 20116, 28, 0, 'MediaTypeTree', 3, 0, 0, 0, 0, 0, 0),
  (243, 1576, 2, 6070, 9764, 0, 0, 5, 0, 'MediaTypeTreeOK', 3, 0, 0, 0, 0, 1, 0),
  (243, 1577, 2, 6071, 9805, 0, 0, 5, 0, 'MediaTypeTreeCancel', 3, 0, 0, 0, 0, 2, 0);

-- The lists' entries open their pop-ups.
INSERT INTO CONSTRAINT_PRECONDITION VALUES
  (671401, 4114, 99999, 1),
  (671601, 4116, 254, 1);

INSERT INTO CONSTRAINT_PRECONDITION_RELATIONSHIP VALUES
  (6714, 671401),
  (6716, 671601);

INSERT INTO CONSTRAINT_ACTION VALUES
  (671401, 4114, 4, 0, '920', '0', 'PaperSizeTreeView'),
  (671601, 4116, 4, 0, '243', '0', 'PaperTypeTreeView');

INSERT INTO CONSTRAINT_ACTION_RELATIONSHIP VALUES
  (6714, 671401, 1),
  (6716, 671601, 1);
