// The escapes feature objects send each other through the worker (CZoruConfigWorker::FeatureEscape),
// one entry per id: its one name, what the in and out pointers carry and what each side may assume.
// Senders go through escape::Send and receivers read through escape::InOf / escape::OutOf, which
// take the types from this table, so a sender and a receiver that disagree about a payload do not
// compile. The worker still dispatches by number, and each number stays the one the feature classes
// have always answered.
//
// Rules shared by every entry unless it says otherwise:
// - Payloads are borrowed for the call: the receiver copies what it keeps and never frees.
// - `None` means the pointer is null; a receiver never reads it.
// - A receiver tests a pointer it reads for null and answers ZORU_FAILURE when it is missing.
//
// Where one id reaches two classes with payloads of their own, the entry has a variant per
// receiving class (escape::To); Send and the readers pick it from that argument.
#pragma once

#include <windows.h>

#include <map>
#include <type_traits>

#include "uiplugin/model/CAutoRotateOutputInfo.h"
#include "uiplugin/model/CustomFormRecords.h"
#include "uiplugin/model/TargetPaperRecord.h"
#include "uiplugin/model/PageImageableData.h"

// Sizes and name of one paper, as the QuickSet feature asks for them (53 and 54).
struct PAPERSIZEDETAILS {
  DWORD dwOptionID;
  WCHAR wchName[MAX_PATH];
  LONG lWidth;   // micrometres
  LONG lLength;  // micrometres
};
static_assert(sizeof(PAPERSIZEDETAILS) == 532, "PAPERSIZEDETAILS is 532 bytes");

namespace escape {

// No payload: the pointer is null.
struct None {};

// Width and length of a paper in micrometres.
struct PaperDimension {
  LONG width = 0;
  LONG length = 0;
};

// The limits of a custom paper size in micrometres.
struct CustomPaperLimits {
  LONG minWidth = 0;
  LONG minLength = 0;
  LONG maxWidth = 0;
  LONG maxLength = 0;
};

// A PrintSchema paper name of at most MAX_PATH characters with its terminator.
struct SchemaPaperName {
  WCHAR text[MAX_PATH] = {};
};

// The custom paper-size feature's forms by option id.
using CustomFormMap = std::map<DWORD, OwnedCustomForm>;

// The receiving class, for the ids whose payload depends on it.
enum class To { Any, PaperSize, PageResize };

// The ids. One name per id.
enum : DWORD {
  ESCAPE_REPORT_PAPERDIMENSION = 10,
  ESCAPE_ADD_PDO_CUSTOM_PAPER = 11,
  ESCAPE_REMOVE_PDO_OPTION = 12,
  ESCAPE_SELECT_CUSTOM_PAPER = 13,
  ESCAPE_CUSTOM_PAPER_LIMITS = 14,
  ESCAPE_RESTORE_PAPER = 15,
  ESCAPE_SIZE_FROM_ARRAYS = 16,
  ESCAPE_SELECT_BORDERLESS_OPTION = 17,
  ESCAPE_SET_BORDERLESS_CONTROL_STATE = 18,
  ESCAPE_OPTION_FROM_SCHEMA_NAME = 19,
  ESCAPE_REFRESH_PAPER_DIMENSION = 20,
  ESCAPE_SELECT_PRINT_QUALITY = 21,
  ESCAPE_ADD_PDO_CUSTOM_PAPER_LIST = 22,
  ESCAPE_LOGO_CLICKED = 24,
  ESCAPE_CONSTRAINT_NOTIFY = 25,
  ESCAPE_NEXT_CUSTOM_OPTIONID = 26,
  ESCAPE_SELECT_PQ_LEVEL = 27,
  ESCAPE_FILL_CUSTOM_PAPER_EDITOR = 28,
  ESCAPE_PAPER_DIMENSION = 29,
  ESCAPE_SCHEMA_NAME_FROM_OPTION = 30,
  ESCAPE_SCALE_IMAGEABLE_AREA = 31,
  ESCAPE_GET_TARGET_PAPER_OPTIONID = 32,
  ESCAPE_SET_PQ_RANGE_MAX = 33,
  ESCAPE_MEDIA_GROUP_CHANGED = 34,
  ESCAPE_REEVALUATE_RESOLUTION = 35,
  ESCAPE_REFRESH_LOADED_ROLL_INFO = 36,
  ESCAPE_SELECT_PQ_COMPANION = 37,
  ESCAPE_USER_FORM_FLAG = 38,
  ESCAPE_MARK_OVERSIZE_TARGETS = 39,
  ESCAPE_MARK_STANDARD_TARGETS = 40,
  ESCAPE_PAPER_CHANGED = 41,
  ESCAPE_REFRESH_PDO_DIMENSION = 42,
  ESCAPE_SELECT_OPTION = 43,
  ESCAPE_CUSTOM_PAPER_CHANGED = 44,
  ESCAPE_ROLL_WIDTH = 45,
  ESCAPE_PAGE_RESIZE_CHANGED = 47,
  ESCAPE_GREY_BALANCE_CHANGED = 48,
  ESCAPE_AUTO_ROTATE_STATE = 49,
  ESCAPE_READ_LOADED_ROLLS = 50,
  ESCAPE_PAPER_SIZE_CHANGED = 51,
  ESCAPE_REDRAW_LAYOUT_PREVIEWS = 52,
  ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT = 53,
  ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION = 54,
  ESCAPE_FORGET_LOADED_ROLLS = 55,
  ESCAPE_MEDIA_TYPE_ALERT = 56,
  ESCAPE_PAPER_SOURCE_ALERT = 57,
  ESCAPE_COPIES_CHANGED = 58,
  ESCAPE_REPORT_PDO_SIZE = 59,
  ESCAPE_COLLATE_PAGE_ORDER_CHANGED = 60,
  ESCAPE_HOLD_EXECUTE_CONSTRAINTS = 61,
  ESCAPE_APP_HANDLES_COPIES = 62,
  ESCAPE_PREVIEW_REEVALUATE = 63,
  ESCAPE_USER_FORM_COUNT = 64,
  ESCAPE_CORRECT_STORED_QUICKSETS = 65,
  ESCAPE_BACKLIT_MEDIA = 66,
  ESCAPE_UPDATE_STAMP_PICTURE = 68,
  ESCAPE_MEDIUM_CONSTRAINTS_RAN = 69,
};

// The payload of an id: In and Out are what the two pointers point at. An id missing from the
// table has no entry, and sending or reading it does not compile.
template <DWORD Id>
struct Entry;
template <DWORD Id, To Receiver>
struct Payload : Entry<Id> {};

#define OCEL_ESCAPE_ENTRY(id, in, out) \
  template <>                          \
  struct Entry<id> {                   \
    using In = in;                     \
    using Out = out;                   \
  }

// 10 and 29, to the paper size: in the 4114 option id (also an option of the target paper 4121);
// out its size. 29 is the paper size asking itself.
OCEL_ESCAPE_ENTRY(ESCAPE_REPORT_PAPERDIMENSION, const DWORD, PaperDimension);
OCEL_ESCAPE_ENTRY(ESCAPE_PAPER_DIMENSION, const DWORD, PaperDimension);
// 28, to the driver's custom paper editor: fill the editor from the current paper.
OCEL_ESCAPE_ENTRY(ESCAPE_FILL_CUSTOM_PAPER_EDITOR, None, None);
// 11: to the paper size, a new or changed custom form whose record moves to the receiver, which
// frees it also when it refuses it (the editor and the driver's custom paper feature send it); to
// the page resize, a target paper to add (the custom paper size sends it).
template <>
struct Payload<ESCAPE_ADD_PDO_CUSTOM_PAPER, To::PaperSize> {
  using In = REGCUSTOMFORM;
  using Out = None;
};
template <>
struct Payload<ESCAPE_ADD_PDO_CUSTOM_PAPER, To::PageResize> {
  using In = const TargetPaperRecord;
  using Out = None;
};
// 12: in the option id of a custom form to delete (to the paper size) or of a target to remove
// (to the page resize).
OCEL_ESCAPE_ENTRY(ESCAPE_REMOVE_PDO_OPTION, const DWORD, None);
// 13: in the option id of a custom form to select.
OCEL_ESCAPE_ENTRY(ESCAPE_SELECT_CUSTOM_PAPER, const DWORD, None);
// 14: in the limits, read (the maxima kept when the product data has none) and written.
OCEL_ESCAPE_ENTRY(ESCAPE_CUSTOM_PAPER_LIMITS, CustomPaperLimits, None);
OCEL_ESCAPE_ENTRY(ESCAPE_RESTORE_PAPER, None, None);
// 16: in receives the size; out holds the option id (read, not written).
OCEL_ESCAPE_ENTRY(ESCAPE_SIZE_FROM_ARRAYS, PaperDimension, const DWORD);
// 17 and 18, to the borderless feature: in a 4119 option id, a control state.
OCEL_ESCAPE_ENTRY(ESCAPE_SELECT_BORDERLESS_OPTION, const DWORD, None);
OCEL_ESCAPE_ENTRY(ESCAPE_SET_BORDERLESS_CONTROL_STATE, const DWORD, None);
// 19, to the paper size: in a PrintSchema paper name, terminated, with or without its prefix;
// out the 4114 option id of that name, written only when found.
OCEL_ESCAPE_ENTRY(ESCAPE_OPTION_FROM_SCHEMA_NAME, const WCHAR, DWORD);
OCEL_ESCAPE_ENTRY(ESCAPE_REFRESH_PAPER_DIMENSION, None, None);
// 21, 27 and 37, to the print quality: in an option id to select (37 also wants out, not read).
OCEL_ESCAPE_ENTRY(ESCAPE_SELECT_PRINT_QUALITY, const DWORD, None);
OCEL_ESCAPE_ENTRY(ESCAPE_SELECT_PQ_LEVEL, const DWORD, None);
OCEL_ESCAPE_ENTRY(ESCAPE_SELECT_PQ_COMPANION, const DWORD, DWORD);
// 22, to the page resize: in the custom paper size's forms; every form without borderless printing
// becomes a target paper under its option id.
OCEL_ESCAPE_ENTRY(ESCAPE_ADD_PDO_CUSTOM_PAPER_LIST, const CustomFormMap, None);
OCEL_ESCAPE_ENTRY(ESCAPE_LOGO_CLICKED, None, None);
// 25: in the feature id a constraint names; out the pop-up's answer (may be null).
OCEL_ESCAPE_ENTRY(ESCAPE_CONSTRAINT_NOTIFY, const DWORD, int);
OCEL_ESCAPE_ENTRY(ESCAPE_NEXT_CUSTOM_OPTIONID, None, DWORD);
// 30, to the paper size: in a 4114 option id; out its qualified PrintSchema name.
OCEL_ESCAPE_ENTRY(ESCAPE_SCHEMA_NAME_FROM_OPTION, const DWORD, SchemaPaperName);
// 31, to the page resize: out the imageable values, scaled in place.
OCEL_ESCAPE_ENTRY(ESCAPE_SCALE_IMAGEABLE_AREA, None, PageImageableData);
// 32, to the page resize: out the option id of the paper the page is printed on.
OCEL_ESCAPE_ENTRY(ESCAPE_GET_TARGET_PAPER_OPTIONID, None, DWORD);
// 33, to the print quality: in the media group's category, the quality level's new maximum.
OCEL_ESCAPE_ENTRY(ESCAPE_SET_PQ_RANGE_MAX, const LONG, None);
OCEL_ESCAPE_ENTRY(ESCAPE_MEDIA_GROUP_CHANGED, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_REEVALUATE_RESOLUTION, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_REFRESH_LOADED_ROLL_INFO, None, None);
// 38: in a custom form's option id; out its user-form flag.
OCEL_ESCAPE_ENTRY(ESCAPE_USER_FORM_FLAG, const DWORD, DWORD);
OCEL_ESCAPE_ENTRY(ESCAPE_MARK_OVERSIZE_TARGETS, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_MARK_STANDARD_TARGETS, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_PAPER_CHANGED, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_REFRESH_PDO_DIMENSION, None, None);
// 43, to any feature: in the option id; out the feature id to select it for (read, not written).
OCEL_ESCAPE_ENTRY(ESCAPE_SELECT_OPTION, const DWORD, const DWORD);
OCEL_ESCAPE_ENTRY(ESCAPE_CUSTOM_PAPER_CHANGED, None, None);
// 45, to the concept preview: out the usable roll width in inches.
OCEL_ESCAPE_ENTRY(ESCAPE_ROLL_WIDTH, None, double);
OCEL_ESCAPE_ENTRY(ESCAPE_PAGE_RESIZE_CHANGED, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_GREY_BALANCE_CHANGED, None, None);
// 49, from the auto-rotate feature to the previews: in its decision. Every receiver reads the same
// record (the dimension texts and the delivery options its rotate field).
OCEL_ESCAPE_ENTRY(ESCAPE_AUTO_ROTATE_STATE, const CAutoRotateOutputInfo, None);
OCEL_ESCAPE_ENTRY(ESCAPE_READ_LOADED_ROLLS, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_PAPER_SIZE_CHANGED, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_REDRAW_LAYOUT_PREVIEWS, None, None);
// 53: in the name and size wanted (option id not read); out the matching form, else the default
// paper. 54: in and out the same record, in its option id read.
OCEL_ESCAPE_ENTRY(ESCAPE_FIND_MATCHING_PAPER_SIZE_ELSE_RETURN_DEFAULT, const PAPERSIZEDETAILS, PAPERSIZEDETAILS);
OCEL_ESCAPE_ENTRY(ESCAPE_REPORT_CUSTOM_PAPER_SIZE_INFORMATION, PAPERSIZEDETAILS, PAPERSIZEDETAILS);
OCEL_ESCAPE_ENTRY(ESCAPE_FORGET_LOADED_ROLLS, None, None);
// 56 and 57, from the worker to the alert triangles: in the alert state.
OCEL_ESCAPE_ENTRY(ESCAPE_MEDIA_TYPE_ALERT, const int, None);
OCEL_ESCAPE_ENTRY(ESCAPE_PAPER_SOURCE_ALERT, const int, None);
OCEL_ESCAPE_ENTRY(ESCAPE_COPIES_CHANGED, None, None);
// 59, to the delivery options: in the printed page's size.
OCEL_ESCAPE_ENTRY(ESCAPE_REPORT_PDO_SIZE, const PaperDimension, None);
OCEL_ESCAPE_ENTRY(ESCAPE_COLLATE_PAGE_ORDER_CHANGED, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_HOLD_EXECUTE_CONSTRAINTS, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_APP_HANDLES_COPIES, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_PREVIEW_REEVALUATE, None, None);
OCEL_ESCAPE_ENTRY(ESCAPE_USER_FORM_COUNT, None, DWORD);
// 65, to the QuickSet: in the option id of a deleted custom form.
OCEL_ESCAPE_ENTRY(ESCAPE_CORRECT_STORED_QUICKSETS, const DWORD, None);
// 66, to the concept preview: in 1 for a backlit medium, else 0.
OCEL_ESCAPE_ENTRY(ESCAPE_BACKLIT_MEDIA, const DWORD, None);
OCEL_ESCAPE_ENTRY(ESCAPE_UPDATE_STAMP_PICTURE, None, None);
// 69, from the controller to the paper size: the medium's constraints ran, so what a form's own
// borderless setting waits for may now be allowed.
OCEL_ESCAPE_ENTRY(ESCAPE_MEDIUM_CONSTRAINTS_RAN, None, None);

#undef OCEL_ESCAPE_ENTRY

template <DWORD Id, To Receiver = To::Any>
using InOfT = typename Payload<Id, Receiver>::In;
template <DWORD Id, To Receiver = To::Any>
using OutOfT = typename Payload<Id, Receiver>::Out;

// The sender's side: the worker forwards to the object owning the target feature.
template <DWORD Id, To Receiver = To::Any, class Worker>
[[nodiscard]] DWORD Send(Worker* worker, DWORD requestingFeatureId, DWORD targetFeatureId, InOfT<Id, Receiver>* in,
                         OutOfT<Id, Receiver>* out) {
  using InData = std::remove_const_t<InOfT<Id, Receiver>>;
  using OutData = std::remove_const_t<OutOfT<Id, Receiver>>;
  return worker->FeatureEscape(requestingFeatureId, targetFeatureId, Id, const_cast<InData*>(in),
                               const_cast<OutData*>(out));
}

// A notification: the receiver acts on it and its answer is its own affair, which the sender
// does not test (a missing receiver included: not every model has every feature).
template <DWORD Id, To Receiver = To::Any, class Worker>
void Notify(Worker* worker, DWORD requestingFeatureId, DWORD targetFeatureId, InOfT<Id, Receiver>* in,
            OutOfT<Id, Receiver>* out) {
  static_cast<void>(Send<Id, Receiver>(worker, requestingFeatureId, targetFeatureId, in, out));
}

// A sender that holds the receiving object itself.
template <DWORD Id, To Receiver = To::Any, class Object>
[[nodiscard]] DWORD Deliver(Object* object, DWORD requestingFeatureId, InOfT<Id, Receiver>* in,
                            OutOfT<Id, Receiver>* out) {
  using InData = std::remove_const_t<InOfT<Id, Receiver>>;
  using OutData = std::remove_const_t<OutOfT<Id, Receiver>>;
  return object->FeatureEscape(requestingFeatureId, Id, const_cast<InData*>(in), const_cast<OutData*>(out));
}

// The receiver's side.
template <DWORD Id, To Receiver = To::Any>
InOfT<Id, Receiver>* InOf(void* in) {
  return static_cast<InOfT<Id, Receiver>*>(in);
}
template <DWORD Id, To Receiver = To::Any>
const InOfT<Id, Receiver>* InOf(const void* in) {
  return static_cast<const InOfT<Id, Receiver>*>(in);
}
template <DWORD Id, To Receiver = To::Any>
OutOfT<Id, Receiver>* OutOf(void* out) {
  return static_cast<OutOfT<Id, Receiver>*>(out);
}

}  // namespace escape
