#include "tools/featureids/FeatureIdHeader.h"

#include <map>
#include <memory>
#include <sstream>

namespace featureids {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

bool HasTable(sqlite3* db, const char* table) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &raw, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  Statement statement(raw, sqlite3_finalize);
  sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
  return sqlite3_step(raw) == SQLITE_ROW;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

bool IsAsciiAlnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "Paper size" -> "PaperSize"; characters outside ASCII are left out.
template <typename Text>
std::string Identifier(const Text& text) {
  std::string out;
  bool wordStart = true;
  for (const auto c : text) {
    if (c == '\'') continue;
    if (!IsAsciiAlnum(static_cast<char32_t>(c))) {
      wordStart = true;
      continue;
    }
    char letter = static_cast<char>(c);
    if (wordStart && letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    out += letter;
    wordStart = false;
  }
  return out;
}

std::string Printable(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c >= 0x20 && c < 0x7F && c != '\\' ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

bool FeatureIdHeader::Read(sqlite3* db, const StringScriptTexts::Texts& texts) {
  m_named.clear();
  m_unnamed.clear();
  const std::string schemaName =
      HasTable(db, "PC_FEATURE") ? "(SELECT FeaturePCName FROM PC_FEATURE WHERE PTFeatureId = f.FeatureID)" : "NULL";
  const std::string controlName =
      HasTable(db, "UI_WIDGETS_INFO")
          ? "(SELECT MIN(CtrlName) FROM UI_WIDGETS_INFO WHERE FeatureID = f.FeatureID AND CtrlName <> '')"
          : "NULL";
  const std::string query = "SELECT f.FeatureID, f.StringID, " + schemaName + ", " + controlName +
                            " FROM CAP_FEATURES_INFO f ORDER BY f.FeatureID";
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    m_error = std::string("cannot read the features: ") + sqlite3_errmsg(db);
    return false;
  }
  Statement statement(raw, sqlite3_finalize);

  std::map<std::string, uint32_t> firstOfName;
  std::vector<Named> found;
  int step;
  while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto id = static_cast<uint32_t>(sqlite3_column_int64(raw, 0));
    const auto text = texts.find(static_cast<uint32_t>(sqlite3_column_int64(raw, 1)));
    Named named{id, {}, {}};
    if (text != texts.end() && sqlite3_column_int64(raw, 1) != 0 && !Identifier(text->second).empty()) {
      named.name = Identifier(text->second);
      named.origin = '"';
      named.origin += Printable(text->second);
      named.origin += '"';
    } else if (!Identifier(ColumnText(raw, 2)).empty()) {
      named.name = Identifier(ColumnText(raw, 2));
      named.origin = "PrintSchema " + ColumnText(raw, 2);
    } else if (!Identifier(ColumnText(raw, 3)).empty()) {
      named.name = Identifier(ColumnText(raw, 3));
      named.origin = "control " + ColumnText(raw, 3);
    } else {
      m_unnamed.push_back(id);
      continue;
    }
    named.name = "kFeature" + named.name;
    found.push_back(named);
    firstOfName.emplace(named.name, id);  // rows come in id order: the first is the lowest
  }
  if (step != SQLITE_DONE) {
    m_error = std::string("cannot read the features: ") + sqlite3_errmsg(db);
    return false;
  }
  for (Named& named : found) {
    if (firstOfName[named.name] != named.id) named.name += std::to_string(named.id);
  }
  m_named = std::move(found);
  return true;
}

std::string FeatureIdHeader::Text() const {
  std::ostringstream out;
  out << "// Feature ids of the sample product data, each named after its text in the data.\n"
         "// Generated at build time by ocel_featureids (tools/featureids); do not edit.\n"
         "#pragma once\n"
         "\n"
         "#include <windows.h>\n"
         "\n";
  for (const Named& named : m_named) {
    out << "constexpr DWORD " << named.name << " = " << named.id << ";  // " << named.origin << "\n";
  }
  if (!m_unnamed.empty()) {
    out << "\n// Without a name in the data:";
    size_t column = 32;
    for (size_t i = 0; i < m_unnamed.size(); ++i) {
      std::string item = " ";
      item += std::to_string(m_unnamed[i]);
      item += i + 1 < m_unnamed.size() ? "," : ".";
      if (column + item.size() > 100) {
        out << "\n//";
        column = 2;
      }
      out << item;
      column += item.size();
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace featureids
