-- The layout of the LX44's user interface: the windows (pages and dialog areas) of each UI
-- container and the widgets of each window. ContainerID is the container's number in the layout
-- ticket manager's fixed table (2 document sheets, 3 device sheets, 11 and 12 the tree views,
-- 18 "Feature unavailable", 21 "InfoMessage"). WindowIDs are unique across containers: widgets are
-- found by WindowID alone. A window with a dialog template in the resource library (ocelres.rsc)
-- places each widget on the template control of its ControlID. Window 123 is left out for known driver families. CtrlType is
-- the widget-type code of the presentation library's widget factory (2 check box, 4 owner-drawn
-- button, 5 button, 6 radio button of a group, 7 combo box, 11 edit box, 19 static text, 20 combo
-- box with its label, 23 owner-drawn combo box, 34 link text, 35 track bar, 37 link button with a
-- picture, 39 number box with a
-- spin control, 40 PIN box); CtrlState is the widget's initial state
-- (3 shown and enabled).
CREATE TABLE UI_WINDOWS_INFO (
  ContainerID INTEGER,
  WindowID INTEGER,
  WindowStringID INTEGER,
  WindowHelp INTEGER,
  WindowName TEXT
);

CREATE TABLE UI_WIDGETS_INFO (
  WindowID INTEGER,
  ControlID INTEGER,
  GroupID INTEGER,
  FeatureID INTEGER,
  CtrlStringID INTEGER,
  BitampID INTEGER,
  CtrlHelpID INTEGER,
  CtrlType INTEGER,
  LabelID INTEGER,
  CtrlName TEXT,
  CtrlState INTEGER,
  MaxValue INTEGER,
  MinValue INTEGER,
  IncrementFactor INTEGER,
  LevelID INTEGER,
  EndControl INTEGER,
  IconID INTEGER
);

INSERT INTO UI_WINDOWS_INFO VALUES
  -- Printing preferences: four pages, the start page chosen by feature 4297.
  (2, 101, 9765, 30101, 'Paper'),
  (2, 102, 9766, 30102, 'Color'),
  (2, 103, 9767, 30103, 'Layout'),
  (2, 104, 9768, 30104, 'Services'),
  (11, 110, 9769, 30110, 'Settings'),
  -- Printer properties: the printer's options page, the printer services page (not for known
  -- families) and the device tree view (bidirectional communication and the font substitution
  -- table), each tab titled apart.
  (3, 120, 9774, 30120, 'PrinterOptions'),
  (3, 123, 9771, 30123, NULL),
  (12, 121, 9770, 30121, 'DeviceTree'),
  -- Pop-ups: the conflict dialog and the information message.
  (18, 216, 9762, 30216, 'Conflicts'),
  (21, 217, 9772, 30217, 'Information'),
  -- The QuickSet save dialog, opened by Save As of the paper page.
  (19, 258, 9806, 30258, 'QuicksetSave');

INSERT INTO UI_WIDGETS_INFO VALUES
  -- Paper page: the QuickSet list with its Save As and Delete buttons, then the paper settings,
  -- each list with its label (CtrlType 20, LabelID the label's control), the custom paper button
  -- (its constraint opens the custom paper pop-up), the page's preview and the sizes of the paper
  -- (a text static without a string shows its feature's current option).
  (101, 1677, 1, 4328, 9550, 0, 20328, 20, 1676, 'QuickSet', 3, 0, 0, 0, 0, 0, 0),
  (101, 1678, 1, 6387, 9801, 0, 20328, 5, 0, 'SaveAs', 3, 0, 0, 0, 0, 0, 0),
  (101, 1679, 1, 6388, 9802, 0, 20328, 5, 0, 'Delete', 3, 0, 0, 0, 0, 0, 0),
  (101, 1458, 1, 4114, 3455, 0, 20114, 20, 1737, 'PaperSize', 3, 0, 0, 0, 0, 0, 0),
  (101, 1411, 1, 6150, 9560, 0, 22150, 5, 0, 'CustomPaper', 3, 0, 0, 0, 0, 0, 0),
  (101, 1459, 1, 4116, 3154, 0, 20116, 20, 1746, 'MediaType', 3, 0, 0, 0, 0, 0, 0),
  (101, 1460, 1, 4117, 3023, 0, 20117, 20, 1742, 'PaperSource', 3, 0, 0, 0, 0, 0, 0),
  (101, 1684, 1, 4314, 9812, 0, 20314, 20, 1743, 'RollWidth', 3, 0, 0, 0, 0, 0, 0),
  (101, 1014, 2, 4115, 9500, 0, 20115, 20, 1738, 'PrintQuality', 3, 0, 0, 0, 0, 0, 0),
  (101, 1016, 2, 4123, 9505, 0, 20123, 20, 1745, 'Resolution', 3, 0, 0, 0, 0, 0, 0),
  (101, 1380, 2, 4223, 9569, 0, 20223, 20, 1739, 'PrintMode', 3, 0, 0, 0, 0, 0, 0),
  (101, 1010, 2, 4119, 9502, 0, 20119, 2, 9502, 'Borderless', 3, 0, 0, 0, 0, 0, 0),
  (101, 1792, 2, 6603, 9849, 0, 20119, 5, 0, 'BorderlessHelp', 3, 0, 0, 0, 0, 0, 0),
  (101, 1381, 2, 4272, 9538, 0, 20272, 20, 1744, 'BorderlessMode', 3, 0, 0, 0, 0, 0, 0),
  (101, 1757, 2, 4185, 9525, 0, 20185, 20, 1782, 'PrinterModel', 3, 0, 0, 0, 0, 0, 0),
  (101, 1752, 3, 6002, 9557, 0, 22002, 4, 0, 'Preview', 3, 0, 0, 0, 0, 0, 0),
  (101, 1748, 3, 4211, 9529, 0, 20211, 19, 0, 'PaperDimensionsLabel', 3, 0, 0, 0, 0, 0, 0),
  (101, 1781, 3, 4211, 0, 0, 20211, 19, 0, 'PaperDimensions', 3, 0, 0, 0, 0, 0, 0),
  (101, 1786, 3, 4327, 9549, 0, 20327, 19, 0, 'PaperShownLabel', 3, 0, 0, 0, 0, 0, 0),
  (101, 1783, 3, 4327, 0, 0, 20327, 19, 0, 'PaperShown', 3, 0, 0, 0, 0, 0, 0),
  -- Color page: colour, colour management and the quality level with their labels, then the
  -- job's handling at the printer.
  (102, 1686, 1, 4136, 9508, 0, 20136, 20, 1685, 'Color', 3, 0, 0, 0, 0, 0, 0),
  (102, 1132, 1, 4138, 9510, 0, 20138, 20, 1689, 'ColorManagement', 3, 0, 0, 0, 0, 0, 0),
  (102, 1133, 2, 4205, 9528, 0, 20205, 19, 0, 'QualityLevelLabel', 3, 0, 0, 0, 0, 0, 0),
  (102, 1586, 2, 4205, 9528, 0, 20205, 35, 9528, 'QualityLevel', 3, 4, 1, 1, 0, 0, 0),
  (102, 1140, 3, 4331, 9551, 0, 20331, 19, 0, 'JobStorageLabel', 3, 0, 0, 0, 0, 0, 0),
  (102, 1141, 3, 4331, 9551, 0, 20331, 23, 0, 'JobStorage', 3, 0, 0, 0, 0, 0, 0),
  -- The PIN of a job stored under a PIN (CtrlType 40, typed masked), shown while that mode is
  -- chosen (constraints 36 and 37).
  (102, 1142, 3, 5944, 9840, 0, 20331, 19, 0, 'PinLabel', 3, 0, 0, 0, 0, 0, 0),
  (102, 1144, 3, 5944, 9840, 0, 20331, 40, 0, 'Pin', 3, 0, 0, 0, 0, 0, 0),
  (102, 1385, 3, 4361, 9554, 0, 20361, 2, 0, 'Stamp', 3, 0, 0, 0, 0, 0, 0),
  (102, 1400, 3, 4278, 9539, 0, 20278, 2, 0, 'HoldForAttended', 3, 0, 0, 0, 0, 0, 0),
  -- Layout page.
  -- Orientation: one radio button an option, in option order, under the caption 1118, which
  -- shows the LabelID's string.
  (103, 1040, 1118, 4118, 9605, 0, 20118, 6, 9501, 'Portrait', 3, 0, 0, 0, 0, 0, 0),
  (103, 1041, 1118, 4118, 9606, 0, 20118, 6, 9501, 'Landscape', 3, 0, 0, 0, 0, 0, 0),
  (103, 1446, 1, 4311, 9543, 0, 20311, 20, 1447, 'Rotation', 3, 0, 0, 0, 0, 0, 0),
  (103, 1445, 1, 4197, 9526, 0, 20197, 2, 0, 'Autorotate', 3, 0, 0, 0, 0, 0, 0),
  (103, 1472, 1, 4218, 9531, 0, 20218, 2, 0, 'Mirror', 3, 0, 0, 0, 0, 0, 0),
  (103, 1448, 1, 4120, 9503, 0, 20120, 20, 1450, 'PageResize', 3, 0, 0, 0, 0, 0, 0),
  (103, 1452, 1, 4131, 9506, 0, 20131, 19, 0, 'ScaleLabel', 3, 0, 0, 0, 0, 0, 0),
  (103, 1449, 1, 4131, 9506, 0, 20131, 39, 9506, 'Scale', 3, 1000, 25, 1, 0, 0, 0),
  (103, 1455, 1, 4326, 9548, 0, 20326, 19, 0, 'TargetDimensionsLabel', 3, 0, 0, 0, 0, 0, 0),
  (103, 1749, 1, 4326, 0, 0, 20326, 19, 0, 'TargetDimensions', 3, 0, 0, 0, 0, 0, 0),
  (103, 1691, 1, 4220, 9532, 0, 20220, 20, 1690, 'Margins', 3, 0, 0, 0, 0, 0, 0),
  (103, 1654, 1, 4280, 9540, 0, 20280, 19, 0, 'CutterLabel', 3, 0, 0, 0, 0, 0, 0),
  (103, 1655, 1, 4280, 9540, 0, 20280, 23, 0, 'Cutter', 3, 0, 0, 0, 0, 0, 0),
  (103, 1454, 2, 4235, 9535, 0, 20235, 19, 0, 'CopiesLabel', 3, 0, 0, 0, 0, 0, 0),
  (103, 1045, 2, 4235, 9535, 0, 20235, 39, 9535, 'Copies', 3, 999, 1, 1, 0, 0, 0),
  (103, 1465, 2, 4236, 9536, 0, 20236, 2, 9536, 'Collate', 3, 0, 0, 0, 0, 0, 0),
  (103, 1052, 2, 4226, 9533, 0, 20226, 20, 1694, 'PageOrder', 3, 0, 0, 0, 0, 0, 0),
  (103, 1653, 2, 4229, 9534, 0, 20229, 19, 0, 'OutputLabel', 3, 0, 0, 0, 0, 0, 0),
  (103, 1453, 2, 4229, 9534, 0, 20229, 23, 0, 'Output', 3, 0, 0, 0, 0, 0, 0),
  (103, 1466, 2, 4162, 9514, 0, 20162, 2, 0, 'PreviewFirst', 3, 0, 0, 0, 0, 0, 0),
  -- Services page: the driver's title and version, the account (the account-ID list's ids when
  -- the list can be read, else a field to type it in: the account feature shows one of the two),
  -- the support and status buttons.
  (104, 1368, 1, 6054, 0, 0, 22054, 19, 0, 'About', 3, 0, 0, 0, 0, 0, 0),
  (104, 1461, 1, 4295, 9542, 0, 20295, 19, 0, 'AccountListLabel', 3, 0, 0, 0, 0, 0, 0),
  (104, 1092, 1, 4295, 9542, 0, 20295, 7, 0, 'AccountList', 3, 0, 0, 0, 0, 0, 0),
  (104, 1462, 1, 5941, 9542, 0, 20295, 19, 0, 'AccountLabel', 3, 0, 0, 0, 0, 0, 0),
  (104, 1091, 1, 5941, 9542, 0, 20295, 11, 0, 'Account', 3, 0, 0, 0, 0, 0, 0),
  (104, 1088, 2, 6610, 9563, 0, 22610, 5, 0, 'Support', 3, 0, 0, 0, 0, 0, 0),
  (104, 1089, 2, 6612, 9565, 0, 22612, 5, 0, 'Status', 3, 0, 0, 0, 0, 0, 0),
  -- Document tree view: every document feature of the sheets, one level, as items of the tree-view
  -- page (CtrlType 27).
  (110, 1401, 0, 4114, 3455, 0, 20114, 27, 0, 'TreePaperSize', 3, 0, 0, 0, 1, 0, 0),
  (110, 1402, 0, 4116, 3154, 0, 20116, 27, 0, 'TreeMediaType', 3, 0, 0, 0, 1, 0, 0),
  (110, 1403, 0, 4115, 9500, 0, 20115, 27, 0, 'TreeQuality', 3, 0, 0, 0, 1, 0, 0),
  (110, 1404, 0, 4118, 9501, 0, 20118, 27, 0, 'TreeOrientation', 3, 0, 0, 0, 1, 0, 0),
  -- Device page and its printer services.
  (120, 1501, 1, 4175, 9523, 0, 20175, 20, 1503, 'Bidirectional', 3, 0, 0, 0, 0, 0, 0),
  (120, 1502, 1, 6089, 9559, 0, 22089, 5, 0, 'FontSubstitution', 3, 0, 0, 0, 0, 0, 0),
  -- The printer services page: each link a picture button (CtrlType 37, its bitmap on the button)
  -- with its text beside it. The owner-drawn link statics draw no text, so no link is put there.
  (123, 1725, 1, 6610, 9563, 192, 22610, 37, 0, 'Support', 3, 0, 0, 0, 0, 0, 0),
  (123, 1391, 1, 6610, 9743, 0, 22610, 19, 0, 'SupportText', 3, 0, 0, 0, 0, 0, 0),
  (123, 1726, 1, 6611, 9564, 193, 22611, 37, 0, 'Supplies', 3, 0, 0, 0, 0, 0, 0),
  (123, 1392, 1, 6611, 9744, 0, 22611, 19, 0, 'SuppliesText', 3, 0, 0, 0, 0, 0, 0),
  (123, 1727, 1, 6612, 9565, 194, 22612, 37, 0, 'Status', 3, 0, 0, 0, 0, 0, 0),
  (123, 1393, 1, 6612, 9745, 0, 22612, 19, 0, 'StatusText', 3, 0, 0, 0, 0, 0, 0),
  (123, 1728, 1, 6613, 9566, 195, 22613, 37, 0, 'Media', 3, 0, 0, 0, 0, 0, 0),
  (123, 1394, 1, 6613, 9746, 0, 22613, 19, 0, 'MediaText', 3, 0, 0, 0, 0, 0, 0),
  (123, 1729, 1, 6615, 9568, 196, 22615, 37, 0, 'Calibration', 3, 0, 0, 0, 0, 0, 0),
  (123, 1395, 1, 6615, 9748, 0, 22615, 19, 0, 'CalibrationText', 3, 0, 0, 0, 0, 0, 0),
  (121, 1701, 0, 4175, 9523, 0, 20175, 27, 0, 'TreeBidirectional', 3, 0, 0, 0, 1, 0, 0),
  (121, 1702, 0, 6089, 9559, 0, 22089, 27, 0, 'TreeFontSubstitution', 3, 0, 0, 0, 1, 0, 0),
  -- Conflict dialog: the headings, six lines of feature, ":" and option, and its two buttons.
  (216, 1612, 1, 6531, 9762, 0, 0, 11, 0, 'Heading', 3, 0, 0, 0, 0, 0, 0),
  (216, 1614, 1, 6532, 9763, 0, 0, 11, 0, 'Question', 3, 0, 0, 0, 0, 0, 0),
  (216, 1615, 2, 6533, 0, 0, 0, 11, 0, 'Line1Feature', 3, 0, 0, 0, 0, 0, 0),
  (216, 1616, 2, 6534, 0, 0, 0, 11, 0, 'Line1Colon', 3, 0, 0, 0, 0, 0, 0),
  (216, 1617, 2, 6535, 0, 0, 0, 11, 0, 'Line1Option', 3, 0, 0, 0, 0, 0, 0),
  (216, 1618, 2, 6536, 0, 0, 0, 11, 0, 'Line2Feature', 3, 0, 0, 0, 0, 0, 0),
  (216, 1619, 2, 6537, 0, 0, 0, 11, 0, 'Line2Colon', 3, 0, 0, 0, 0, 0, 0),
  (216, 1620, 2, 6538, 0, 0, 0, 11, 0, 'Line2Option', 3, 0, 0, 0, 0, 0, 0),
  (216, 1628, 3, 6551, 9764, 0, 0, 5, 0, 'OK', 3, 0, 0, 0, 0, 1, 0),
  (216, 1634, 3, 6552, 9742, 0, 0, 5, 0, 'Undo', 3, 0, 0, 0, 0, 2, 0),
  -- Information message.
  (217, 1901, 1, 6132, 9772, 0, 0, 11, 0, 'Message', 3, 0, 0, 0, 0, 0, 0),
  (217, 1902, 2, 6551, 9764, 0, 0, 5, 0, 'OK', 3, 0, 0, 0, 0, 2, 0),
  -- QuickSet save dialog: the name box with its label, Save (which ends the dialog) and Cancel
  -- (which ends it without saving).
  (258, 1683, 1, 6389, 9803, 0, 20328, 19, 0, 'NameLabel', 3, 0, 0, 0, 0, 0, 0),
  (258, 1680, 1, 6389, 9803, 0, 20328, 11, 0, 'Name', 3, 0, 0, 0, 0, 0, 0),
  (258, 1681, 2, 6390, 9804, 0, 20328, 5, 0, 'Save', 3, 0, 0, 0, 0, 1, 0),
  (258, 1682, 2, 6389, 9805, 0, 20328, 5, 0, 'Cancel', 3, 0, 0, 0, 0, 2, 0);

