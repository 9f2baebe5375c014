# The tests' strings library: the texts of the host-I/O media lines and of the service features'
# messages, in English (United States).
LANGUAGE 1033
STRING 3073 "Rotated"
STRING 3333 "in"
STRING 3334 "mm"
STRING 3477 "A4"
STRING 3994 ":"
STRING 4984 ","
STRING 8428 "Unknown size"
STRING 8454 "Not loaded"
STRING 9101 "Plain Paper"
STRING 9106 "Photo Gloss"
STRING 9107 "Photo Satin"
STRING 9257 "Automatically select"
STRING 9258 "Sheet"
STRING 9259 "Tray"
STRING 9400 "Roll 1"
STRING 9401 "Roll 2"
STRING 9402 "Roll 3"
STRING 9403 "Roll 4"
STRING 9404 "Roll 5"
STRING 9405 "Roll 6"
STRING 3023 "Paper source"
STRING 3044 "Last updated:"
STRING 3045 "The printer could not be reached."
STRING 3076 "No updates are available."
STRING 3154 "Media type"
STRING 5452 "Information"
STRING 5926 "The selected paper source is not loaded in the printer."
STRING 6005 "Printing preferences"
STRING 8348 "The selected media type is not loaded in the printer."
STRING 8408 "Update"
STRING 8410 "A newer driver is available."
STRING 8411 "Address"
STRING 8412 "Open the web page?"

# A file version apart from the product version, for the about page's lists.
VERSION
  FILEVERSION 2.3.4.5
  PRODUCTVERSION 6.7.8.9
  VALUE "FileDescription" "Tests' driver texts"
  VALUE "FileVersion" "2.3.4.5"
  TRANSLATION 1033 1200
END
