/*
 * Presents two sources of forms as one list: a constant table in memory, and values read afresh
 * from a registry key on each call. Adding looks the name up in the merged list before it writes a
 * value, while deleting looks in the table first, so only stored values are removed. A stored
 * value is a fixed header followed directly by the keyword's bytes, and the writing and reading
 * sides have to agree on that layout.
 */
#include "FormStore.h"

#include <cstring>

#include "SpoolerKey.h"
#include "SpoolerPaths.h"

namespace spooler {
namespace {

// Stored value: flags, width, length, imageable left, top, right, bottom, then the keyword.
struct StoredForm {
  // The fields go to and from the registry as raw bytes, so their order and widths are the stored
  // format. Reordering them would misread values that are already there.
  DWORD flags;
  LONG cx;
  LONG cy;
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
// Seven members of 4 bytes each make 28 with no padding. The build stops if a type's width
// changes, for instance if LONG became 8 bytes.
static_assert(sizeof(StoredForm) == 28);

// The imageable area covers the whole sheet, so Letter gets left 0, top 0, right 215900 and bottom
// 279400. The keyword stays empty.
FormRecord BuiltIn(const char16_t* name, LONG width, LONG length) {
  return {name, FORM_BUILTIN, {width, length}, {0, 0, width, length}, {}};
}

// The form's name is the registry value's name and is not repeated in the data. A value of another
// type, or one shorter than the header, gives nothing, and All passes over it.
std::optional<FormRecord> Decode(const RegistryValue& value) {
  if (value.type != REG_BINARY || value.data.size() < sizeof(StoredForm)) return std::nullopt;
  StoredForm stored;
  // Copying avoids reading a struct in place from a byte buffer that need not be aligned for it.
  std::memcpy(&stored, value.data.data(), sizeof(stored));
  // The keyword has no stored length or terminator: it is whatever follows the header. A value of
  // 39 bytes gives 11 characters, and one of exactly 28 gives an empty keyword.
  return FormRecord{value.name,
                    stored.flags,
                    {stored.cx, stored.cy},
                    {stored.left, stored.top, stored.right, stored.bottom},
                    std::string(value.data.begin() + sizeof(StoredForm), value.data.end())};
}

// The result points into the vector passed in and is valid only while that vector lives. Add
// passes a temporary, so it tests the pointer for null and does not keep it.
const FormRecord* FindIn(const std::vector<FormRecord>& forms, const std::u16string& name) {
  for (const FormRecord& form : forms) {
    if (EqualsIgnoreCase(form.name, name)) return &form;
  }
  return nullptr;
}

}  // namespace

// The table is built on the first call and shared by reference afterwards. C++ guarantees that a
// local static is initialised once even when threads race to it.
const std::vector<FormRecord>& FormStore::BuiltInForms() {
  // Paper sizes 1 to 66 with their published dimensions, each at the position of its paper size:
  // the reserved sizes 48 and 49 hold places of their own, so that A2 (66) is the 66th form and
  // the forms printer drivers add follow every paper size a driver may name.
  static const std::vector<FormRecord> forms = {
      BuiltIn(u"Letter", 215900, 279400),
      BuiltIn(u"Letter Small", 215900, 279400),
      BuiltIn(u"Tabloid", 279400, 431800),
      BuiltIn(u"Ledger", 431800, 279400),
      BuiltIn(u"Legal", 215900, 355600),
      BuiltIn(u"Statement", 139700, 215900),
      BuiltIn(u"Executive", 184150, 266700),
      BuiltIn(u"A3", 297000, 420000),
      BuiltIn(u"A4", 210000, 297000),
      BuiltIn(u"A4 Small", 210000, 297000),
      BuiltIn(u"A5", 148000, 210000),
      BuiltIn(u"B4 (JIS)", 257000, 364000),
      BuiltIn(u"B5 (JIS)", 182000, 257000),
      BuiltIn(u"Folio", 215900, 330200),
      BuiltIn(u"Quarto", 215000, 275000),
      BuiltIn(u"10x14", 254000, 355600),
      BuiltIn(u"11x17", 279400, 431800),
      BuiltIn(u"Note", 215900, 279400),
      BuiltIn(u"Envelope #9", 98425, 225425),
      BuiltIn(u"Envelope #10", 104775, 241300),
      BuiltIn(u"Envelope #11", 114300, 263525),
      BuiltIn(u"Envelope #12", 120650, 279400),
      BuiltIn(u"Envelope #14", 127000, 292100),
      BuiltIn(u"C size sheet", 431800, 558800),
      BuiltIn(u"D size sheet", 558800, 863600),
      BuiltIn(u"E size sheet", 863600, 1117600),
      BuiltIn(u"Envelope DL", 110000, 220000),
      BuiltIn(u"Envelope C5", 162000, 229000),
      BuiltIn(u"Envelope C3", 324000, 458000),
      BuiltIn(u"Envelope C4", 229000, 324000),
      BuiltIn(u"Envelope C6", 114000, 162000),
      BuiltIn(u"Envelope C65", 114000, 229000),
      BuiltIn(u"Envelope B4", 250000, 353000),
      BuiltIn(u"Envelope B5", 176000, 250000),
      BuiltIn(u"Envelope B6", 176000, 125000),
      BuiltIn(u"Envelope", 110000, 230000),
      BuiltIn(u"Envelope Monarch", 98425, 190500),
      BuiltIn(u"6 3/4 Envelope", 92075, 165100),
      BuiltIn(u"US Std Fanfold", 377825, 279400),
      BuiltIn(u"German Std Fanfold", 215900, 304800),
      BuiltIn(u"German Legal Fanfold", 215900, 330200),
      BuiltIn(u"B4 (ISO)", 250000, 353000),
      BuiltIn(u"Japanese Postcard", 100000, 148000),
      BuiltIn(u"9x11", 228600, 279400),
      BuiltIn(u"10x11", 254000, 279400),
      BuiltIn(u"15x11", 381000, 279400),
      BuiltIn(u"Envelope Invite", 220000, 220000),
      BuiltIn(u"Reserved48", 215900, 279400),
      BuiltIn(u"Reserved49", 215900, 279400),
      BuiltIn(u"Letter Extra", 241300, 304800),
      BuiltIn(u"Legal Extra", 241300, 381000),
      BuiltIn(u"Tabloid Extra", 296926, 457200),
      BuiltIn(u"A4 Extra", 235458, 322326),
      BuiltIn(u"Letter Transverse", 210185, 279400),
      BuiltIn(u"A4 Transverse", 210000, 297000),
      BuiltIn(u"Letter Extra Transverse", 235585, 304800),
      BuiltIn(u"SuperA/SuperA/A4", 227000, 356000),
      BuiltIn(u"SuperB/SuperB/A3", 305000, 487000),
      BuiltIn(u"Letter Plus", 215900, 322326),
      BuiltIn(u"A4 Plus", 210000, 330000),
      BuiltIn(u"A5 Transverse", 148000, 210000),
      BuiltIn(u"B5 (JIS) Transverse", 182000, 257000),
      BuiltIn(u"A3 Extra", 322000, 445000),
      BuiltIn(u"A5 Extra", 174000, 235000),
      BuiltIn(u"B5 (ISO) Extra", 201000, 276000),
      BuiltIn(u"A2", 420000, 594000),
  };
  return forms;
}

std::vector<FormRecord> FormStore::All() {
  // This is a copy, so appending the stored forms leaves the shared table unchanged.
  std::vector<FormRecord> forms = BuiltInForms();
  // If the key cannot be opened, the built-in forms alone are the answer, not an error.
  if (std::optional<SpoolerKey> key = SpoolerKey::Open(FormsKey())) {
    for (const RegistryValue& value : key->Values()) {
      if (std::optional<FormRecord> form = Decode(value)) forms.push_back(*form);
    }
  }
  return forms;
}

DWORD FormStore::Add(const FormRecord& form) {
  // FORM_PRINTER is the one flag bit a caller may set. FORM_BUILTIN leaves a bit after the mask
  // and is refused, while flags of 0 pass.
  if (form.name.empty() || (form.flags & ~FORM_PRINTER) != 0 || form.size.cx <= 0 || form.size.cy <= 0) {
    return ERROR_INVALID_PARAMETER;
  }
  // The lookup ignores case and covers both sources, so "a4" collides with the built-in A4.
  if (FindIn(All(), form.name)) return ERROR_FILE_EXISTS;
  LONG error = ERROR_SUCCESS;
  std::optional<SpoolerKey> key = SpoolerKey::Create(FormsKey(), &error);
  if (!key) return static_cast<DWORD>(error);
  std::vector<BYTE> data(sizeof(StoredForm) + form.keyword.size());
  const StoredForm stored{form.flags,
                          form.size.cx,
                          form.size.cy,
                          form.imageableArea.left,
                          form.imageableArea.top,
                          form.imageableArea.right,
                          form.imageableArea.bottom};
  std::memcpy(data.data(), &stored, sizeof(stored));
  std::memcpy(data.data() + sizeof(stored), form.keyword.data(), form.keyword.size());
  return static_cast<DWORD>(key->Write(form.name, REG_BINARY, data.data(), static_cast<DWORD>(data.size())));
}

DWORD FormStore::Delete(const std::u16string& name) {
  // Built-in forms have no value in the key. Without this check, deleting one would be reported as
  // an unknown name.
  if (FindIn(BuiltInForms(), name)) return ERROR_INVALID_PARAMETER;
  std::optional<SpoolerKey> key = SpoolerKey::Open(FormsKey());
  // A key that does not open and a value that cannot be deleted get the same answer.
  if (!key || key->DeleteValue(name) != ERROR_SUCCESS) return ERROR_INVALID_FORM_NAME;
  return ERROR_SUCCESS;
}

}  // namespace spooler
