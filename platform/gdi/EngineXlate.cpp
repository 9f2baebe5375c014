/*
 * Builds colour translations between palettes and applies them to pixel values. The constructor
 * works out the flags and the table once and publishes them in the XLATEOBJ; Translate and
 * ColorTranslation then choose their way by these, testing XO_TRIVIAL before the table because
 * both can be present.
 */
#include "EngineXlate.h"

#include <atomic>
#include <memory>
#include <new>

#include "HandleRegistry.h"

namespace {

HandleRegistry<EngineXlate>& Xlates() {
  static HandleRegistry<EngineXlate> xlates;
  return xlates;
}

std::atomic<ULONG> g_nextXlateUniq{1};

USHORT KindOf(const EnginePalette& palette) { return static_cast<USHORT>(palette.Mode()); }

}  // namespace

EngineXlate::EngineXlate(const EnginePalette& source, const EnginePalette& destination)
    : m_source(source), m_destination(destination) {
  m_xo.iUniq = g_nextXlateUniq.fetch_add(1);
  m_xo.iSrcType = KindOf(source);
  m_xo.iDstType = KindOf(destination);
  if (source.SameAs(destination)) {
    m_xo.flXlate = XO_TRIVIAL;
  } else if (source.Mode() == PAL_INDEXED) {
    m_table.reserve(source.Colors().size());
    for (ULONG color : source.Colors()) m_table.push_back(destination.FromRgb(color));
  }
  if (source.Mode() == PAL_INDEXED && m_table.empty() && !source.Colors().empty()) {
    // Equal palettes skipped the table above, yet an indexed source still gets one, in which each
    // index maps to itself.
    for (ULONG i = 0; i < source.Colors().size(); ++i) m_table.push_back(i);
  }
  if (!m_table.empty()) {
    m_xo.flXlate |= XO_TABLE;
    m_xo.cEntries = static_cast<ULONG>(m_table.size());
    // Points into m_table, so the table must not be resized or replaced without setting this
    // again.
    m_xo.pulXlate = m_table.data();
  }
  if (destination.Mode() == PAL_INDEXED && destination.Colors().size() == 2) m_xo.flXlate |= XO_TO_MONO;
}

EngineXlate* EngineXlate::FromObject(XLATEOBJ* pxlo) { return Xlates().Find(pxlo); }

XLATEOBJ* EngineXlate::Create(const EnginePalette& source, const EnginePalette& destination) {
  EngineXlate* xlate =
      Xlates().Adopt(std::unique_ptr<EngineXlate>(new (std::nothrow) EngineXlate(source, destination)));
  return xlate != nullptr ? xlate->Object() : nullptr;
}

XLATEOBJ* EngineXlate::CreateTable(const EnginePalette& source, std::vector<ULONG> table) {
  std::unique_ptr<EngineXlate> xlate(new (std::nothrow) EngineXlate(source, source));
  if (xlate == nullptr) return nullptr;
  xlate->m_table = std::move(table);
  // Replaces the flags left by the source-to-source constructor: with XO_TRIVIAL still set,
  // Translate would ignore the table.
  xlate->m_xo.flXlate = XO_TABLE;
  xlate->m_xo.iDstType = 0;
  xlate->m_xo.cEntries = static_cast<ULONG>(xlate->m_table.size());
  xlate->m_xo.pulXlate = xlate->m_table.data();
  EngineXlate* adopted = Xlates().Adopt(std::move(xlate));
  return adopted != nullptr ? adopted->Object() : nullptr;
}

bool EngineXlate::Delete(XLATEOBJ* pxlo) { return Xlates().Destroy(pxlo); }

ULONG EngineXlate::Translate(ULONG value) const {
  if ((m_xo.flXlate & XO_TRIVIAL) != 0) return value;
  // A value past the end of the table gives 0.
  if (!m_table.empty()) return value < m_table.size() ? m_table[value] : 0;
  return m_destination.FromRgb(m_source.ToRgb(value));
}

bool EngineXlate::SwapsRedAndBlue() const {
  if ((m_xo.flXlate & (XO_TRIVIAL | XO_TABLE)) != 0) return false;
  const ULONG from = m_source.Mode(), to = m_destination.Mode();
  return (from == PAL_RGB && to == PAL_BGR) || (from == PAL_BGR && to == PAL_RGB);
}

// Sets up the lookup for a single value; a loop over pixels does better with one ColorTranslation
// kept throughout.
ULONG TranslateColor(XLATEOBJ* pxlo, ULONG value) { return ColorTranslation(pxlo)(value); }

ColorTranslation::ColorTranslation(XLATEOBJ* pxlo) {
  // Both pointers stay null here, so values pass through unchanged.
  if (pxlo == nullptr || (pxlo->flXlate & XO_TRIVIAL) != 0) return;
  if ((pxlo->flXlate & XO_TABLE) != 0 && pxlo->pulXlate != nullptr) {
    // The table is borrowed from the XLATEOBJ without a registry lookup, so that object must
    // outlive this one.
    m_table = pxlo->pulXlate;
    m_entries = pxlo->cEntries;
    return;
  }
  m_engine = EngineXlate::FromObject(pxlo);
}

ColorTranslation::Bytes24 ColorTranslation::BytesOf24() const {
  if (m_table != nullptr) return Bytes24::kOther;
  if (m_engine == nullptr) return Bytes24::kKept;
  // Two R-G-B or B-G-R palettes in opposite orders allow a plain byte swap; other pairs go value
  // by value.
  return m_engine->SwapsRedAndBlue() ? Bytes24::kRedBlueSwapped : Bytes24::kOther;
}
