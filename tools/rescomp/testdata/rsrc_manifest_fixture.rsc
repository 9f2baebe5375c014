# A module with a manifest (resource 2 of type 24) and a type-24 resource 3 that is no manifest.
LANGUAGE 1033
MANIFEST 2 "common-controls.manifest"
FILE 24 3 "sample.bin"
