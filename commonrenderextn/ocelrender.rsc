# The rendering plug-in's version resource: the job's accounting names the driver by it, and the
# About dialog shows its product version.
VERSION
  FILEVERSION 1.0.0.0
  PRODUCTVERSION 1.0.0.0
  VALUE "FileDescription" "Rendering plug-in"
  VALUE "FileVersion" "1.0.0.0"
  VALUE "ProductVersion" "1.0.0.0"
  TRANSLATION 1033 1200
END
