// Every dialog template of the built ocelres.dll opened as a dialog on the window system: every
// control of each template is made with its class (list boxes, combo boxes, track
// bars and scroll bars among them), and each dialog's picture is written for a person to look at.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "DialogTemplateTestSupport.h"
#include "WindowPicture.h"
#include "WindowSystemTest.h"
#include "standin/Resources.h"

namespace {

class OcelresDialogs : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    RegisterCommonControls();
    m_module = LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str());
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    WindowSystemTest::TearDown();
    if (m_module != nullptr) FreeLibrary(m_module);
  }
  HMODULE m_module = nullptr;
};

INT_PTR CALLBACK QuietPage(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The class a template names: its ordinal's system class, or the name it gives.
std::u16string ClassNamed(const dlgtest::NameOrOrdinal& windowClass) {
  switch (windowClass.isOrdinal ? windowClass.ordinal : 0) {
    case 0x80:
      return u"Button";
    case 0x81:
      return u"Edit";
    case 0x82:
      return u"Static";
    case 0x83:
      return u"ListBox";
    case 0x84:
      return u"ScrollBar";
    case 0x85:
      return u"ComboBox";
    default:
      return windowClass.text;
  }
}

TEST_F(OcelresDialogs, EveryTemplateOpensWithEveryControlAndIsPictured) {
  HWND desktop = Desktop();
  for (const WORD id : {101, 102, 103, 104, 120, 122, 123, 125, 163, 165, 166, 181, 182, 188,
                        200, 216, 217, 243, 245, 258, 259, 288, 917, 920, 929, 930, 931}) {
    HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(id), RT_DIALOG);
    ASSERT_NE(found, nullptr) << id;
    dlgtest::DialogTemplateView view;
    ASSERT_TRUE(dlgtest::ReadDialogTemplate(LockResource(LoadResource(m_module, found)),
                                            SizeofResource(m_module, found), view));
    HWND page = CreateDialogParamW(m_module, MAKEINTRESOURCEW(id), desktop, &QuietPage, 0);
    ASSERT_NE(page, nullptr) << "template " << id;
    ShowWindow(page, SW_SHOW);
    for (const dlgtest::DialogItem& item : view.items) {
      HWND control = GetDlgItem(page, static_cast<int>(item.id));
      ASSERT_NE(control, nullptr) << "template " << id << " control " << item.id;
      WCHAR name[64] = {};
      GetClassNameW(control, name, 64);
      EXPECT_EQ(lstrcmpiW(name, ClassNamed(item.windowClass).c_str()), 0)
          << "template " << id << " control " << item.id;
    }
    const std::string path = ::testing::TempDir() + "ocelres-dialog-" + std::to_string(id) + ".png";
    EXPECT_TRUE(usertest::WriteWindowPng(page, path)) << path;
    DestroyWindow(page);
  }
}

}  // namespace
