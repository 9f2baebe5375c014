/*
 * Converts between list selections and option ids; both directions ask HasIds first, so they agree
 * on how a list is read.
 */
#include "presentation/widgets/TreeViewChoices.h"

namespace treeviewchoices {

namespace {

// One positive lParam is enough to treat the whole list as having ids; a null type or missing
// parameters count as none.
bool HasIds(const OPTTYPE* type) {
  if (type == nullptr || type->pOptParam == nullptr) return false;
  for (WORD j = 0; j < type->Count; ++j) {
    if (type->pOptParam[j].lParam > 0) return true;
  }
  return false;
}

}  // namespace

int OptionIdAt(const OPTTYPE* type, LONG selection) {
  if (!HasIds(type)) return static_cast<int>(selection) + 1;
  if (selection < 0 || selection >= type->Count) return 0;
  return static_cast<int>(type->pOptParam[selection].lParam);
}

LONG SelectionOf(const OPTTYPE* type, int optionId) {
  if (!HasIds(type)) return static_cast<LONG>(optionId) - 1;
  for (WORD j = 0; j < type->Count; ++j) {
    if (type->pOptParam[j].lParam == optionId) return j;
  }
  return -1;
}

}  // namespace treeviewchoices
