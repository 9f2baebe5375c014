# The driver package's texts, by the ids of PackageText.h, in English (United States) and German
# (Germany): "%1" to "%9" take the message's words. Each names what keeps a package from making a
# working driver; "its" is the package's.

LANGUAGE 1033
STRING 2000 "there is no folder %1"
STRING 2001 "its file %1 is missing"
STRING 2002 "its file %1 names no %2 in its [%3] section"
STRING 2003 "the file %1 that its %2 names as %3 is missing"
STRING 2004 "its file %1 holds no %2"
STRING 2005 "its data file %1 cannot be taken out into %2 to be checked: %3"
STRING 2006 "the disk that holds it is full; free space there"
STRING 2007 "error %1"
STRING 2008 "its file %1 is damaged: no whole %2 can be taken out of it"
STRING 2009 "its data file %1 in %2 is damaged: %3"
STRING 2010 "its printer description %1 lacks the resolution %2 that its data file %3 offers"
STRING 2011 "the driver's feature model cannot be built from it"
STRING 2012 "it cannot be set up apart under %1 to try out the feature model its printers would get"

LANGUAGE 1031
STRING 2000 "es gibt keinen Ordner %1"
STRING 2001 "seine Datei %1 fehlt"
STRING 2002 "seine Datei %1 nennt kein %2 in ihrem Abschnitt [%3]"
STRING 2003 "die Datei %1, die seine %2 als %3 nennt, fehlt"
STRING 2004 "seine Datei %1 enthält kein %2"
STRING 2005 "seine Datendatei %1 kann zur Prüfung nicht nach %2 entpackt werden: %3"
STRING 2006 "der Datenträger, der sie aufnimmt, ist voll; schaffen Sie dort Platz"
STRING 2007 "Fehler %1"
STRING 2008 "seine Datei %1 ist beschädigt: kein vollständiges %2 kann daraus entpackt werden"
STRING 2009 "seine Datendatei %1 in %2 ist beschädigt: %3"
STRING 2010 "seiner Druckerbeschreibung %1 fehlt die Auflösung %2, die seine Datendatei %3 anbietet"
STRING 2011 "das Funktionsmodell des Treibers kann nicht aus ihr aufgebaut werden"
STRING 2012 "es kann nicht gesondert unter %1 eingerichtet werden, um das Funktionsmodell seiner Drucker zu erproben"
