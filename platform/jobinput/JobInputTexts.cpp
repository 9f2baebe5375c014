/*
 * Looks texts up by number, passing its own address to mark the library meant.
 */
#include "JobInputTexts.h"

#include "standin/ModuleTexts.h"

std::string JobInputTexts::Text(JobInputText id, std::initializer_list<std::string_view> arguments) {
  return standin::LibraryText(reinterpret_cast<const void*>(&JobInputTexts::Text), static_cast<UINT>(id), arguments);
}
