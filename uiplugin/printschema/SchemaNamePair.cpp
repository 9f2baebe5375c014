// Schema entries give their names back.
#include "uiplugin/printschema/SchemaNamePair.h"

void FreeSchemaNamePair(SchemaNamePair& pair) {
  pair.Name.reset();
  pair.DisplayName.reset();
}
