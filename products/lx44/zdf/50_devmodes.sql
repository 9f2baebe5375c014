-- Default devmodes of the LX44: the public part (PUBLIC_*, 220 bytes) and the complete private
-- block (PRIVATE_*, 4196 bytes) for the United States and for every other region. The rows are
-- made at build time from the driver's own settings defaults, so this file only declares them.
CREATE TABLE DEVMODES (
  PUBLIC_US BLOB,
  PUBLIC_NON_US BLOB,
  PRIVATE_US BLOB,
  PRIVATE_NON_US BLOB
);
