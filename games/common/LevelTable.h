#pragma once
// Level tables: a text resource per game ("PC_Levels") with a header line, then one level per line
// in play order, fields separated by commas (no quoting, no trimming), field 0 the level code
// ("1", "2", ... = the level's 1-based position). A row that does not parse is reported with file
// and line and skipped; the other rows still load.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "games/common/ProgressRecord.h"

namespace mentis::games {

// A plain decimal integer: optional sign, surrounding white space tolerated.
std::optional<int> ParseIntField(std::string_view text);
// A decimal with a dot separator, whatever the locale; optional sign and exponent, surrounding
// white space tolerated. Infinities and NaN are refused.
std::optional<float> ParseFloatField(std::string_view text);

// The fields of one level row with typed getters. A getter that fails records the first error
// ("PC_Levels:4: field 2: not a number (\"x\")") and returns a zero value; the row is then skipped.
class LevelRowReader {
public:
    LevelRowReader(std::string_view source, int line, std::vector<std::string> fields);

    std::string_view source() const { return source_; }
    int line() const { return line_; }  // 1-based line in the file
    std::size_t size() const { return fields_.size(); }
    const std::string& code() const { return fields_.front(); }

    std::string Text(std::size_t field);
    int Int(std::size_t field);
    float Float(std::size_t field);
    // Position in names of the field's exact, case-sensitive value name.
    int Enum(std::size_t field, std::span<const std::string_view> names);
    template <class E, std::size_t N>
    E Enum(std::size_t field, const std::array<std::string_view, N>& names) {
        return static_cast<E>(Enum(field, std::span<const std::string_view>(names)));
    }

    // A field holding several values split at `separator` (as "%", "#", "&" or "$"): the pieces
    // in order, empty ones kept; nested values are split again with SplitSubFields.
    std::vector<std::string> SubFields(std::size_t field, char separator);
    // The pieces as integers; a piece that is not one rejects the row.
    std::vector<int> IntSubFields(std::size_t field, char separator);

    // Rejects the row for a reason of the game's own (a value outside its range).
    void Fail(std::size_t field, std::string_view reason);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    const std::string* field(std::size_t index);

    std::string source_;
    int line_;
    std::vector<std::string> fields_;
    std::string error_;
};

// `text` cut at every `separator`, empty pieces kept ("" gives one empty piece).
std::vector<std::string> SplitSubFields(std::string_view text, char separator);

template <class Row>
struct LevelTable {
    std::vector<Row> levels;            // kept rows in table order
    std::vector<std::string> problems;  // everything reported while reading (also logged)
};

namespace detail {
// Cuts text into level rows and hands each to keepRow, which returns whether the row was kept.
// Reports rows with an empty or repeated code (skipped) and codes that are not their position.
void ForEachLevelRow(std::string_view text, std::string_view source,
                     const std::function<bool(LevelRowReader&)>& keepRow, std::vector<std::string>& problems);
void ReportRow(const LevelRowReader& row, std::vector<std::string>& problems);
}  // namespace detail

// Reads a table; parse(LevelRowReader&) builds the game's row from fields 1 onwards and may
// reject it through the reader. Rows whose reader reports an error are skipped.
template <class Parse>
auto ReadLevelTable(std::string_view text, std::string_view source, Parse&& parse)
    -> LevelTable<std::remove_cvref_t<std::invoke_result_t<Parse&, LevelRowReader&>>> {
    LevelTable<std::remove_cvref_t<std::invoke_result_t<Parse&, LevelRowReader&>>> table;
    detail::ForEachLevelRow(
        text, source,
        [&](LevelRowReader& row) {
            auto level = parse(row);
            if (!row.ok()) {
                detail::ReportRow(row, table.problems);
                return false;
            }
            table.levels.push_back(std::move(level));
            return true;
        },
        table.problems);
    return table;
}

namespace detail {
template <class Level>
void SetProgress(Level& level, LevelProgress p) {
    level.status_ = static_cast<decltype(level.status_)>(p.status);
    level.score_ = p.score;
}
}  // namespace detail

// The loader's LoadLevels: the table's levels (code_ from field 0, the game's fields from parse)
// with status_ and score_ from their progress records; records never stored are written as new
// and the store is saved once at the end. Level needs code_, status_ and score_.
template <class Level, class Parse>
std::vector<Level> LoadLevels(std::string_view text, std::string_view source, ProgressStore& store, Parse&& parse) {
    LevelTable<Level> table = ReadLevelTable(text, source, [&](LevelRowReader& row) {
        Level level = parse(row);
        level.code_ = row.code();
        return level;
    });
    // A selector with no levels at all must not appear without a word.
    if (table.levels.empty())
        engine::Log::error("Level table " + std::string(source) + " has no playable level; the level selector is empty");
    for (Level& level : table.levels) detail::SetProgress(level, store.ParseLevelData(level.code_));
    store.Save();
    return std::move(table.levels);
}

// The same from the text resource named source ("PC_Levels"); a missing resource is reported and
// gives no levels.
std::optional<std::string> LoadLevelTableText(std::string_view source);
template <class Level, class Parse>
std::vector<Level> LoadLevelsFromResource(std::string_view source, ProgressStore& store, Parse&& parse) {
    const std::optional<std::string> text = LoadLevelTableText(source);
    if (!text) return {};
    return LoadLevels<Level>(*text, source, store, std::forward<Parse>(parse));
}

}  // namespace mentis::games
