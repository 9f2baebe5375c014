-- Option ids that earlier drivers of the LX44 stored, and the ids that replace them. The highest
-- NewVersion is the version of this data file. A stored setting of driver version v is mapped by
-- the rows with OldVersion >= v, in NewVersion order.
CREATE TABLE UPGRADE_OPTION_INFO (
  FeatureID INTEGER,
  OldVersion INTEGER,
  OldOptionID INTEGER,
  NewVersion INTEGER,
  NewOptionID INTEGER
);

INSERT INTO UPGRADE_OPTION_INFO VALUES
  -- Version 2 renumbered the heavyweight media and merged the two bond papers.
  (4116, 1, 12, 2, 4),
  (4116, 1, 13, 2, 2),
  -- Version 3 moved the second roll to the indexed roll inputs and retired the old film.
  (4117, 2, 260, 3, 401),
  (4116, 2, 14, 3, 8);
