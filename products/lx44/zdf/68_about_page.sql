-- The about page of the printing preferences (template 163, after the Services page): the driver's
-- title line and, each in a list under its label, the driver's files with their versions (6055)
-- and when the driver was installed or last told of news (6056), the lines the about feature
-- (class 4231) makes. The lists only show: a line picked changes no setting.
INSERT INTO UI_WINDOWS_INFO VALUES
  (2, 163, 9558, 30163, 'About');

INSERT INTO UI_WIDGETS_INFO VALUES
  (163, 1353, 1, 6054, 0, 0, 22054, 19, 0, 'AboutTitle', 3, 0, 0, 0, 0, 0, 0),
  (163, 1356, 1, 6055, 9845, 0, 22054, 19, 0, 'DriverFilesLabel', 3, 0, 0, 0, 0, 0, 0),
  (163, 1357, 1, 6055, 9845, 0, 22054, 13, 0, 'DriverFiles', 3, 0, 0, 0, 0, 0, 0),
  (163, 1358, 1, 6056, 9846, 0, 22054, 19, 0, 'NotificationsLabel', 3, 0, 0, 0, 0, 0, 0),
  (163, 1359, 1, 6056, 9846, 0, 22054, 13, 0, 'Notifications', 3, 0, 0, 0, 0, 0, 0);
