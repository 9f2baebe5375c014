# Two property-page templates for the common property sheet's tests: a check box on each.
LANGUAGE 1033

DIALOG 301
  SIZE 200 120
  STYLE 0x40C80040
  FONT 8 "MS Shell Dlg 2"
  CONTROL 3011 CheckBox
  CONTROL 3012 Static
END

DIALOG 302
  SIZE 200 120
  STYLE 0x40C80040
  FONT 8 "MS Shell Dlg 2"
  CONTROL 3021 CheckBox
END
