/*
 * Sends a table to a named file, to standard output or nowhere, opening the file at the first
 * write if that was not done before.
 */
#include "TableFile.h"

#include <iostream>

TableFile::TableFile(const std::string &name)
	: fileName(name)
{
}

bool TableFile::open()
{
	// A file already open is left alone, since opening it again would truncate it.
	if(fileName.empty() || fileName == "-" || file.is_open())
		return true;
	file.open(fileName, std::ios::trunc);
	return file.is_open();
}

bool TableFile::write(const std::function<void(std::ostream &)> &table)
{
	if(fileName.empty())
		return true;
	if(!open())
		return false;
	std::ostream &out = file.is_open() ? static_cast<std::ostream &>(file) : std::cout;
	table(out);
	out.flush();
	return static_cast<bool>(out);
}
