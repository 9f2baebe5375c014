# Pictures for the image functions: a bitmap of the 3-D grey with a colour table, a true-colour one
# in magenta, and an icon group of three sizes.
LANGUAGE 1033
BITMAP 101 40 20 8 TINT 0xC0C0C0
BITMAP 102 40 20 24 TINT 0xFF00FF
ICON 201 TINT 0x2060A0 16/8 32/32 48/32
