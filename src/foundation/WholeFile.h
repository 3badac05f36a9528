#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A WholeFile is a file written or read in one piece: a save. Writing goes
// to a new file beside the named one, which is flushed to the disk and only
// then renamed over the name, so that a full disk, a folder that takes no
// file or a crash half-way never leaves a half-written file under the name:
// the name holds the old file whole, or the new one whole.
namespace WholeFile {
	// Writes the bytes to the path as above. False with the reason when it
	// could not (the caller names the file); nothing is then left behind. A
	// path that names something other than a file (a folder, a device) is
	// refused before anything is written.
	bool write(const std::string &path, const std::string &bytes, std::string &reason);
	// Never more copies of one name than this.
	constexpr uint64_t mostCopies = 1000000;
	// The name of the copy of a file: the stem and the extension for the
	// first, then "-2", "-3" ... after the stem.
	std::string numbered(const std::string &stem, uint64_t copy, const std::string &extension);
	// Writes the bytes whole as write() does, under the first of the copies'
	// names that no file holds, and gives that path: never over a file, even
	// when another game writes the same name into the folder at the same
	// moment. Empty with the reason when it could not.
	std::string writeNew(const std::string &stem, const std::string &extension, const std::string &bytes,
		std::string &reason);
	// Writes all the bytes to the open file, going on after short writes.
	// False with the system's reason at the first failure.
	bool writeAll(int descriptor, const std::string &bytes, std::string &reason);
	// Reads the whole file, at most limit bytes of it. False with the reason
	// (the caller names the file) when it cannot be read or is longer.
	bool read(const std::string &path, size_t limit, std::string &bytes, std::string &reason);
}
