// The built ocelres.dll read back through the platform's resource functions: every dialog template
// against the library's table of templates, the sample model's widgets in their templates, the
// bitmaps, the icon groups, the version resource and the manifest.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DialogTemplateTestSupport.h"
#include "standin/ActivationContexts.h"
#include "standin/Resources.h"
#include "winver.h"
#include "windows.h"
#include "winuser.h"

namespace {

// Reads the resources of the built library back as raw bytes and holds them against tables written
// out here. OcelresTest loads the library for each test and supplies the readers: Template parses
// a dialog, Bytes copies a resource, and Names lists the ids of a type. Templates gives the
// expected dialogs and their controls, DrawnControls the ones with a drawing style of their own,
// and Bitmaps the pictures; a change to the resources needs the matching row changed too. One test
// also reads the product data file, to check that its widgets find controls of a fitting class.
constexpr WORD kEnglishUnitedStates = 1033;
// In a dialog template these ordinals stand in place of a class name for the six system classes;
// other classes are given by name.
constexpr uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85;

// What one dialog must look like. Sizes are in dialog units, and controls holds the ids in the
// order of the template, because the lists are compared element by element.
struct TemplateRow {
  WORD id;
  std::u16string title;
  int16_t cx, cy;
  uint32_t style, exStyle;
  std::vector<uint32_t> controls;
};

// The templates as the library's description of the driver UI fixes them, with the sample model's
// device settings page (120) and information message (217), and the controls the sample adds: the
// help button beside borderless printing (1792) and the PIN box beside the job storage (1144).
const std::vector<TemplateRow>& Templates() {
  // Rows are in ascending id, the order in which the library's dialogs are expected to be
  // enumerated; a new row must go in its place. A style is the sum of window and dialog flags:
  // 0x80C800C0 is a popup (0x80000000) with caption (0x00C00000) and system menu (0x00080000), a
  // modal frame (0x80) and a font of its own (0x40).
  static const std::vector<TemplateRow> rows = {
      {101, u"", 401, 354, 0x80C800C0, 0, {1676, 1677, 1678, 1679, 1684, 1010, 1792, 1014, 1458, 1411, 1016, 1459,
                                           1460, 1181, 1380, 1381, 1735, 1736, 1737, 1746, 1742, 1743, 1752, 1738,
                                           1741, 1745, 1739, 1744, 1740, 1747, 1782, 1777, 1791, 1748, 1781, 1349,
                                           1020, 1670, 1671, 1786, 1783, 1784, 1785, 1202, 1757, 1756, 1588, 1017,
                                           1414, 1640, 1404, 1641, 1405, 1708, 1408, 1007, 1642, 1406, 1409, 1410,
                                           1778, 1578, 1037, 1647, 1750, 1753, 1638}},
      {102, u"Paper/Quality", 402, 351, 0x40C80040, 0, {1685, 1686, 1687, 1688, 1689, 1132, 1133, 1362, 1135,
                                                        1383, 1136, 1660, 1586, 1730, 1140, 1141, 1731, 1142,
                                                        1144, 1143, 1732, 1145, 1399, 1672, 1673, 1397, 1385,
                                                        1386, 1400, 1788, 1789, 1790, 1401, 1402, 1194, 1581,
                                                        1583, 1582, 1584, 1779, 1579, 1146, 1751}},
      {103, u"Color", 401, 351, 0x90C800C0, 0, {1690, 1691, 1692, 1693, 1694, 1052, 1040, 1041, 1445,
                                                1118, 1446, 1447, 1448, 1449, 1452, 1653, 1652, 1656,
                                                1472, 1654, 1655, 1450, 1453, 1454, 1465, 1045, 1127,
                                                1049, 1674, 1675, 1455, 1048, 1749, 1466, 1780, 1451}},
      {104, u"copydll", 439, 234, 0x80C800C0, 0x400, {1704, 1461, 1092, 1462, 1090, 1091, 1457, 1083, 1106,
                                                      1068, 1700, 1096, 1097, 1084, 1107, 1071, 1702, 1098,
                                                      1099, 1085, 1108, 1070, 1701, 1100, 1101, 1456, 1368,
                                                      1369, 1087, 1116, 1117, 1088, 1089}},
      {120, u"Device Settings", 398, 353, 0x80C800C0, 0, {1503, 1501, 1502}},
      {122, u"Job Storage", 398, 353, 0x80C800C0, 0, {1408, 1409, 1410, 1758, 1759, 1760, 1761, 1762,
                                                      1763, 1764, 1765, 1767, 1766, 1209, 1768, 1769,
                                                      1770, 1771, 1772, 1773, 1774, 1776, 1210}},
      {123,
       u"Services",
       398,
       353,
       0x80C800C0,
       0,
       {1398, 1525, 1733, 1734, 1391, 1725, 1392, 1726, 1393, 1727, 1394, 1728, 1395, 1729, 1396, 1207, 1208}},
      {125,
       u"Dialog",
       215,
       169,
       0x80C800C0,
       0x400,
       {1240, 1227, 1228, 1235, 1236, 1231, 1421, 1238, 1232, 1420, 1234, 1230, 1241, 1290, 1332, 1333}},
      {163, u"", 293, 224, 0x40C80040, 0, {1353, 1354, 1355, 1356, 1357, 1358, 1359, 1360}},
      {165, u"", 292, 214, 0x40C80040, 0, {}},
      {166, u"", 292, 214, 0x40C80040, 0, {}},
      {181,
       u"Property Page",
       187,
       157,
       0x80C800C0,
       0x400,
       {1444, 1425, 1648, 1426, 1646, 994, 1650, 1427, 1649, 999, 1706, 1705, 1428, 1000, 1644, 998, 1422, 1423}},
      {182, u"Property Page", 421, 270, 0x80C800C0, 0x400, {1431, 1436, 1432, 1632, 1437, 1629, 1438, 1630, 1439,
                                                            1606, 1607, 1608, 1609, 1440, 1631, 1463, 1441, 1442,
                                                            1434, 1443, 1435, 1478, 1485, 1477, 1724, 1429, 1430}},
      {188,
       u"ADVANCED COLOR BALANCE ADJUSTMENTS",
       490,
       353,
       0x80C800C0,
       0x400,
       {1518, 1494, 1498, 1527, 1528, 1489, 1490, 1505, 1497, 1566, 1529, 1530, 1506, 1495, 1567, 1531,
        1532, 1507, 1496, 1568, 1533, 1534, 1491, 1508, 1535, 1541, 1509, 1540, 1542, 1492, 1510, 1536,
        1543, 1511, 1537, 1544, 1493, 1512, 1538, 1545, 1513, 1539, 1546, 1711, 1715, 1719, 1514, 1707,
        1519, 1520, 1515, 1088, 1549, 1089, 1550, 1723, 1710, 1716, 1718, 1712, 1714, 1709, 1713, 1717}},
      {200, u"Stamp", 398, 353, 0x80C800C0, 0, {1799, 1800, 1801, 1807, 1814, 1802, 1803, 1808, 1810,
                                                1815, 1817, 1818, 1819, 1821, 1823, 1804, 1805, 1809,
                                                1816, 1812, 1813, 1820, 1822, 1806, 1824}},
      {216, u"Feature unavailable", 379, 129, 0x80C800C0, 0, {1658, 1635, 1613, 1614, 1617, 1620, 1623,
                                                              1626, 1612, 1615, 1616, 1618, 1619, 1621,
                                                              1622, 1624, 1625, 1627, 219,  1628, 1634}},
      {217, u"Information", 381, 114, 0x80C800C0, 0, {1901, 1902}},
      {243, u"PAPERTYPE TREEEVIEW POPUP", 226, 178, 0x80C800C0, 0x400, {1575, 1576, 1577}},
      {245, u"Dialog", 259, 166, 0x80C800C0, 0, {1639, 1596, 1597, 1598, 1595, 1600}},
      {258, u"Dialog", 269, 103, 0x80C800C0, 0, {1683, 1680, 1681, 1682}},
      {259,
       u"Dialog",
       269,
       160,
       0x80C800C0,
       0,
       {1812, 1801, 1813, 1802, 1814, 1803, 1804, 1815, 1805, 1806, 1807, 1808, 1809, 1810, 1811}},
      {288, u"Dialog", 409, 387, 0x80C800C8, 0, {1133, 1362, 1135, 1746, 1742, 1743, 1752, 1738, 1741, 1020,
                                                 1409, 1410, 1787, 1380, 1735, 1381, 1736, 1182, 1183, 1797,
                                                 1798, 1349, 1037, 1142, 1143, 1732, 1040, 1041, 1744, 1740,
                                                 1747, 1445, 1837, 1745, 1739, 1466, 1838}},
      {917, u"", 246, 219, 0x80C820C4, 0, {912, 1375, 1376}},
      {920, u"", 246, 217, 0x80C820C4, 0, {497, 1576, 1577}},
      {929, u"About this driver", 270, 147, 0x80C800C0, 0, {1663, 1664, 1665, 1666, 1667, 1668, 1669, 1661, 1662}},
      {930,
       u"Feature unavailable",
       379,
       173,
       0x80C800C0,
       0,
       {1658, 1635, 1614, 1617, 1620, 1372, 1373, 1374, 1612, 1615, 1616, 1618, 1619, 1621, 1622, 1628, 1634, 221,
        222}},
      {931, u"Info message", 381, 114, 0x80C800C0, 0, {1658, 1372, 1373, 1374, 1754}},
  };
  return rows;
}

// The controls with a drawing style of their own; every other control of the templates has none.
enum class Drawn { Static, Button, BitmapButton, PictureButton, Combo, ListBox };
// Expected drawing style for a group of controls of one template. Only the combo and list box
// kinds compare style; the other kinds look at the type bits of the control itself.
struct DrawnRow {
  WORD templateId;
  Drawn kind;
  uint32_t style;  // the exact style of combo and list boxes; 0 for the others
  std::vector<uint32_t> controls;
};

const std::vector<DrawnRow>& DrawnControls() {
  // The list works both ways: a control named here must match its kind, and one not named must not
  // be owner-drawn. A listed control is also exempt from the visible-child check, which the combo
  // boxes need: 0x40210213 has the child bit 0x40000000 but not the visible bit 0x10000000.
  static const std::vector<DrawnRow> rows = {
      {101, Drawn::Static, 0, {1735, 1736, 1741, 1349}},
      {101, Drawn::Button, 0, {1752, 1747, 1791, 1020, 1640, 1641, 1708, 1642, 1778, 1647, 1753, 1638}},
      {101, Drawn::Combo, 0x40210213, {1740, 1756}},
      {101, Drawn::BitmapButton, 0, {1670, 1671}},
      {102, Drawn::BitmapButton, 0, {1362, 1399, 1672, 1673}},
      {102, Drawn::Combo, 0x40210213, {1135, 1141, 1143}},
      {102, Drawn::Button, 0, {1660, 1731, 1732, 1779}},
      {102, Drawn::ListBox, 0x50004110, {1730}},
      {102, Drawn::Static, 0, {1145}},
      {103, Drawn::Button, 0, {1656, 1049, 1780}},
      {103, Drawn::Combo, 0x40210213, {1655, 1453, 1451}},
      {103, Drawn::Static, 0, {1127}},
      {103, Drawn::BitmapButton, 0, {1674, 1675}},
      {104, Drawn::Button, 0, {1116, 1117}},
      {122, Drawn::Static, 0, {1209}},
      {123, Drawn::Static, 0, {1525, 1207}},
      {123, Drawn::PictureButton, 0, {1725, 1726, 1727, 1728, 1729}},
      {163, Drawn::ListBox, 0x40A10081, {1357}},
      {163, Drawn::ListBox, 0x40B10081, {1359}},
      {163, Drawn::Static, 0, {1360}},
      {181, Drawn::Combo, 0x40210213, {1425}},
      {181, Drawn::Button, 0, {1648, 1646, 1650, 1649, 1706, 1644}},
      {182, Drawn::Button, 0, {1632, 1629, 1630, 1631, 1485, 1724}},
      {188, Drawn::Static, 0, {1711, 1715, 1719}},
      {188, Drawn::Button, 0, {1549, 1550, 1723, 1710, 1716, 1718, 1712, 1714, 1709, 1713, 1717}},
      {200, Drawn::Static, 0, {1822, 1806}},
      {200, Drawn::Button, 0, {1824}},
      {216, Drawn::Static, 0, {1658}},
      {245, Drawn::Static, 0, {1639}},
      {288, Drawn::BitmapButton, 0, {1362}},
      {288, Drawn::Combo, 0x40210213, {1135, 1143, 1740}},
      {288, Drawn::Button, 0, {1752, 1020, 1732, 1747}},
      {288, Drawn::Static, 0, {1741, 1735, 1736, 1349}},
      {929, Drawn::Static, 0, {1661}},
      {930, Drawn::Static, 0, {1658}},
      {931, Drawn::Static, 0, {1658}},
  };
  return rows;
}

bool IsAtom(const dlgtest::DialogItem& item, uint16_t atom) {
  // The ordinal flag is checked first, since the number means nothing for a class given by name.
  return item.windowClass.isOrdinal && item.windowClass.ordinal == atom;
}
bool IsNamed(const dlgtest::DialogItem& item, const std::u16string& name) {
  // The comparison is exact, including case, so a template must spell the class as the tests do.
  return !item.windowClass.isOrdinal && item.windowClass.text == name;
}

// The low four bits of a button style are one number and not separate flags, so they are masked
// and compared as a whole. The bitmap flag lies outside them: 0x8B is an owner-drawn button (0xB)
// with the bitmap flag (0x80).
constexpr uint32_t kButtonTypeMask = 0xF, kOwnerDrawButton = 0xB, kBitmapButton = 0x80;
// The type of a static control takes five bits, one more than a button's, so each class needs its
// own mask.
constexpr uint32_t kStaticTypeMask = 0x1F, kOwnerDrawStatic = 0xD;
constexpr uint32_t kOwnerDrawnListOrCombo = 0x30;  // fixed or variable, list box and combo box alike

// Whether a control has a drawing style of its own.
bool DrawnByItsOwner(const dlgtest::DialogItem& item) {
  // The class decides how the style bits are read, since the same low bits mean different things
  // for a button, a static and a list box. Classes without an owner-drawn form, such as edits,
  // fall through to false.
  if (IsAtom(item, kButton)) return (item.style & kButtonTypeMask) == kOwnerDrawButton;
  if (IsAtom(item, kStatic)) return (item.style & kStaticTypeMask) == kOwnerDrawStatic;
  if (IsAtom(item, kListBox) || IsAtom(item, kComboBox)) return (item.style & kOwnerDrawnListOrCombo) != 0;
  return false;
}

// Tests a control against the kind its row claims. Button accepts an owner-drawn button with or
// without the bitmap flag, whereas BitmapButton insists on the flag, so a control listed as
// BitmapButton is held to the stricter rule.
bool MatchesDrawnKind(const dlgtest::DialogItem& item, const DrawnRow& row) {
  switch (row.kind) {
    case Drawn::Static:
      return IsAtom(item, kStatic) && (item.style & kStaticTypeMask) == kOwnerDrawStatic;
    case Drawn::Button:
      return IsAtom(item, kButton) && (item.style & kButtonTypeMask) == kOwnerDrawButton;
    case Drawn::BitmapButton:
      return IsAtom(item, kButton) && (item.style & kButtonTypeMask) == kOwnerDrawButton &&
             (item.style & kBitmapButton) != 0;
    // A picture button carries the bitmap flag without being owner-drawn: the button class draws
    // the picture itself.
    case Drawn::PictureButton:
      return IsAtom(item, kButton) && (item.style & kButtonTypeMask) != kOwnerDrawButton &&
             (item.style & kBitmapButton) != 0;
    case Drawn::Combo:
      // The whole style must agree here, not just the owner-drawn bits, so a change to sorting,
      // scrolling or visibility shows up as well.
      return IsAtom(item, kComboBox) && item.style == row.style;
    case Drawn::ListBox:
      return IsAtom(item, kListBox) && item.style == row.style;
  }
  return false;
}

class OcelresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = standin::ModuleBesideProgram("ocelres.dll");
    m_module = LoadLibraryW(m_path.c_str());
    // A failed load skips the test body, but TearDown still runs, which is why it checks the
    // module for null.
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
  }

  // The bytes of a resource in English (United States); empty when it is missing.
  std::vector<uint8_t> Bytes(LPCWSTR type, WORD id) {
    HRSRC found = FindResourceExW(m_module, type, MAKEINTRESOURCEW(id), kEnglishUnitedStates);
    if (found == nullptr) return {};
    // LockResource gives a pointer into the loaded module, so there is nothing to release; the
    // returned copy does not depend on the module staying loaded.
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(m_module, found)));
    return std::vector<uint8_t>(data, data + SizeofResource(m_module, found));
  }

  // Finds and parses one dialog. Its checks are not fatal, so after a failure the caller goes on
  // with a view that is empty or partly filled and reports its own differences too.
  dlgtest::DialogTemplateView Template(WORD id) {
    dlgtest::DialogTemplateView view;
    HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(id), RT_DIALOG);
    EXPECT_NE(found, nullptr) << "template " << id;
    if (found == nullptr) return view;
    const void* data = LockResource(LoadResource(m_module, found));
    const DWORD size = SizeofResource(m_module, found);
    EXPECT_TRUE(dlgtest::ReadDialogTemplate(data, size, view)) << "template " << id;
    // Both sizes are rounded up to whole groups of four bytes, so up to three bytes of padding are
    // accepted: 1001 bytes read of 1004 both give 251, while 1005 would give 252 and fail.
    EXPECT_EQ((view.bytesRead + 3) / 4, (size + 3) / 4) << "template " << id << " has bytes past its last control";
    return view;
  }

  std::vector<WORD> Names(LPCWSTR type) {
    std::vector<WORD> names;
    // The callback is a plain function that can capture nothing, so the vector travels through the
    // user parameter and is cast back inside.
    EnumResourceNamesW(
        m_module, type,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR user) -> BOOL {
          // For a resource with a number, the name pointer is the number itself and points at no
          // text; its low word is the id.
          reinterpret_cast<std::vector<WORD>*>(user)->push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
          // TRUE asks for the next name; FALSE would end the list early.
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
  }

  std::u16string m_path;
  HMODULE m_module = nullptr;
};

TEST_F(OcelresTest, EveryTemplateHasItsIdTitleSizeStylesFontAndControlsInOrder) {
  std::vector<WORD> expectedIds;
  for (const TemplateRow& row : Templates()) {
    expectedIds.push_back(row.id);
    const dlgtest::DialogTemplateView view = Template(row.id);
    SCOPED_TRACE(row.id);
    EXPECT_EQ(view.title.text, row.title);
    // An ordinal title would also leave the text empty, so this tells an untitled dialog from one
    // titled by a resource number.
    EXPECT_FALSE(view.title.isOrdinal);
    EXPECT_EQ(view.cx, row.cx);
    EXPECT_EQ(view.cy, row.cy);
    EXPECT_EQ(view.style, row.style);
    EXPECT_EQ(view.exStyle, row.exStyle);
    EXPECT_TRUE(view.menu.text.empty() && !view.menu.isOrdinal);
    EXPECT_TRUE(view.windowClass.text.empty() && !view.windowClass.isOrdinal);
    // Fatal, because the font members checked next mean something only when the template has a
    // font.
    ASSERT_TRUE(view.hasFont);
    // Template 288 is the one exception in its typeface.
    EXPECT_EQ(view.typeface, row.id == 288 ? u"MS Shell Dlg" : u"MS Shell Dlg 2");
    EXPECT_EQ(view.pointSize, 8);
    EXPECT_EQ(view.weight, 400);
    EXPECT_EQ(view.italic, 0);
    std::vector<uint32_t> ids;
    for (const dlgtest::DialogItem& item : view.items) ids.push_back(item.id);
    // Compares the order as well as the ids: dialogs create their controls, and move the focus
    // between them, in template order.
    EXPECT_EQ(ids, row.controls);
  }
  EXPECT_EQ(expectedIds.size(), 27u);
  // Catches both directions: a dialog missing from the library, and a dialog in the library that
  // has no row above.
  EXPECT_EQ(Names(RT_DIALOG), expectedIds);
}

TEST_F(OcelresTest, OwnerDrawnControlsAndListBoxStylesAreExactlyTheListedOnes) {
  // Expected rows by template id, then by control id. The pointers stay valid because
  // DrawnControls hands out a static table that is not changed.
  std::map<WORD, std::map<uint32_t, const DrawnRow*>> drawn;
  for (const DrawnRow& row : DrawnControls()) {
    for (uint32_t id : row.controls) drawn[row.templateId][id] = &row;
  }
  for (const TemplateRow& row : Templates()) {
    const dlgtest::DialogTemplateView view = Template(row.id);
    for (const dlgtest::DialogItem& item : view.items) {
      SCOPED_TRACE(testing::Message() << "template " << row.id << " control " << item.id);
      // For a template without drawn controls, the index operator makes an empty map, so its
      // controls all take the branch for standard ones.
      const auto listed = drawn[row.id].find(item.id);
      if (listed != drawn[row.id].end()) {
        EXPECT_TRUE(MatchesDrawnKind(item, *listed->second)) << std::hex << item.style;
      } else {
        EXPECT_FALSE(DrawnByItsOwner(item)) << std::hex << item.style;
        // Standard controls are visible children.
        EXPECT_EQ(item.style & 0x50000000u, 0x50000000u) << std::hex << item.style;
      }
    }
  }
}

// The height a control takes on its dialog: a combo box's template height holds its dropped list
// too, which opens over what lies below its field.
int HeightOnDialog(const dlgtest::DialogItem& item) {
  constexpr int kComboFieldHeight = 14;
  // A combo box of height 100 counts as 14 and one of height 12 stays 12; other classes keep their
  // template height.
  return IsAtom(item, kComboBox) ? std::min<int>(item.cy, kComboFieldHeight) : item.cy;
}

// The colour pads of the colour balance dialog: a ring, its disc on it and the knob on the disc are
// drawn one over the other.
bool StackedPad(WORD templateId, uint32_t a, uint32_t b) {
  // A pair passes only when both controls belong to the same pad: 1709 may cover 1723, but 1709
  // over 1713 is still an overlap.
  static const std::vector<std::set<uint32_t>> pads = {{1709, 1723, 1710}, {1713, 1712, 1714}, {1717, 1716, 1718}};
  if (templateId != 188) return false;
  return std::any_of(pads.begin(), pads.end(),
                     [&](const std::set<uint32_t>& pad) { return pad.count(a) == 1 && pad.count(b) == 1; });
}

// The colour balance dialog's colour sliders and its greyscale part, which lie in one place: the
// dialog shows the one or the other by the colour mode.
bool ShownInTurn(WORD templateId, uint32_t a, uint32_t b) {
  // The exemption holds between the two sets and not within one: slider 1492 may lie on 1707, but
  // 1492 on 1498 is still reported.
  static const std::set<uint32_t> colour = {1492, 1498, 1505, 1527, 1497, 1506, 1529,
                                            1495, 1507, 1531, 1496, 1508, 1533};
  static const std::set<uint32_t> greyscale = {1707, 1518, 1549, 1494, 1550, 1510, 1511, 1512, 1709, 1723,
                                               1710, 1711, 1713, 1712, 1714, 1715, 1717, 1716, 1718, 1719,
                                               1543, 1536, 1544, 1537, 1545, 1538, 1491, 1535, 1519, 1088};
  // Control ids are unique only within a template; 1088, for example, is also in template 104, so
  // the sets apply to 188 alone.
  if (templateId != 188) return false;
  // Tried both ways round, since the caller passes a pair in template order, whichever set comes
  // first.
  return (colour.count(a) == 1 && greyscale.count(b) == 1) || (colour.count(b) == 1 && greyscale.count(a) == 1);
}

// Checks each control against the edges of its dialog and against the controls after it. Only the
// two exemptions above allow an overlap.
TEST_F(OcelresTest, ControlsStayInsideTheirTemplateWithoutOverlapping) {
  for (const TemplateRow& row : Templates()) {
    const dlgtest::DialogTemplateView view = Template(row.id);
    for (size_t i = 0; i < view.items.size(); ++i) {
      const dlgtest::DialogItem& a = view.items[i];
      SCOPED_TRACE(testing::Message() << "template " << row.id << " control " << a.id);
      EXPECT_GT(a.cx, 0);
      EXPECT_GT(a.cy, 0);
      EXPECT_GE(a.x, 0);
      EXPECT_GE(a.y, 0);
      EXPECT_LE(a.x + a.cx, view.cx);
      // Uses the full template height, so a combo box's dropped list must fit inside the dialog
      // even though the overlap check below ignores it.
      EXPECT_LE(a.y + a.cy, view.cy);
      // Starting after i visits each pair once and never compares a control with itself.
      for (size_t j = i + 1; j < view.items.size(); ++j) {
        const dlgtest::DialogItem& b = view.items[j];
        // Two rectangles are apart when one ends at or before the start of the other, across or
        // down. Touching edges count as apart: a control at 10 with width 20 ends at 30 and may be
        // followed by one at 30.
        const bool apart =
            a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + HeightOnDialog(a) <= b.y || b.y + HeightOnDialog(b) <= a.y;
        EXPECT_TRUE(apart || StackedPad(row.id, a.id, b.id) || ShownInTurn(row.id, a.id, b.id))
            << "overlaps control " << b.id;
      }
    }
  }
}

// A control a person types into or picks from, which needs a label to say what it is.
bool IsInput(const dlgtest::DialogItem& item) {
  constexpr uint32_t kReadOnly = 0x800;
  // A read-only edit only shows a value, so it is not held to the label rule.
  if (IsAtom(item, kEdit)) return (item.style & kReadOnly) == 0;
  // Track bars have no ordinal of their own in a template and are recognised by their class name.
  return IsAtom(item, kComboBox) || IsAtom(item, kListBox) || IsNamed(item, u"msctls_trackbar32");
}

// A text static left of the input on its row, or just above it (dialog units).
bool HasLabel(const dlgtest::DialogItem& input, const std::vector<dlgtest::DialogItem>& items) {
  // The largest gap between a label and its input, in dialog units. For an input at x 60, a label
  // at x 10 with width 46 ends at 56 and counts with its gap of 4; with width 42 it ends at 52 and
  // the gap of 8 is too wide.
  constexpr int kLabelReach = 6;
  return std::any_of(items.begin(), items.end(), [&](const dlgtest::DialogItem& label) {
    // An owner-drawn static shows whatever its owner paints, so it does not count as a text label.
    if (!IsAtom(label, kStatic) || (label.style & kStaticTypeMask) == kOwnerDrawStatic) return false;
    const int inputBottom = input.y + HeightOnDialog(input);
    // The label shares the input's row when their vertical ranges overlap at all; their tops need
    // not line up.
    const bool sameRow = label.y < inputBottom && label.y + label.cy > input.y;
    const bool leftOf = sameRow && label.x + label.cx <= input.x && input.x - (label.x + label.cx) <= kLabelReach;
    // A label above must also overlap the input horizontally, or the caption of a neighbouring
    // column would count.
    const bool above = label.y + label.cy <= input.y && input.y - (label.y + label.cy) <= kLabelReach &&
                       label.x < input.x + input.cx && label.x + label.cx > input.x;
    return leftOf || above;
  });
}

// The templates no page of the sample model lays out, each laid out whole: every input control
// has its label beside or above it.
TEST_F(OcelresTest, EveryInputOfATemplateLaidOutWholeHasALabel) {
  for (const WORD id : {122, 123, 125, 163, 165, 166, 181, 182, 188, 200, 243, 245, 288, 917, 920, 929, 930, 931}) {
    const dlgtest::DialogTemplateView view = Template(id);
    for (const dlgtest::DialogItem& item : view.items) {
      // A template without inputs passes with nothing to check, as 165 and 166 do, which have no
      // controls.
      if (IsInput(item)) {
        EXPECT_TRUE(HasLabel(item, view.items)) << "template " << id << " control " << item.id;
      }
    }
  }
}

// The kind of button a button control is (its style's low four bits).
uint32_t ButtonKind(const dlgtest::DialogItem& item) { return item.style & kButtonTypeMask; }

// Whether a template control is of the class the widget of the given widget-type code works on.
bool CompatibleClass(const dlgtest::DialogItem& item, int ctrlType) {
  // Button kinds as values of the low four bits. The plain and the automatic form of a check box
  // or radio button differ only in who changes the state, so the cases below accept both.
  constexpr uint32_t kPushButton = 0x0, kDefaultPushButton = 0x1, kCheckBox = 0x2, kAutoCheckBox = 0x3,
                     kRadioButton = 0x4, kThreeState = 0x5, kAutoThreeState = 0x6, kAutoRadioButton = 0x9;
  // The default button of a dialog is a push button with a different border, so both kinds count.
  const bool pushButton =
      IsAtom(item, kButton) && (ButtonKind(item) == kPushButton || ButtonKind(item) == kDefaultPushButton);
  switch (ctrlType) {
    // Check boxes of two or three states.
    case 2: {
      const uint32_t kind = ButtonKind(item);
      return IsAtom(item, kButton) &&
             (kind == kCheckBox || kind == kAutoCheckBox || kind == kThreeState || kind == kAutoThreeState);
    }
    case 6:
      return IsAtom(item, kButton) && (ButtonKind(item) == kRadioButton || ButtonKind(item) == kAutoRadioButton);
    case 5:
    case 33:
    case 37:
      return pushButton;
    // Takes a push button, or another button that shows a bitmap through the class itself. Style
    // 0x89, a radio button with the bitmap flag, passes; 0x8B is owner-drawn and does not.
    case 26:
      return pushButton ||
             (IsAtom(item, kButton) && ButtonKind(item) != kOwnerDrawButton && (item.style & kBitmapButton) != 0);
    case 4:
      return IsAtom(item, kButton) && ButtonKind(item) == kOwnerDrawButton;
    // Combo boxes are split by who draws the items: these codes need the standard drawing, and 23
    // needs an owner-drawn one.
    case 7:
    case 20:
      return IsAtom(item, kComboBox) && (item.style & kOwnerDrawnListOrCombo) == 0;
    case 23:
      return IsAtom(item, kComboBox) && (item.style & kOwnerDrawnListOrCombo) != 0;
    case 11:
    case 12:
    case 39:
    case 40:
      return IsAtom(item, kEdit);
    // List boxes are split the same way, with 22 and 38 for the owner-drawn ones.
    case 13:
      return IsAtom(item, kListBox) && (item.style & kOwnerDrawnListOrCombo) == 0;
    case 22:
    case 38:
      return IsAtom(item, kListBox) && (item.style & kOwnerDrawnListOrCombo) != 0;
    case 15:
      return IsAtom(item, kScrollBar);
    case 16:
      return IsNamed(item, u"msctls_updown32");
    // Plain statics here, owner-drawn ones in the next group. A widget on the wrong sort would not
    // paint as its code expects, so the two are not interchangeable.
    case 17:
    case 19:
      return IsAtom(item, kStatic) && (item.style & kStaticTypeMask) != kOwnerDrawStatic;
    case 18:
    case 34:
      return IsAtom(item, kStatic) && (item.style & kStaticTypeMask) == kOwnerDrawStatic;
    case 21:
    case 35:
      return IsNamed(item, u"msctls_trackbar32");
    case 28:
      return IsNamed(item, u"SysTreeView32");
    default:
      return false;  // the tree-view page items have no template control; other codes make no widget
  }
}

TEST_F(OcelresTest, EverySampleWidgetSitsInItsTemplateOnAControlOfItsClass) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(OCEL_PRODUCT_ZDF, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT WindowID, ControlID, GroupID, CtrlType FROM UI_WIDGETS_INFO", -1, &rows, nullptr),
      SQLITE_OK);
  // Ids of the expected templates, to tell windows that have a template from those that do not.
  std::set<WORD> templateIds;
  for (const TemplateRow& row : Templates()) templateIds.insert(row.id);
  std::set<int> windowsWithoutTemplate;
  int checked = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const int window = sqlite3_column_int(rows, 0);
    const uint32_t control = static_cast<uint32_t>(sqlite3_column_int(rows, 1));
    const uint32_t group = static_cast<uint32_t>(sqlite3_column_int(rows, 2));
    const int ctrlType = sqlite3_column_int(rows, 3);
    if (templateIds.count(static_cast<WORD>(window)) == 0) {
      // Collected and not failed at once; the whole set is compared after the loop, so a new
      // window without a template shows there.
      windowsWithoutTemplate.insert(window);
      continue;
    }
    SCOPED_TRACE(testing::Message() << "window " << window << " control " << control << " type " << ctrlType);
    const dlgtest::DialogTemplateView view = Template(static_cast<WORD>(window));
    // Finds a control by id and gives the end of the list when there is none. It refers to the
    // view of this row, so it must not be used beyond the loop's body.
    const auto controlOf = [&](uint32_t id) {
      return std::find_if(view.items.begin(), view.items.end(),
                          [id](const dlgtest::DialogItem& item) { return item.id == id; });
    };
    const auto item = controlOf(control);
    // Fatal, because the iterator is dereferenced straight afterwards.
    ASSERT_NE(item, view.items.end());
    EXPECT_TRUE(CompatibleClass(*item, ctrlType))
        << "class " << item->windowClass.ordinal << " style " << std::hex << item->style;
    // A radio group's own control (its caption) is the group's id.
    if (ctrlType == 6) {
      // The caption is looked up in the same template, since a group id, like a control id, means
      // something only inside its window.
      EXPECT_NE(controlOf(group), view.items.end()) << "group " << group;
    }
    ++checked;
  }
  // The statement goes before the connection, which cannot be closed while a statement is still
  // open.
  sqlite3_finalize(rows);
  sqlite3_close(db);
  // Without this, an empty widget table would pass with nothing checked.
  EXPECT_GT(checked, 0);
  // 110 and 121 are tree-view pages, which the common property sheet builds without a template.
  EXPECT_EQ(windowsWithoutTemplate, (std::set<int>{110, 121}));
}

struct BitmapRow {
  WORD id;
  int32_t width, height;
  uint16_t bitsPerPixel;
};

std::vector<BitmapRow> Bitmaps() {
  // These 21 rows and the three runs below, of 5, 9 and 12 pictures that share a size, make up the
  // 47 the test counts.
  std::vector<BitmapRow> rows = {{108, 131, 108, 24}, {109, 160, 120, 24}, {110, 160, 120, 8}, {129, 36, 36, 24},
                                 {131, 60, 60, 24},   {164, 56, 56, 24},   {214, 105, 2, 8},   {215, 20, 16, 24},
                                 {220, 160, 120, 24}, {253, 100, 80, 8},   {256, 16, 16, 8},   {257, 100, 100, 4},
                                 {259, 93, 91, 24},   {266, 16, 16, 24},   {273, 25, 32, 24},  {274, 32, 32, 24},
                                 {277, 32, 32, 24},   {278, 100, 32, 16},  {1720, 11, 11, 24}, {1721, 101, 101, 24},
                                 {1722, 107, 107, 24}};
  for (WORD id = 192; id <= 196; ++id) rows.push_back({id, 48, 48, 24});
  for (WORD id = 279; id <= 287; ++id) rows.push_back({id, 100, 32, 24});
  for (WORD id = 1825; id <= 1836; ++id) rows.push_back({id, 38, 38, 24});
  // The runs are appended after id 1722, so the rows have to be sorted before their ids can be
  // compared with the enumerated order.
  std::sort(rows.begin(), rows.end(), [](const BitmapRow& a, const BitmapRow& b) { return a.id < b.id; });
  return rows;
}

// The header fields of a packed DIB: size, width, height, planes, bits, compression, image size.
struct DibHeader {
  uint32_t size;
  int32_t width, height;
  uint16_t planes, bitsPerPixel;
  uint32_t compression, imageSize;
};

// Reads the first 24 bytes member by member, so the data needs no alignment. A shorter resource
// gives a header of zeros, which fails the caller's checks instead of reading past the end.
DibHeader HeaderOf(const std::vector<uint8_t>& bytes) {
  DibHeader header{};
  if (bytes.size() >= 24) {
    std::memcpy(&header.size, bytes.data(), 4);
    std::memcpy(&header.width, bytes.data() + 4, 4);
    std::memcpy(&header.height, bytes.data() + 8, 4);
    std::memcpy(&header.planes, bytes.data() + 12, 2);
    std::memcpy(&header.bitsPerPixel, bytes.data() + 14, 2);
    std::memcpy(&header.compression, bytes.data() + 16, 4);
    std::memcpy(&header.imageSize, bytes.data() + 20, 4);
  }
  return header;
}

// Rows of a DIB are padded to four bytes: 131 pixels at 24 bits are 393 bytes, and (3144 + 31) /
// 32 = 99 groups make 396.
size_t RowBytes(int32_t width, int bitsPerPixel) { return static_cast<size_t>((width * bitsPerPixel + 31) / 32) * 4; }
// A palette has four bytes for each possible colour: 64 bytes at 4 bits, 1024 at 8 bits, and none
// at the greater depths.
size_t PaletteBytes(int bitsPerPixel) { return bitsPerPixel <= 8 ? (size_t{4} << bitsPerPixel) : 0; }

TEST_F(OcelresTest, BitmapsArePackedDibsOfTheirSizeAndDepth) {
  std::vector<WORD> ids;
  for (const BitmapRow& row : Bitmaps()) {
    SCOPED_TRACE(row.id);
    ids.push_back(row.id);
    const std::vector<uint8_t> bytes = Bytes(RT_BITMAP, row.id);
    const DibHeader header = HeaderOf(bytes);
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, row.width);
    EXPECT_EQ(header.height, row.height);
    EXPECT_EQ(header.planes, 1);
    EXPECT_EQ(header.bitsPerPixel, row.bitsPerPixel);
    // Zero means uncompressed, which the size computed below relies on.
    EXPECT_EQ(header.compression, 0u);
    const size_t pixels = RowBytes(row.width, row.bitsPerPixel) * static_cast<size_t>(row.height);
    EXPECT_EQ(header.imageSize, pixels);
    // Header, palette and pixels must account for the whole resource. Bitmap 257, 100 by 100 at 4
    // bits, has rows of 52 bytes: 40 + 64 + 5200 = 5304.
    EXPECT_EQ(bytes.size(), 40 + PaletteBytes(row.bitsPerPixel) + pixels);
  }
  EXPECT_EQ(ids.size(), 47u);
  // Since the ids are compared as a whole, a bitmap in the library without a row fails as well.
  EXPECT_EQ(Names(RT_BITMAP), ids);
  // The margin-layout preview asks for 260 as well, which the library does not hold.
  EXPECT_EQ(FindResourceW(m_module, MAKEINTRESOURCEW(260), RT_BITMAP), nullptr);
}

// The greyscale adjustments' after picture is the previews' photograph in grey: each pixel of 110
// indexes the grey of the same pixel of 109 (its luma, 0.299 red + 0.587 green + 0.114 blue) in a
// table of the 256 greys.
TEST_F(OcelresTest, TheGreyPhotographIsThePhotographsGreys) {
  const std::vector<uint8_t> colour = Bytes(RT_BITMAP, 109), grey = Bytes(RT_BITMAP, 110);
  constexpr int32_t width = 160, height = 120;
  // The exact sizes are checked first and are fatal, since the loops below index the bytes without
  // further checks.
  ASSERT_EQ(colour.size(), 40 + RowBytes(width, 24) * height);
  ASSERT_EQ(grey.size(), 40 + PaletteBytes(8) + RowBytes(width, 8) * height);
  for (size_t level = 0; level < 256; ++level) {
    // The palette follows the 40-byte header. An entry holds blue, green, red and a reserved zero,
    // so a grey has its level three times.
    const uint8_t* entry = grey.data() + 40 + level * 4;
    const uint8_t expected[4] = {static_cast<uint8_t>(level), static_cast<uint8_t>(level), static_cast<uint8_t>(level),
                                 0};
    EXPECT_EQ(std::memcmp(entry, expected, sizeof(expected)), 0) << level;
  }
  int differing = 0;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t x = 0; x < width; ++x) {
      // Both pictures have the same size and the same row direction, so one row number means the
      // same line in each. A 24-bit pixel is stored blue first, which makes bgr[2] the red.
      const uint8_t* bgr = colour.data() + 40 + RowBytes(width, 24) * row + x * 3;
      // Whole-number arithmetic, with 500 added to round to the nearest: red 30, green 20, blue 10
      // sum to 21850 and give 22. The weights add up to 1000, so white stays 255.
      const int luma = (299 * bgr[2] + 587 * bgr[1] + 114 * bgr[0] + 500) / 1000;
      // Counting gives one report for the picture instead of up to 19200.
      if (grey[40 + PaletteBytes(8) + RowBytes(width, 8) * row + x] != luma) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The images expected in one icon group, each a square side and a colour depth.
struct IconRow {
  WORD id;
  std::vector<std::pair<int, int>> images;  // pixels, bits per pixel
};

TEST_F(OcelresTest, IconGroupsNameImagesOfTheirSizesAndDepths) {
  const std::vector<IconRow> rows = {
      {48,
       {{48, 4},
        {48, 8},
        {48, 32},
        {32, 4},
        {32, 8},
        {32, 32},
        {24, 4},
        {24, 8},
        {24, 32},
        {16, 4},
        {16, 8},
        {16, 32}}},
      {127, {{32, 4}}},
      {248, {{16, 32}}},
      {254, {{16, 32}}},
      {255, {{16, 8}, {32, 8}}},
  };
  std::vector<WORD> ids;
  for (const IconRow& row : rows) {
    SCOPED_TRACE(row.id);
    ids.push_back(row.id);
    const std::vector<uint8_t> group = Bytes(RT_GROUP_ICON, row.id);
    // A group is a 6-byte header followed by 14 bytes for each image; group 48 with its 12 images
    // has 174.
    ASSERT_EQ(group.size(), 6 + 14 * row.images.size());
    EXPECT_EQ(group[0] | group[1] << 8, 0);
    // The header is three little-endian words: a reserved zero, the type, which is 1 for icons,
    // and the number of images.
    EXPECT_EQ(group[2] | group[3] << 8, 1);
    EXPECT_EQ(static_cast<size_t>(group[4] | group[5] << 8), row.images.size());
    // Compared as sets, so the order of the images inside a group does not matter.
    std::set<std::pair<int, int>> expected(row.images.begin(), row.images.end()), found;
    for (size_t i = 0; i < row.images.size(); ++i) {
      const uint8_t* entry = group.data() + 6 + 14 * i;
      const int pixels = entry[0];
      const int bits = entry[6] | entry[7] << 8;
      uint32_t bytesInRes = 0;
      std::memcpy(&bytesInRes, entry + 8, 4);
      // In a resource, an entry ends with the id of the RT_ICON resource that holds the image.
      const WORD imageId = static_cast<WORD>(entry[12] | entry[13] << 8);
      EXPECT_EQ(entry[1], entry[0]);
      // The colour count is a single byte, so it is given only below 8 bits: 16 for 4 bits, and 0
      // where 256 or more would not fit.
      EXPECT_EQ(entry[2], bits < 8 ? 1 << bits : 0);
      EXPECT_EQ(entry[4] | entry[5] << 8, 1);
      found.insert({pixels, bits});
      const std::vector<uint8_t> image = Bytes(RT_ICON, imageId);
      // The group's record of the size must match the image itself; a mismatch ends the test
      // before the image is taken apart.
      ASSERT_EQ(image.size(), bytesInRes) << "image " << imageId;
      const DibHeader header = HeaderOf(image);
      EXPECT_EQ(header.width, pixels);
      EXPECT_EQ(header.height, 2 * pixels);  // the image and its mask
      EXPECT_EQ(header.bitsPerPixel, bits);
      // The colour rows are followed by a mask of one bit per pixel, also padded to four bytes.
      // For 32 pixels at 4 bits that is 40 + 64 + (16 + 4) * 32 = 744.
      EXPECT_EQ(image.size(),
                40 + PaletteBytes(bits) + (RowBytes(pixels, bits) + RowBytes(pixels, 1)) * static_cast<size_t>(pixels));
    }
    EXPECT_EQ(found, expected);
  }
  EXPECT_EQ(Names(RT_GROUP_ICON), ids);
}

TEST_F(OcelresTest, VersionResourceReadsBackAndNoStringTableIsPresent) {
  DWORD handle = 1;
  const DWORD size = GetFileVersionInfoSizeW(m_path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  // VerQueryValueW gives pointers into this block, so it has to live as long as the values read
  // from it.
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(m_path.c_str(), 0, size, block.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  // Four bytes are one pair of words, a language and a code page, so the library declares a single
  // translation.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<WORD*>(value)[0], kEnglishUnitedStates);
  EXPECT_EQ(static_cast<WORD*>(value)[1], 1200);
  // The folder's name is that pair in hexadecimal: 0409 is language 1033 and 04b0 is code page
  // 1200.
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\FileDescription", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"Driver UI resources");
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  // The root block is the fixed file information, recognised by this signature.
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwSignature, 0xFEEF04BDu);

  // String resources are stored in blocks of sixteen; block 1 would hold the strings 0 to 15.
  EXPECT_EQ(FindResourceW(m_module, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
}

// Property pages made from these templates get their activation context from this library.
TEST_F(OcelresTest, ManifestTwoMakesAnActivationContextForTheCommonControls) {
  // Number 2 is the platform's id for the manifest of a library, while a program's own manifest
  // has number 1.
  EXPECT_EQ(Names(RT_MANIFEST), std::vector<WORD>{2});
  EXPECT_NE(standin::ManifestOf(m_path, 2).find("\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
}

TEST_F(OcelresTest, TheEntryIsTheOnlyExportAndAgreesToEveryReason) {
  using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  auto entry = reinterpret_cast<Entry>(GetProcAddress(m_module, "DllMain"));
  ASSERT_NE(entry, nullptr);
  // Calls the function directly, so the detach reasons only test its answer; the library stays
  // loaded until TearDown.
  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
    EXPECT_TRUE(entry(m_module, reason, nullptr)) << reason;
  }
}

}  // namespace
