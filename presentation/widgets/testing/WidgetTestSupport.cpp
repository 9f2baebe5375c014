/*
 * Turns rows of plain values into widget records and, through the factory and the controller, into
 * the widgets of a page. A changed widget then comes back to OnWidgetChanged, which notes the
 * change, writes the value to the snapshot between two callbacks and updates the controls. The
 * callbacks note calls as text in one list, so a test can check their order as well. The remaining
 * helpers compare drawings in memory, read pixels of resource bitmaps and search the log.
 */
#include "WidgetTestSupport.h"

#include "ZLogTestSupport.h"

#include "presentation/widgets/CZoruRadioButton.h"
#include "presentation/widgets/CZoruWidgetFactory.h"
#include "presentation/widgets/WidgetTypes.h"
#include "standin/Resources.h"
#include "uiplugin/contract/CZoruWindowInfo.h"

namespace widgettest {

std::unique_ptr<CZoruWidgetInfo> Record(const WidgetRow& row) {
  auto record = std::make_unique<CZoruWidgetInfo>();
  record->m_ControlID = row.controlId;
  record->m_GroupID = row.groupId;
  record->m_FeatureID = row.featureId;
  record->m_CtrlType = row.ctrlType;
  record->m_CtrlStringID = row.stringId;
  record->m_CtrlHelpID = row.helpId;
  record->m_BitmapID = row.bitmapId;
  record->m_IconID = row.iconId;
  record->m_EndControl = row.endControl;
  record->m_LabelID = row.labelId;
  record->m_LevelID = row.levelId;
  // The state goes to the defaults and the range to the properties; both are used without a check,
  // so the record's constructor must have provided them.
  record->m_pDefaults->m_CtrlState = row.ctrlState;
  record->m_pProperties->m_MinValue = row.minValue;
  record->m_pProperties->m_MaxValue = row.maxValue;
  record->m_pProperties->m_IncrementFactor = row.increment;
  return record;
}

namespace {

// Gives the form the tests compare with, such as "OnNotify 4114".
std::string Call(const char* name, DWORD value) { return std::string(name) + " " + std::to_string(value); }

}  // namespace

// The second argument is left out of the note, so a test cannot tell calls apart by it.
DWORD RecordingCallbacks::SetCheckPoint(DWORD featureId, DWORD) {
  calls.push_back(Call("SetCheckPoint", featureId));
  return 0;
}
DWORD RecordingCallbacks::OnNotify(DWORD featureId, DWORD) {
  calls.push_back(Call("OnNotify", featureId));
  return 0;
}
DWORD RecordingCallbacks::OnControlClicked(DWORD featureId) {
  calls.push_back(Call("OnControlClicked", featureId));
  return 0;
}
DWORD RecordingCallbacks::OnHyperLinkNotify(DWORD featureId) {
  calls.push_back(Call("OnHyperLinkNotify", featureId));
  return 0;
}
// `data` must point to a POINT, as it is read without a check. A mouse move at 3, 4 is noted as
// "OnMouseNotify 4114 512 (3, 4)".
DWORD RecordingCallbacks::OnMouseNotify(DWORD featureId, HWND, void* data, UINT message) {
  const auto* point = static_cast<const POINT*>(data);
  calls.push_back(Call("OnMouseNotify", featureId) + " " + std::to_string(message) + " (" + std::to_string(point->x) +
                  ", " + std::to_string(point->y) + ")");
  return 0;
}
DWORD RecordingCallbacks::OnFeatureNotify(DWORD featureId) {
  calls.push_back(Call("OnFeatureNotify", featureId));
  return 0;
}
DWORD RecordingCallbacks::ShowHelp(HWND, DWORD helpId) {
  calls.push_back(Call("ShowHelp", helpId));
  return 0;
}
// Not noted in the calls. Feature 4114 gets topic 24114, and feature 0 gets 0.
DWORD RecordingCallbacks::GetHelpID(DWORD featureId, DWORD* helpId, LONG_PTR) {
  // Each feature's help topic is 20000 above it.
  *helpId = featureId != 0 ? featureId + 20000 : 0;
  return 0;
}
DWORD RecordingCallbacks::DrawPreview(DWORD featureId, HWND, LONG_PTR) {
  calls.push_back(Call("DrawPreview", featureId));
  return 0;
}

void TestPresentation::OnWidgetChanged(IZoruWidget* widget, DWORD flags) {
  // Noted first, so the value is the one the widget reported before the update of the controls
  // below can alter it.
  changes.push_back(std::to_string(widget->GetControlID()) + " flags " + std::to_string(flags) + " value " +
                    std::to_string(widget->GetValue()));
  const auto featureId = static_cast<DWORD>(widget->GetFeatureID());
  // The check point comes before the write and so belongs to the state before the change; OnNotify
  // follows when the write has been done.
  callbacks.SetCheckPoint(featureId, 0);
  controller.WriteWidgetValue(static_cast<CZoruWidget*>(widget), snapshot, flags);
  callbacks.OnNotify(featureId, 0);
  // A page built without a snapshot is refused here, as a sheet's would be; its tests look at the widgets only.
  static_cast<void>(controller.UpdateControls(snapshot));
}

DWORD TestPresentation::GetFeatureForControl(int controlId) {
  return static_cast<DWORD>(controller.FeatureOfControl(controlId));
}

CZoruWidgetGroup* TestPresentation::AddPage(int windowId, int containerId, const std::vector<WidgetRow>& rows) {
  CZoruWidgetFactory factory;
  CZoruWindowInfo window;
  window.m_ContainerID = containerId;
  window.m_WindowID = windowId;
  std::unique_ptr<CZoruWidgetGroup> made = factory.CreateWidgetGroup(window);
  // Taken before the move below gives the group to the controller. The pointer stays good because
  // the object itself does not move, and the caller gets it without owning it.
  CZoruWidgetGroup* group = made.get();
  group->SetOwner(this);
  controller.AddGroup(windowId, std::move(made));
  for (const WidgetRow& row : rows) {
    std::unique_ptr<CZoruWidgetInfo> record = Record(row);
    // Radio buttons of one feature share a widget: the first row creates it and registers it under
    // the group id, and every row, the first included, adds its own button. Three rows of one
    // feature thus give one widget with three buttons.
    if (row.ctrlType == WidgetType::RadioButton) {
      CZoruRadioButton* radio = nullptr;
      // Searches by feature and not by window, so a radio widget made for another page is found
      // and extended too.
      for (CZoruWidget* each : controller.FindFeatureWidgets(row.featureId)) {
        if (each->GetCtrlType() == WidgetType::RadioButton) radio = static_cast<CZoruRadioButton*>(each);
      }
      if (radio == nullptr) {
        std::unique_ptr<CZoruWidget> widget = factory.CreateWidget(*record);
        radio = static_cast<CZoruRadioButton*>(widget.get());
        // AddWidget takes the pointer by reference. On a refusal the row is skipped, and a widget
        // still held here is destroyed at the end of the block.
        if (controller.AddWidget(row.groupId, widget) != 0) continue;
        controller.AddWidgetToGroup(windowId, radio);
        EXPECT_EQ(controller.AssociateFeaturetoControl(row.featureId, radio), 0u);
        // The group id leads to the feature as well as each button's control id, which is mapped
        // below.
        controller.MapControlToFeature(row.groupId, row.featureId);
      }
      radio->AddButton(std::make_unique<CZoruButton>(*record));
      controller.MapControlToFeature(row.controlId, row.featureId);
      continue;
    }
    std::unique_ptr<CZoruWidget> widget = factory.CreateWidget(*record);
    CZoruWidget* kept = widget.get();
    // A row for which the factory makes no widget, or whose widget the controller refuses, is left
    // out without failing the test.
    if (kept == nullptr || controller.AddWidget(row.controlId, widget) != 0) continue;
    controller.AddWidgetToGroup(windowId, kept);
    EXPECT_EQ(controller.AssociateFeaturetoControl(row.featureId, kept), 0u);
    controller.MapControlToFeature(row.controlId, row.featureId);
  }
  return group;
}

// Runs over the groups of all pages, so adding a page and filling again also refills the earlier
// ones.
void TestPresentation::FillAll() {
  for (CZoruWidgetGroup* group : controller.Groups()) {
    for (CZoruWidget* widget : group->Widgets()) controller.FillWidgetFromSnapshot(widget, snapshot, 1);
  }
}

// m_dc is made from m_screen, so the class must declare m_screen first: members are initialised in
// the order of declaration.
MemorySurface::MemorySurface(int side, COLORREF colour)
    : m_side(side), m_screen(GetDC(nullptr)), m_dc(CreateCompatibleDC(m_screen)) {
  // Made for the screen and not for m_dc, because a new memory context holds a monochrome bitmap
  // and would give a monochrome one.
  m_bitmap = CreateCompatibleBitmap(m_screen, side, side);
  m_previous = SelectObject(m_dc, m_bitmap);
  Fill(colour);
}

MemorySurface::~MemorySurface() {
  // The bitmap is selected out first, as GDI does not delete a bitmap that is still selected into
  // a context.
  SelectObject(m_dc, m_previous);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
  ReleaseDC(nullptr, m_screen);
}

void MemorySurface::Fill(COLORREF colour) {
  // FillRect leaves out the right and bottom edges, so a side of 16 fills the pixels 0 to 15.
  const RECT all{0, 0, m_side, m_side};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(m_dc, &all, brush);
  DeleteObject(brush);
}

// Goes over this surface's square and does not compare the sides, so both surfaces should have the
// same size.
bool MemorySurface::SameAs(const MemorySurface& other) const {
  for (int y = 0; y < m_side; ++y) {
    for (int x = 0; x < m_side; ++x) {
      if (Pixel(x, y) != other.Pixel(x, y)) return false;
    }
  }
  return true;
}

// Fields not set here are zero. The item borrows this surface's context, so it must not be used
// after the surface is gone.
DRAWITEMSTRUCT MemorySurface::Item(UINT controlType, UINT state, HWND control) const {
  DRAWITEMSTRUCT item{};
  item.CtlType = controlType;
  item.itemState = state;
  item.hwndItem = control;
  item.hDC = m_dc;
  item.rcItem = RECT{0, 0, m_side, m_side};
  return item;
}

COLORREF BitmapPixel(HINSTANCE module, WORD id, int x, int y) {
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF pixel = GetPixel(dc, x, y);
  // Restores the former bitmap so that the loaded one can be deleted below.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return pixel;
}

bool Logged(const std::u16string& classAndMethod, const std::u16string& messageStart) {
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (record.classAndMethod == classAndMethod && record.message.rfind(messageStart, 0) == 0) return true;
  }
  return false;
}

// A failed load leaves a null module, which WidgetPageTest::SetUp checks for and the destructor
// skips.
ResourceLibrary::ResourceLibrary() : m_module(LoadLibraryW(standin::ModuleBesideProgram("ocelres.dll").c_str())) {}

ResourceLibrary::~ResourceLibrary() {
  if (m_module != nullptr) FreeLibrary(m_module);
}

}  // namespace widgettest
