/*
 * Reads a level table: comma-separated lines under one header line, with the level code in field
 * 0. ForEachLevelRow splits a line, wraps it in a LevelRowReader and offers it to keepRow. The
 * reader's typed getters give a default value for a missing or malformed field and record the
 * fault through Fail, so a parser can read its fields in a row and the error is checked once
 * afterwards. Code checks happen here as well: an empty or repeated code drops the row, while one
 * out of sequence only warns.
 */
#include "games/common/LevelTable.h"

#include <charconv>
#include <cmath>
#include <set>

#include "core/texts/CsvReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace mentis::games {

namespace {

// The result is a view into s and lives no longer than the text behind it; blank input gives an
// empty view.
std::string_view trimSpace(std::string_view s) {
    constexpr std::string_view kSpace = " \t\v\f\r\n";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// from_chars takes a minus but no plus; a second sign after the plus stays an error.
std::string_view numberBody(std::string_view text) {
    std::string_view s = trimSpace(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this check "+-5" would lose its plus and parse as -5; the empty view makes both
        // parsers return null.
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return {};
    }
    return s;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<int> ParseIntField(std::string_view text) {
    const std::string_view s = numberBody(text);
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole field: "12abc" stops after 12 and is refused, and a value
    // outside the range of int fails through ec.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloatField(std::string_view text) {
    const std::string_view s = numberBody(text);
    if (s.empty()) return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", so the isfinite test is what turns them away.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

LevelRowReader::LevelRowReader(std::string_view source, int line, std::vector<std::string> fields)
    : source_(source), line_(line), fields_(std::move(fields)) {
    // Keeps field 0 present even when no fields were given.
    if (fields_.empty()) fields_.emplace_back();
}

const std::string* LevelRowReader::field(std::size_t index) {
    if (index < fields_.size()) return &fields_[index];
    Fail(index, "missing");
    return nullptr;
}

std::string LevelRowReader::Text(std::size_t index) {
    const std::string* f = field(index);
    return f ? *f : std::string();
}

int LevelRowReader::Int(std::size_t index) {
    const std::string* f = field(index);
    if (!f) return 0;
    if (std::optional<int> v = ParseIntField(*f)) return *v;
    // The 0 returned after this looks like a genuine 0; only the recorded error tells them apart.
    Fail(index, "not a number (" + inQuotes(*f) + ")");
    return 0;
}

float LevelRowReader::Float(std::size_t index) {
    const std::string* f = field(index);
    if (!f) return 0;
    if (std::optional<float> v = ParseFloatField(*f)) return *v;
    Fail(index, "not a number (" + inQuotes(*f) + ")");
    return 0;
}

int LevelRowReader::Enum(std::size_t index, std::span<const std::string_view> names) {
    const std::string* f = field(index);
    if (!f) return 0;
    // The position in names is the result, so their order must match the values the caller maps it
    // to. The match is exact, with no trimming or change of case.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == *f) return static_cast<int>(i);
    Fail(index, "unknown value (" + inQuotes(*f) + ")");
    return 0;
}

std::vector<std::string> SplitSubFields(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Empty parts are kept: "1||3" split at '|' gives "1", "" and "3", and an empty text gives
        // one empty part.
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::vector<std::string> LevelRowReader::SubFields(std::size_t index, char separator) {
    const std::string* f = field(index);
    return f ? SplitSubFields(*f, separator) : std::vector<std::string>{};
}

std::vector<int> LevelRowReader::IntSubFields(std::size_t index, char separator) {
    std::vector<int> values;
    for (const std::string& part : SubFields(index, separator)) {
        const std::optional<int> v = ParseIntField(part);
        if (!v) {
            Fail(index, "not a number (" + inQuotes(part) + ") among its " + std::string(1, separator) + " parts");
            // One bad part discards the values already read, so the caller gets the full list or
            // an empty one. An empty field also ends here, since it splits into one empty part.
            return {};
        }
        values.push_back(*v);
    }
    return values;
}

void LevelRowReader::Fail(std::size_t index, std::string_view reason) {
    if (!error_.empty()) return;  // the first fault is the one worth reading
    error_ = source_ + ":" + std::to_string(line_) + ": field " + std::to_string(index) + ": " + std::string(reason);
}

namespace detail {

// The log and the problems list get the same text, so a caller can show the faults without reading
// the log.
void ReportRow(const LevelRowReader& row, std::vector<std::string>& problems) {
    const std::string message = row.error() + "; row skipped";
    engine::Log::error(message);
    problems.push_back(message);
}

void ForEachLevelRow(std::string_view text, std::string_view source,
                     const std::function<bool(LevelRowReader&)>& keepRow, std::vector<std::string>& problems) {
    const std::vector<std::string_view> lines = texts::SplitLines(text);
    bool headerSeen = false;
    int position = 0;  // data lines so far, skipped ones included: the code each line should carry
    std::set<std::string, std::less<>> codes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Empty lines do not advance position, but i still counts them, so reported line numbers
        // include them.
        if (lines[i].empty()) continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        // Counted before the checks: if the second data line is rejected, code "3" on the third
        // still raises no warning.
        ++position;
        std::vector<std::string> fields;
        std::string_view rest = lines[i];
        // Every comma splits, quoted or not, and a trailing comma yields a last empty field:
        // "1,2," gives three.
        for (;;) {
            const std::size_t comma = rest.find(',');
            fields.emplace_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        LevelRowReader row(source, static_cast<int>(i) + 1, std::move(fields));
        if (row.code().empty()) {
            row.Fail(0, "empty level code");
        } else if (codes.contains(row.code())) {
            // Two rows under one code would share, and overwrite, one progress record.
            row.Fail(0, "level code " + inQuotes(row.code()) + " repeated");
        }
        if (!row.ok()) {
            ReportRow(row, problems);
            continue;
        }
        const std::string code = row.code();
        // A code is recorded only once keepRow has accepted its row, so a later row may use the
        // code of a rejected one.
        if (!keepRow(row)) continue;
        codes.insert(code);
        // The row is already kept at this point. The comparison is between strings, so "01" on the
        // first data line is reported although it equals 1 as a number.
        if (code != std::to_string(position)) {
            const std::string message = std::string(source) + ":" + std::to_string(row.line()) + ": level code " +
                                        inQuotes(code) + " where " + inQuotes(std::to_string(position)) +
                                        " was expected";
            engine::Log::warning(message);
            problems.push_back(message);
        }
    }
}

}  // namespace detail

std::optional<std::string> LoadLevelTableText(std::string_view source) {
    std::optional<std::string> text = engine::Resources::LoadText(std::string(source));
    if (!text) engine::Log::error("Level table " + std::string(source) + " not found; no levels");
    return text;
}

}  // namespace mentis::games
