/*
 * Turns a QuickSet into its fixed-size registry value and back. EncodeRecord sizes a RecordWriter
 * for the whole value and puts the fields in layout order; DecodeRecord takes them in the same
 * order through a RecordReader, which checks the bytes left before it reads. No field offsets are
 * kept, so a change of order or width on one side must be made on the other. RuleOf tells the
 * decoder which values are 16-bit numbers to widen.
 */
#include "uiplugin/quicksets/QuickSetRecord.h"

#include "common/featureids/FeatureIds.h"

namespace quicksets {
namespace {

// The terminator and one pad byte behind every text.
constexpr size_t TextTailBytes = 3;

// Moves forward without checking bounds, so the size given must cover all that is put. The zeroed
// buffer supplies the text tails and the final padding.
class RecordWriter {
 public:
  explicit RecordWriter(size_t size) : m_bytes(size, 0) {}
  void Put(DWORD value) {
    for (int shift = 0; shift < 32; shift += 8) m_bytes[m_at++] = static_cast<BYTE>(value >> shift);
  }
  void Put(const std::u16string& text) {
    for (char16_t unit : text) {
      m_bytes[m_at++] = static_cast<BYTE>(unit);
      m_bytes[m_at++] = static_cast<BYTE>(unit >> 8);
    }
    m_at += TextTailBytes;
  }
  std::vector<BYTE> Take() { return std::move(m_bytes); }

 private:
  std::vector<BYTE> m_bytes;
  size_t m_at = 0;
};

// Keeps m_at at or below m_size, so the unsigned m_size - m_at cannot wrap. The bytes are borrowed
// and must outlive the reader.
class RecordReader {
 public:
  RecordReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
  bool Get(DWORD* value) {
    if (m_size - m_at < 4) return false;
    *value = 0;
    // Built byte by byte because a text takes an odd number of bytes, which leaves later words
    // unaligned.
    for (int byte = 3; byte >= 0; --byte) *value = (*value << 8) | m_data[m_at + byte];
    m_at += 4;
    return true;
  }
  // The code units up to the first zero unit, which must lie inside the value with its pad byte.
  bool Get(std::u16string* text) {
    for (size_t at = m_at; m_size - at >= 2; at += 2) {
      const char16_t unit = static_cast<char16_t>(m_data[at] | (m_data[at + 1] << 8));
      if (unit != 0) continue;
      if (m_size - at < TextTailBytes) return false;
      const size_t units = (at - m_at) / 2;
      text->clear();
      // Keeps at most 259 units, yet m_at then moves past the whole stored text, so the next field
      // is still found.
      for (size_t i = 0; i < units && i < TextChars - 1; ++i) {
        text->push_back(static_cast<char16_t>(m_data[m_at + 2 * i] | (m_data[m_at + 2 * i + 1] << 8)));
      }
      m_at = at + TextTailBytes;
      return true;
    }
    return false;
  }

 private:
  const BYTE* m_data;
  size_t m_size;
  size_t m_at = 0;
};

}  // namespace

ValueRule RuleOf(DWORD featureId) {
  struct Row {
    DWORD first;
    DWORD last;
    ValueRule rule;
  };
  // The colour sliders, the copies, the grayscale levels and their balance points, and two
  // features that are option ids but pass the name test.
  static constexpr Row kRows[] = {
      {kFeatureScale, kFeatureScale, {false, false, false, true, true}},
      {kFeatureLightness, kFeatureLightness, {true, true, true, true, true}},
      {kFeatureCyanRed, kFeatureYellowBlue, {true, true, true, true, true}},
      {4193, 4193, {false, false, false, true, true}},
      {kFeatureCopies, kFeatureCopies, {true, false, true, false, false}},
      {4275, 4275, {true, false, false, false, false}},
      {kFeatureGrayscaleLightness,
       kFeatureShadows,
       {true, true, true, false, false}},  // the grayscale lightness and its three levels
      {kFeatureMidtoneColorX, kFeatureShadowColorY, {true, true, true, true, false}},  // the balance points' X and Y
  };
  // Both bounds are inclusive and the first matching row wins; no match gives the all-false rule
  // of an option id.
  for (const Row& row : kRows) {
    if (featureId >= row.first && featureId <= row.last) return row.rule;
  }
  return {};
}

std::vector<BYTE> EncodeRecord(const QUICKSETDETAILS& set, const std::vector<DWORD>& featureList) {
  // A text cut to 259 units takes 2 x 259 + 3 = 521 bytes, so the fixed part needs at most 4 + 521
  // + 4 + 521 + 4 + 4 = 1058 of its 1064 bytes. Without the cuts below, a long text could run past
  // the buffer.
  RecordWriter writer(8 * featureList.size() + RecordBaseBytes);
  writer.Put(set.dwOptionID);
  writer.Put(set.name.substr(0, TextChars - 1));
  writer.Put(static_cast<DWORD>(set.type));
  writer.Put(set.wcsFormName.substr(0, TextChars - 1));
  writer.Put(set.dwPaperWidth);
  writer.Put(set.dwPaperHeight);
  for (DWORD featureId : featureList) {
    const auto value = set.featureMap.find(featureId);
    writer.Put(featureId);
    writer.Put(value != set.featureMap.end() ? value->second : 0);
  }
  return writer.Take();
}

std::optional<StoredQuickSet> DecodeRecord(const BYTE* data, size_t size, size_t pairsWanted) {
  if (data == nullptr) return std::nullopt;
  RecordReader reader(data, size);
  StoredQuickSet stored;
  // The size alone tells the layouts apart; EncodeRecord writes at least 1064 bytes, so its
  // records count as extended.
  stored.extended = size > OlderLayoutMaxBytes;
  if (!reader.Get(&stored.optionId) || !reader.Get(&stored.name) || !reader.Get(&stored.type)) return std::nullopt;
  if (stored.extended &&
      (!reader.Get(&stored.formName) || !reader.Get(&stored.paperWidth) || !reader.Get(&stored.paperHeight))) {
    return std::nullopt;
  }
  for (size_t pair = 0; pair < pairsWanted; ++pair) {
    DWORD featureId = 0;
    DWORD value = 0;
    // Running out of bytes ends the list without refusing the record, and an id without its value
    // is dropped. pairsWanted is what stops the loop before the zero padding, which would read as
    // pairs of feature 0.
    if (!reader.Get(&featureId) || !reader.Get(&value)) break;
    // For example 0x0001FFFB keeps 0xFFFB, which is -5 as a SHORT and is kept as 0xFFFFFFFB.
    if (RuleOf(featureId).storedAsShort)
      value = static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(value & 0xFFFF)));
    stored.pairs.emplace_back(featureId, value);
  }
  return stored;
}

}  // namespace quicksets
