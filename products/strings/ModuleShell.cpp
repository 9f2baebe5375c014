// The strings library carries nothing but its resources (qxstrings.rsc).
