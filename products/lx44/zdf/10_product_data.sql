-- Product data of the LX44, a 44-inch (1118 mm) large-format printer: key/value pairs read once
-- per question by the product-data ticket manager. Values are decimal texts unless noted.
CREATE TABLE PRODUCT_DATA (
  KeyID INTEGER PRIMARY KEY,
  KeyValue TEXT
);

INSERT INTO PRODUCT_DATA (KeyID, KeyValue) VALUES
  (1, '5'),          -- product type = page-description language: QX-GL/2 with RTL raster
  (2, '1'),          -- host-I/O data protocol: 1 selects the VORK query
  (3, '1'),          -- text encoding of job and user names (index into the encoding table)
  (4, '1'),          -- every job starts with the accounting block (user, time stamp, job id, account)
  (5, '4400'),       -- widest printable width in hundredths of an inch
  (6, '1117600'),    -- roll width for auto-rotate, micrometres
  (7, '1117600'),    -- custom paper: maximum width, micrometres (44 in)
  (8, '91440000'),   -- custom paper: maximum length, micrometres (3600 in roll length)
  (9, '44'),         -- widest paper the printer takes, inches
  (10, '2540'),      -- auto-rotate width tolerance (the reader fixes it at 2540)
  (11, '0'),         -- auto-rotate width offset (the reader fixes it at 0)
  (12, '26'),        -- raster compression: colour rows in method 10 (seed row) in RTL and PCL3GUI alike
  (13, '8.3'),       -- smallest paper width, inches
  (14, '44'),        -- widest roll, inches
  (15, '5.5'),       -- smallest paper length, inches
  (16, '57.32'),     -- sheets longer than this are long sheets, inches
  (17, 'https://preview.example.com/lx44/job?id='),  -- print-preview web page
  (18, '1'),         -- collated copies are made by the printer, not the driver
  (19, '1'),         -- flag: bidirectional media status supported
  (20, '1'),         -- flag: the printer takes a printing order
  (23, '5000'),      -- margin of every side, micrometres
  (24, '17000'),     -- bottom margin of the sheet input (258), micrometres
  (25, '0'),         -- no extended margins
  (26, '22000'),     -- bottom margin of the tray input (259), micrometres
  (27, '0'),         -- delivery: lower threshold
  (28, '1700000'),   -- delivery: pages longer than this many micrometres go to the basket
  (29, '2'),         -- product-data flag: the printer has a cutter
  (30, '1');         -- printer-utility type
