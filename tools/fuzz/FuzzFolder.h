#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The data readers take file paths, so a fuzz target writes each input to a
// file first. The files live in a folder of this process under /dev/shm, kept
// in memory and removed when the process ends.
namespace FuzzFolder {
	// The folder, made on first use; no trailing slash.
	const std::string &path();
	// Writes the bytes to the file at the path inside the folder, making its
	// folders, and gives the whole path.
	std::string write(const std::string &relative, const uint8_t *data, size_t size);
	// Copies a file of the repository's shipped data set into the folder.
	void copyShipped(const std::string &relative);
}
