#pragma once
// Readers for the comma-separated resources: the quoted text-table format and the plain
// line-and-comma format of the name lists.
#include <string>
#include <string_view>
#include <vector>

namespace mentis::texts {

// Splits at CR LF, LF CR, LF or CR; each of the four sequences ends one line. A UTF-8 byte-order
// mark at the very start is dropped. The piece after the last line end is a line too (maybe empty).
std::vector<std::string_view> SplitLines(std::string_view text);

// Splits one line at the commas that have an even number of double quotes after them up to the end
// of the line (commas inside a quoted cell have an odd number). One pass from the end: linear.
std::vector<std::string_view> SplitQuotedCells(std::string_view line);

// A data cell as stored: leading and trailing double quotes and every backslash removed.
std::string CleanCell(std::string_view cell);

struct CsvRow {
    int line = 0;                    // 1-based line number in the file
    std::vector<std::string> cells;  // cleaned, one per header column at most
};

struct CsvTable {
    std::vector<std::string> header;  // as written, not cleaned
    std::vector<CsvRow> rows;         // in file order
};

// The text-table format. Lines whose first cell is empty are skipped. Rows with an odd number of
// double quotes (an unterminated quoted cell) or more cells than the header are reported through
// engine::Log with their line number and skipped; shorter rows are kept (missing cells read as
// empty) and reported as a warning. Fewer than two lines give an empty table.
CsvTable ReadCsvTable(std::string_view text, std::string_view sourceName = "Texts");

// The plain format: split into lines (the same four line ends), then every line at every comma,
// without quoting or trimming. Empty lines give no row.
std::vector<std::vector<std::string>> ReadPlainCsv(std::string_view text);

}  // namespace mentis::texts
