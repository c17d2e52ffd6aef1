/*
 * Builds the text table from comma-separated text and answers lookups by language and code. The
 * header row decides which column feeds which language, then each row adds one cell per known
 * language under its code. GetText is built on Find and turns an absent or empty cell into visible
 * placeholder text, so a label shows the gap instead of failing. Bad columns and repeated codes
 * are logged and passed over while the rest still loads.
 */
#include "core/texts/Texts.h"


#include "core/texts/CsvReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace mentis::texts {
namespace {
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement is never scanned again. An
    // empty from would match at every step and never finish; both callers pass fixed, non-empty
    // text.
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}
}  // namespace

Texts::Texts(std::string_view csv, std::string_view sourceName) {
    const CsvTable table = ReadCsvTable(csv, sourceName);
    if (table.header.empty()) {
        engine::Log::error(std::string(sourceName) + ": no header and no rows; the text table is empty");
        return;
    }
    if (table.header[0] != "Code")
        engine::Log::warning(std::string(sourceName) + ": the first header cell is \"" + table.header[0] +
                             "\", not \"Code\"; it is read as the code column");

    // Column index of each language; a language named twice keeps its later column.
    std::map<LanguageCode, std::size_t> columns;
    // Starts at 1 because cell 0 heads the code column, whatever its name.
    for (std::size_t j = 1; j < table.header.size(); ++j) {
        const auto code = LanguageFromName(table.header[j]);
        if (!code) {
            engine::Log::warning(std::string(sourceName) + ": header cell \"" + table.header[j] +
                                 "\" names no language; column ignored");
            continue;
        }
        if (columns.contains(*code))
            engine::Log::warning(std::string(sourceName) + ": language " + table.header[j] +
                                 " has two columns; the later one is used");
        columns[*code] = j;
    }
    // Creates each language's column up front, so HasLanguage is true for a language in the header
    // even if no row follows.
    for (const auto& [language, j] : columns) texts_[language];

    std::unordered_map<std::string, int> firstLine;
    for (const CsvRow& row : table.rows) {
        const std::string& code = row.cells[0];
        // emplace leaves an existing entry alone, so the first row with a code wins and the
        // message can give its line. Skipping here also keeps codes_ free of duplicates.
        if (auto [it, fresh] = firstLine.emplace(code, row.line); !fresh) {
            engine::Log::error(std::string(sourceName) + " line " + std::to_string(row.line) + ": code \"" + code +
                               "\" already defined on line " + std::to_string(it->second) + "; row skipped");
            continue;
        }
        codes_.push_back(code);
        // A row may be shorter than the header: with Code, EN, ES and a row of two cells, ES has j
        // = 2 and gets an empty string, which GetText later shows as "NoTextFound" and not as a
        // missing key.
        for (const auto& [language, j] : columns)
            texts_[language].emplace(code, j < row.cells.size() ? row.cells[j] : std::string());
    }
}

Texts Texts::FromResource(const std::string& path) {
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::error("Texts: the text resource \"" + path + "\" is missing; every text shows its code");
        return Texts();
    }
    return Texts(*text, path);
}

// The pointer leads into this table's own storage, so it must not be used after the table is gone.
const std::string* Texts::Find(LanguageCode language, std::string_view code) const {
    const auto column = texts_.find(language);
    if (column == texts_.end()) return nullptr;
    const auto cell = column->second.find(code);
    return cell == column->second.end() ? nullptr : &cell->second;
}

std::string Texts::GetText(LanguageCode language, std::string_view code) const {
    std::string result;
    if (const std::string* cell = Find(language, code))
        result = *cell;
    else
        result = std::string(code) + std::string(kMissingSuffix);
    // Only an empty cell can get here, since the missing-key form always carries its suffix.
    if (result.empty()) return std::string(kEmptyText);
    replaceAll(result, "<br>", "\n\r");
    return result;
}

std::string ResolveText(const Texts& texts, LanguageCode language, std::string_view code) {
    return code.empty() ? std::string() : texts.GetText(language, code);
}

std::string ExpandLineEscapes(std::string_view text) {
    std::string s(text);
    replaceAll(s, "\\r\\n", "\r\n");
    return s;
}

}  // namespace mentis::texts
