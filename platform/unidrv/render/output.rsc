# The render host's texts of a job's output, by the ids of OutputText.h, in English (United States)
# and German (Germany): "%1" to "%9" take the message's words.

LANGUAGE 1033
STRING 3300 "cannot write %1: %2"
STRING 3301 "the folder does not exist"
STRING 3302 "access is denied (a folder, or a file or folder that may not be written)"
STRING 3303 "the disk is full"
STRING 3304 "another program has it open"
STRING 3305 "the name is too long"
STRING 3306 "no file can be made in that folder"
STRING 3307 "error %1"
STRING 3308 "the spooler could not finish the job"
STRING 3309 "the spooler refused the job"
STRING 3310 "%1: %2"

LANGUAGE 1031
STRING 3300 "%1 kann nicht geschrieben werden: %2"
STRING 3301 "der Ordner existiert nicht"
STRING 3302 "Zugriff verweigert (ein Ordner oder eine Datei oder ein Ordner, die nicht beschrieben werden dürfen)"
STRING 3303 "der Datenträger ist voll"
STRING 3304 "ein anderes Programm hat sie geöffnet"
STRING 3305 "der Name ist zu lang"
STRING 3306 "in diesem Ordner kann keine Datei angelegt werden"
STRING 3307 "Fehler %1"
STRING 3308 "der Spooler konnte den Auftrag nicht abschließen"
STRING 3309 "der Spooler hat den Auftrag abgelehnt"
STRING 3310 "%1: %2"
