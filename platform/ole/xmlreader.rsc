# The XML reader's texts, by the ids of XmlReaderText.h, in English (United States) and German
# (Germany): "%1" to "%9" take the message's words. Each says why a text is not taken as a
# document; the parser's own words of a text that is not well formed are given as it writes them.

LANGUAGE 1033
STRING 3200 "a document type declaration is not allowed"
STRING 3201 "the text is not a well-formed document"
STRING 3202 "an element carries more than %1 attributes, more than a document may have on one"
STRING 3203 "out of memory"
STRING 3204 "the document has no root element"

LANGUAGE 1031
STRING 3200 "eine Dokumenttypdeklaration ist nicht erlaubt"
STRING 3201 "der Text ist kein wohlgeformtes Dokument"
STRING 3202 "ein Element trägt mehr als %1 Attribute, mehr als ein Dokument an einem haben darf"
STRING 3203 "kein Speicher mehr frei"
STRING 3204 "das Dokument hat kein Wurzelelement"
