# The presentation library's resources: the manifest its dialogs and the print-preview library
# run under (the common controls of version 6).
LANGUAGE 1033
MANIFEST 2 "../products/voz/ui/common-controls.manifest"
