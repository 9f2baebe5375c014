-- What the tests' data file adds to the ticket managers' fixture (common/tickets/testdata/product.sql,
-- built before it): the feature and resolution tables a usable data file has, and the data file's
-- own services link, which the cabinet's links file replaces.
CREATE TABLE CAP_FEATURES_INFO (FeatureID INTEGER PRIMARY KEY, StringID INTEGER);
INSERT INTO CAP_FEATURES_INFO VALUES (4114, 3455), (4116, 3154), (4117, 3023), (4314, 0);

CREATE TABLE FDT4115 (EKeyDword_PmReportedHorzDpi INTEGER, EKeyDword_PmReportedVertDpi INTEGER);
INSERT INTO FDT4115 VALUES (600, 600);

CREATE TABLE PRINTER_SERVICES_LINK (NotifyingFeatureID INTEGER, WebLink TEXT, LaunchApplication INTEGER);
INSERT INTO PRINTER_SERVICES_LINK VALUES (6610, 'https://support.example.com/old', 1);
