#pragma once
// Whole files as bytes, for tests that check files byte for byte.

#include <string>

namespace FileBytes
{
std::string read(const std::string& path);
// Writes the bytes, creating the folders above the file.
void write(const std::string& path, const std::string& bytes);
}
