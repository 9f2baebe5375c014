-- Links of the services page: each row is the feature id of one link control, its target and how
-- it opens (1 web page, 3 argument of the printer utility, 4 page of the printer's own web server).
CREATE TABLE PRINTER_SERVICES_LINK (
  NotifyingFeatureID INTEGER,
  WebLink TEXT,
  LaunchApplication INTEGER
);

INSERT INTO PRINTER_SERVICES_LINK VALUES
  (6610, 'https://support.example.com/lx44', 1),
  (6611, 'https://supplies.example.com/lx44', 1),
  (6612, '/device/status.html', 4),
  (6613, '/device/media.html', 4),
  (6614, '-status', 3),
  (6615, '-calibration', 3);
