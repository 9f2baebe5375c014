-- The tests' links file: the services links that replace the data file's own.
CREATE TABLE PRINTER_SERVICES_LINK (NotifyingFeatureID INTEGER, WebLink TEXT, LaunchApplication INTEGER);
INSERT INTO PRINTER_SERVICES_LINK VALUES
  (6610, 'https://support.example.com/fixture', 1),
  (6612, '/device/status.html', 4),
  (6615, '-calibration', 3);
