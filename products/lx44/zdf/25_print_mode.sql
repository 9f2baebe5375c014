-- Print mode (4223), a document feature the data file alone describes: the job goes to the
-- printer as vectors with raster pictures in them (option 1, the object device), or as the
-- page's raster band by band (option 2, the default). The rendering plug-in reads the choice
-- as its print-mode setting. The page-order class serves it beside the page order: a change of
-- either changes how the job is sent, and the print preview looks at it again; on a printer of
-- product type 5 a job to a file, to a printer that prints directly or from an application whose
-- flags ask for it is sent in the default mode, with the choice hidden.
INSERT INTO CAP_FEATURES_INFO VALUES
  (4223, 4226, 3, 2, 2, 0, 0, 0, 9569, 9569, 0, 0, 20223, 0, 3, 0, 0);

INSERT INTO CAP_OPTIONS_INFO VALUES
  (4223, 1, 'Vector', 0, 9754, 0, 2, '0', 0),
  (4223, 2, 'Raster', 0, 9755, 0, 2, '0', 0);

-- In the driver's private PrintSchema namespace.
INSERT INTO PC_FEATURE VALUES
  (4223, 'ns0000:', 'JobQXPrintMode', 'Print mode');

INSERT INTO PC_OPTION VALUES
  (4223, 1, 'ns0000:', 'Vector', 'Vector with raster'),
  (4223, 2, 'ns0000:', 'Raster', 'Banded raster');
