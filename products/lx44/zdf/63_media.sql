-- The media group (4159) follows the media type: the media type's object keeps it in step.
UPDATE CAP_FEATURES_INFO SET ClassID = 4116 WHERE FeatureID = 4159;

-- What the resolution feature reads of the print modes: the print-quality index it selects (the
-- level) and the printing resolution it shows.
ALTER TABLE FDT4115 ADD COLUMN EKeyDword_PrintQualityIndex INTEGER;
ALTER TABLE FDT4115 ADD COLUMN PrintingResolutionX TEXT;
ALTER TABLE FDT4115 ADD COLUMN PrintingResolutionY TEXT;
UPDATE FDT4115 SET EKeyDword_PrintQualityIndex = PrintQualityLevel,
                   PrintingResolutionX = CAST(EKeyDword_PmReportedHorzDpi AS TEXT),
                   PrintingResolutionY = CAST(EKeyDword_PmReportedVertDpi AS TEXT);
-- The quality level a person chooses is the print mode's level: its object takes the choice.
UPDATE CAP_FEATURES_INFO SET FeatureState = 3 WHERE FeatureID = 4358;

-- The printing resolution in PrintTickets and PrintCapabilities.
INSERT INTO PC_FEATURE VALUES
  (4123, 'psk:', 'PageResolution', 'Resolution');
INSERT INTO PC_OPTION VALUES
  (4123, 300, 'ns0000:', 'QX_300', '300 dpi'),
  (4123, 600, 'ns0000:', 'QX_600', '600 dpi'),
  (4123, 1200, 'ns0000:', 'QX_1200', '1200 dpi');
