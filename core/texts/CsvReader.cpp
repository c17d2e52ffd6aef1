/*
 * Turns comma-separated text into rows for two formats, both starting from the same line splitter.
 * ReadCsvTable splits lines at unquoted commas, checks them against the header and stores cleaned
 * copies; ReadPlainCsv cuts at each comma and copies the pieces unchanged. The splitting helpers
 * return views into the text they are given, so that text must outlive their results, while the
 * finished rows own their strings.
 */
#include "core/texts/CsvReader.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace mentis::texts {
namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string where(std::string_view source, int line) {
    return std::string(source) + " line " + std::to_string(line) + ": ";
}
}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // Only the opposite character joins as a pair, so "a\r\nb" gives two lines, while "a\n\nb"
        // gives three with an empty one in the middle.
        const char pair = c == '\r' ? '\n' : '\r';
        i += (i + 1 < text.size() && text[i + 1] == pair) ? 2 : 1;
        start = i;
    }
    // Runs even for empty text, so the result has at least one line.
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> SplitQuotedCells(std::string_view line) {
    // Walk back from the end counting quotes; a comma with an even count behind it separates.
    std::vector<std::size_t> cuts;
    std::size_t quotesAfter = 0;
    // For x,"a,b",y the last comma has 0 quotes behind it and cuts, the middle one has 1 and
    // stays, and the first has 2 and cuts. The result is x, "a,b" and y, with the quotes still on.
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"')
            ++quotesAfter;
        else if (line[i] == ',' && quotesAfter % 2 == 0)
            cuts.push_back(i);
    }
    std::vector<std::string_view> cells;
    cells.reserve(cuts.size() + 1);
    std::size_t start = 0;
    // The cuts were collected from right to left, so they are read backwards to give the cells in
    // line order.
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        cells.push_back(line.substr(start, *it - start));
        start = *it + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

std::string CleanCell(std::string_view cell) {
    const std::size_t first = cell.find_first_not_of('"');
    // A cell that is empty or all quotes ends here; substr would throw if it were given npos as
    // its start.
    if (first == std::string_view::npos) return {};
    cell = cell.substr(first, cell.find_last_not_of('"') - first + 1);
    std::string out;
    out.reserve(cell.size());
    for (char c : cell)
        if (c != '\\') out += c;
    return out;
}

CsvTable ReadCsvTable(std::string_view text, std::string_view sourceName) {
    CsvTable table;
    const auto lines = SplitLines(text);
    if (lines.size() <= 1) return table;
    for (std::string_view cell : SplitQuotedCells(lines[0])) table.header.emplace_back(cell);

    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const int lineNumber = static_cast<int>(n) + 1;
        const auto cells = SplitQuotedCells(line);
        // SplitQuotedCells returns at least one cell, so cells[0] exists. This test comes before
        // the quote check, so lines without a first cell, such as the empty piece after a final
        // line end, are dropped without an error.
        if (cells[0].empty()) continue;
        // Lines are cut before quotes are looked at, so a quoted cell cannot run over a line end;
        // its opening line usually has an odd count and is skipped here.
        if (std::count(line.begin(), line.end(), '"') % 2 != 0) {
            engine::Log::error(where(sourceName, lineNumber) +
                               "a quoted cell is not closed (odd number of double quotes); row skipped");
            continue;
        }
        // The row is kept: its texts in the header's columns are good, only the extra cells go.
        if (cells.size() > table.header.size())
            engine::Log::warning(where(sourceName, lineNumber) + std::to_string(cells.size()) +
                                 " cells but the header has " + std::to_string(table.header.size()) +
                                 " (an unquoted comma?); the extra cells are ignored");
        if (cells.size() < table.header.size())
            engine::Log::warning(where(sourceName, lineNumber) + std::to_string(cells.size()) +
                                 " cells but the header has " + std::to_string(table.header.size()) +
                                 "; the missing texts are empty");
        CsvRow row;
        row.line = lineNumber;
        // A short row is not padded: with five header columns and three cells, row.cells has three
        // entries, so check its size before indexing by column.
        const std::size_t kept = std::min(cells.size(), table.header.size());
        row.cells.reserve(kept);
        for (std::size_t j = 0; j < kept; ++j) row.cells.push_back(CleanCell(cells[j]));
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::vector<std::string>> ReadPlainCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    for (std::string_view line : SplitLines(text)) {
        if (line.empty()) continue;
        std::vector<std::string> row;
        std::size_t start = 0;
        // Empty pieces are kept: "a,,b," gives a, an empty string, b and another empty string.
        for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1)
            row.emplace_back(line.substr(start, comma - start));
        row.emplace_back(line.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace mentis::texts
