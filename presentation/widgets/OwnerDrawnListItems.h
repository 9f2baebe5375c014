// The items of an owner-drawn list box: option ids with their item records, shown in the list
// control in list order and selected by option id. The control keeps no texts of its own when it
// has no strings: it is given the items' texts, kept here while they are listed.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <string>

class OwnerDrawnListItems {
 public:
  struct Record {
    int bitmapId = 0;
    int messageStringId = 0;
    std::u16string text;  // at most 519 characters
    int iconId = 0;
    int displayState = 0;
  };
  struct Entry {
    int optionId;
    std::unique_ptr<Record> record;
  };

  void PushFront(int optionId, std::unique_ptr<Record> record);
  void PushBack(int optionId, std::unique_ptr<Record> record);
  void Clear();
  // Refills the control with every item's text (at most 80 characters each) and selects the line
  // of the value's option (the last line when no item has that option, 0 when it cannot be found).
  void Show(HWND control, int value);
  // The record at a list position; null when there is none.
  Record* At(size_t position);
  const std::deque<Entry>& Entries() const { return m_entries; }
  std::deque<Entry>& Entries() { return m_entries; }

 private:
  std::deque<Entry> m_entries;
  std::deque<std::u16string> m_listed;
};

// An item text cut to what a record holds.
std::u16string RecordText(LPCWSTR text);
