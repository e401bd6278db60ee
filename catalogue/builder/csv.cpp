/*
 * Parses a comma-separated text file into a header and rows of trimmed string fields, and keeps
 * each row's source line number so later lookups can report errors as file:line: column. read
 * skips blank and '#' lines, takes the first remaining line as the header, and requires every
 * later row to have exactly as many fields. Column names are resolved by a linear search on every
 * lookup; optNumber treats an empty field as absent and number additionally requires a value.
 */
#include "csv.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace gb::catalogue {

namespace {

std::string trim(const std::string& s)
{
    // Carriage return is stripped along with blanks, so files with CRLF endings read like LF ones.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        // Each comma ends a field: "a,,b" gives three fields with an empty middle one, a trailing
        // comma adds an empty last field, and a line without commas is one field.
        const auto comma = line.find(',', start);
        fields.push_back(trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

} // namespace

CsvTable CsvTable::read(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    CsvTable table;
    table.path_ = path;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string t = trim(line);
        // The test runs on the trimmed line, so an indented '#' line is also skipped, while a '#'
        // after other text stays part of a field.
        if (t.empty() || t.front() == '#')
            continue;
        auto fields = split(t);
        // Header names are not checked for duplicates; columnIndex returns the first match.
        if (table.header_.empty()) {
            table.header_ = std::move(fields);
            continue;
        }
        if (fields.size() != table.header_.size())
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": expected "
                                     + std::to_string(table.header_.size()) + " fields, found "
                                     + std::to_string(fields.size()));
        // Rows are pushed only after the width check, so rows_ and lineNumbers_ stay
        // index-aligned, which fail relies on.
        table.rows_.push_back(std::move(fields));
        table.lineNumbers_.push_back(lineNumber);
    }
    // A file with only blanks and comments throws here.
    if (table.header_.empty())
        throw std::runtime_error(path + ": no header");
    return table;
}

bool CsvTable::hasColumn(const std::string& column) const
{
    for (const auto& h : header_)
        if (h == column)
            return true;
    return false;
}

std::size_t CsvTable::columnIndex(const std::string& column) const
{
    for (std::size_t i = 0; i < header_.size(); ++i)
        if (header_[i] == column)
            return i;
    throw std::runtime_error(path_ + ": no column '" + column + "'");
}

void CsvTable::fail(std::size_t row, const std::string& column, const std::string& what) const
{
    throw std::runtime_error(path_ + ":" + std::to_string(lineNumbers_.at(row)) + ": column '" + column + "': "
                             + what);
}

const std::string& CsvTable::text(std::size_t row, const std::string& column) const
{
    return rows_.at(row).at(columnIndex(column));
}

std::optional<double> CsvTable::optNumber(std::size_t row, const std::string& column) const
{
    const std::string& s = text(row, column);
    if (s.empty())
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end-pointer test rejects trailing text such as "3mm"; from_chars also rejects a leading
    // '+'.
    if (ec != std::errc() || end != s.data() + s.size())
        fail(row, column, "'" + s + "' is not a number");
    return value;
}

double CsvTable::number(std::size_t row, const std::string& column) const
{
    const auto v = optNumber(row, column);
    if (!v)
        fail(row, column, "value required");
    return *v;
}

} // namespace gb::catalogue
