# The UI plug-in's version resource: the About page of the printing preferences titles the driver
# with its product version.
VERSION
  FILEVERSION 1.0.0.0
  PRODUCTVERSION 1.0.0.0
  VALUE "FileDescription" "Driver UI plug-in"
  VALUE "FileVersion" "1.0.0.0"
  VALUE "ProductVersion" "1.0.0.0"
  TRANSLATION 1033 1200
END
