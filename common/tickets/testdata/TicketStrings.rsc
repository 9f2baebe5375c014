# Texts the ticket managers' tests look up: a few paper, media and paper-source names and the
# "rotated" suffix. Media type 9 has no text on purpose.

LANGUAGE 1033
STRING 3073 "Rotated"
STRING 3470 "Letter"
STRING 3477 "A4"
STRING 4529 "Arch C"
STRING 5688 "Super C"
STRING 9101 "Plain Paper"
STRING 9106 "Photo Gloss"
STRING 9258 "Sheet"
STRING 9402 "Roll 3"
