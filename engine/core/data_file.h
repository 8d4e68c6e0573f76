#pragma once
// Reading the game's data files (content/*.json) and the numbers in them: every failure names
// the file, and a number is read at its full width and checked against the range the game can
// use, so 4294967297 never becomes 1 and 1e39 never becomes infinity.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace sp {

struct DataFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file's whole text. A missing file, a directory in its place or a failed read is a
// DataFileError that names the file.
std::string read_data_file(const std::string& path);
// The text as JSON; a syntax error names the file and the line.
nlohmann::json parse_data_file(const std::string& text, const std::string& file);

// A JSON number that is finite and within [lo, hi]; nothing otherwise.
std::optional<double> number_in(const nlohmann::json& v, double lo, double hi);
// A JSON whole number within [lo, hi]; nothing otherwise (a fraction, or beyond the range).
std::optional<long long> whole_in(const nlohmann::json& v, long long lo, long long hi);
// "lo to hi", as the messages state a range.
std::string range_text(double lo, double hi);

}  // namespace sp
