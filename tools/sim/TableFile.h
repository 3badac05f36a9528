#pragma once

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

// A TableFile is where velmor-sim writes a table after its lines (the live
// pieces of --dump, the record of --stats): a file, replaced, or standard
// output for "-", and nowhere when no name was given.
class TableFile {
public:
	explicit TableFile(const std::string &name);

	// Opens the file now, so that one that cannot be written is told before
	// anything is played; nothing to open for "-" or no name. False when it
	// cannot be opened.
	bool open();
	// Writes the table and flushes it; nothing without a name. False when
	// it could not be written whole.
	bool write(const std::function<void(std::ostream &)> &table);

	const std::string &name() const { return fileName; }

private:
	std::string fileName;
	std::ofstream file;
};
