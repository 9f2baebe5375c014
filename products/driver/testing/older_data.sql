-- The LX44's product data as the driver of data-file version 2 had it, for the tests of a driver
-- upgrade: version 3 had not yet moved the second roll to the indexed roll inputs (its paper
-- source was 260) nor merged the old film (14) into the clear film.
DELETE FROM UPGRADE_OPTION_INFO WHERE NewVersion > 2;
UPDATE CAP_OPTIONS_INFO SET OptionID = 260 WHERE FeatureID = 4117 AND OptionID = 401;
UPDATE PC_OPTION SET PTOptionId = 260 WHERE PTFeatureId = 4117 AND PTOptionId = 401;
UPDATE CAP_OPTIONS_INFO SET OptionID = 14 WHERE FeatureID = 4116 AND OptionID = 8;
