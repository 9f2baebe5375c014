# Texts of the fixture's features; German texts do not name anything.
LANGUAGE 1033
STRING 100 "Cyan-red \"mix\""
STRING 101 "Paper size"
STRING 102 "Printer's colour"
STRING 103 "Paper Size"
STRING 104 "--"
LANGUAGE 1031
STRING 100 "Papierformat"
STRING 105 "Farbe"
