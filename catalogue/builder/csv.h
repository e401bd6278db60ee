// Minimal reader for the catalogue's source tables.
//
// Format: one record per line, fields separated by ",", no quoting (no field
// contains a comma).  Blank lines and lines starting with "#" are comments.
// The first record is the header.  Surrounding blanks are trimmed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gb::catalogue {

class CsvTable {
public:
    static CsvTable read(const std::string& path);

    std::size_t rows() const { return rows_.size(); }
    const std::string& path() const { return path_; }

    // Text of a field; throws when the column does not exist.
    const std::string& text(std::size_t row, const std::string& column) const;
    // Number in a field; empty field -> nullopt; anything else that is not a
    // number throws with the file, line and column in the message.
    std::optional<double> optNumber(std::size_t row, const std::string& column) const;
    // Number that must be present.
    double number(std::size_t row, const std::string& column) const;
    bool hasColumn(const std::string& column) const;
    // Text of a field of an optional column: nullopt when the column is absent
    // or the field empty.
    std::optional<std::string> optText(std::size_t row, const std::string& column) const
    {
        if (!hasColumn(column) || text(row, column).empty())
            return std::nullopt;
        return text(row, column);
    }

private:
    std::size_t columnIndex(const std::string& column) const;
    [[noreturn]] void fail(std::size_t row, const std::string& column, const std::string& what) const;

    std::string path_;
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> lineNumbers_;
};

} // namespace gb::catalogue
