-- What the snapshot settings importer reads besides the features: the printer's job-level command
-- list (Data key 0 of the private devmode block), the print modes (FDT4115) that give the reported
-- resolution and print-quality value of each combination of media group (4159), print-quality
-- level (4205), maximum detail (4268), economode (4269), more passes (4213) and unidirectional
-- (4134), and the document features whose options the rendering plug-in's settings keys carry.

-- Job-level commands in the order they are sent; the scope is the phase: 0 start of job,
-- 1 start of document, 2 start of page, 5 end of job.
CREATE TABLE HB_COMMAND_LIST (
  EHbDriverCmdID INTEGER,
  EHbDriverCmdScope INTEGER
);

INSERT INTO HB_COMMAND_LIST VALUES
  (1, 0),    -- start of job
  (39, 0),   -- resolution
  (18, 0),   -- paper length and width
  (19, 0),   -- top margin
  (20, 0),   -- left margin
  (21, 0),   -- right margin
  (22, 0),   -- bottom margin
  (24, 0),   -- margin layout: standard, or oversize with the margins outside the page
  (29, 0),   -- media id
  (8, 0),    -- paper source
  (17, 0),   -- maximum detail
  (16, 0),   -- extra passes
  (53, 0),   -- economode
  (60, 0),   -- unidirectional
  (10, 0),   -- render mode: colour, greyscale or black and white
  (9, 0),    -- colour space: sRGB under the application's colour management, else the device's
  (26, 0),   -- lightness of a greyscale job
  (25, 0),   -- colour balances: cyan-red, magenta-green and yellow-blue
  (27, 0),   -- grey balance of a greyscale job: the three tone levels and their colour points
  (15, 0),   -- gloss enhancer: off, over the inked area or over the full page
  (40, 0),   -- mirror image
  (13, 0),   -- cutter
  (72, 0),   -- output destination: basket or stacker
  (76, 0),   -- hold for attended printing
  (61, 0),   -- automatic rotation
  (62, 0),   -- preview: the job goes on, waits for a confirmation, or leaves an EPS preview
  (73, 1),   -- collate scope
  (74, 1),   -- copies
  (75, 1),   -- printing order (object mode only)
  (78, 1),   -- job storage: how the printer keeps the job
  (79, 1),   -- the PIN of a job stored under a PIN
  (6, 2),    -- universal exit before the job language of each later page
  (28, 2),   -- language entry
  (70, 2),   -- colour management (driver, application or printer), in the printer language entered
  (32, 5);   -- end of job

CREATE TABLE FDT4115 (
  MediaGroup INTEGER,
  PrintQualityLevel INTEGER,
  MaximumDetail INTEGER,
  Economode INTEGER,
  MorePasses INTEGER,
  Unidirectional INTEGER,
  EKeyDword_PmReportedHorzDpi INTEGER,
  EKeyDword_PmReportedVertDpi INTEGER,
  EKeyDword_UiPrintQuality INTEGER
);

-- Every combination: levels 1 to 4 print at 300, 600, 1200 and 1200 dpi (a ticket's high quality
-- is level 3, the best quality level 4); maximum detail prints at 1200 dpi; the print-quality value
-- is the level (5 with maximum detail), economode lowers it by one.
WITH
  groups(g) AS (VALUES (1), (2), (3), (4), (5), (6), (9)),
  levels(l, dpi) AS (VALUES (1, 300), (2, 600), (3, 1200), (4, 1200)),
  onoff(v) AS (VALUES (1), (2))
INSERT INTO FDT4115
SELECT g, l, detail.v, eco.v, passes.v, uni.v,
       CASE WHEN detail.v = 2 THEN 1200 ELSE dpi END,
       CASE WHEN detail.v = 2 THEN 1200 ELSE dpi END,
       CASE WHEN detail.v = 2 THEN 5 WHEN eco.v = 2 AND l > 1 THEN l - 1 ELSE l END
FROM groups, levels, onoff AS detail, onoff AS eco, onoff AS passes, onoff AS uni;

-- Document features the rendering settings read that have no page of their own: two-state
-- switches (option 1 off, 2 on) and the page-layout choices. Served by the data-driven feature.
INSERT INTO CAP_FEATURES_INFO VALUES
  (4154, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4155, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4164, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4213, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4261, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4262, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4263, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4268, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4269, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4271, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4273, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4279, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4281, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4284, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4303, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4317, 4121, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4333, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4344, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4355, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (4359, 4121, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Their texts are the borderless switch's "Off" and "On" (9607, 9608), so each language names them.
INSERT INTO CAP_OPTIONS_INFO
SELECT FeatureID, 1, 'Off', 0, 9607, 0, 2, '0', 0 FROM CAP_FEATURES_INFO
  WHERE FeatureID IN (4154, 4155, 4164, 4213, 4261, 4262, 4263, 4268, 4269, 4279, 4281, 4284, 4303, 4333,
                      4344, 4355, 4359)
UNION ALL
SELECT FeatureID, 2, 'On', 0, 9608, 0, 2, '0', 0 FROM CAP_FEATURES_INFO
  WHERE FeatureID IN (4154, 4155, 4164, 4213, 4261, 4262, 4263, 4268, 4269, 4279, 4281, 4284, 4303, 4333,
                      4344, 4355, 4359);

-- Margins layout mode (4271), layout options (4273) and margin size (4317).
INSERT INTO CAP_OPTIONS_INFO VALUES
  (4271, 1, 'WithMargins', 0, 0, 0, 2, '0', 0),
  (4271, 2, 'Borderless', 0, 0, 0, 2, '0', 0),
  (4273, 1, 'Standard', 0, 0, 0, 2, '0', 0),
  (4273, 2, 'Oversize', 0, 0, 0, 2, '0', 0),
  (4273, 3, 'ClipInside', 0, 0, 0, 2, '0', 0),
  (4317, 1, 'Small', 0, 0, 0, 2, '0', 0),
  (4317, 2, 'Normal', 0, 0, 0, 2, '0', 0),
  (4317, 3, 'Extended', 0, 0, 0, 2, '0', 0);
