// The tests' strings library carries nothing but its resources (FXSTRINGS.rsc).
