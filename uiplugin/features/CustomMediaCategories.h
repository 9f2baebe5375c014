// The categories of users' custom media: the media-type feature copies the rows into its own list
// and adds a category's node to the media-type tree view the first time a custom medium of that
// category is added.
#pragma once

#include <windows.h>

#include <cstddef>

struct CustomMediaCategory {
  LPCWSTR name;
  DWORD stringId;  // of the category's node
  DWORD optionId;  // of the category's node
  DWORD groupId;
  DWORD nodeAdded;
};

constexpr size_t CustomMediaCategoryCount = 2;
extern const CustomMediaCategory CustomMediaCategories[CustomMediaCategoryCount];

// The row of a category name, null for a name of neither category.
const CustomMediaCategory* FindCustomMediaCategory(LPCWSTR name);
