/*
 * Every file goes beneath one uniquely named folder, which the first path() call makes and an exit
 * handler removes; write() and copyShipped() create parent folders as needed.
 */
#include "FuzzFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
	std::string makeFolder()
	{
		std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/velmor-fuzz-XXXXXX"
			: (fs::temp_directory_path() / "velmor-fuzz-XXXXXX").string();
		// mkdtemp replaces the X's in place, so pattern then holds the real name.
		if(!mkdtemp(pattern.data()))
			throw std::runtime_error("cannot make a folder for the fuzz inputs");
		return pattern;
	}

	void removeFolder()
	{
		std::error_code ignored;
		fs::remove_all(FuzzFolder::path(), ignored);
	}
}

namespace FuzzFolder {
	const std::string &path()
	{
		static const std::string folder = makeFolder();
		// Registered after folder is built, so the handler runs before that string is destroyed.
		static const bool removedAtExit = std::atexit(removeFolder) == 0;
		(void)removedAtExit;
		return folder;
	}

	std::string write(const std::string &relative, const uint8_t *data, size_t size)
	{
		const std::string file = path() + "/" + relative;
		fs::create_directories(fs::path(file).parent_path());
		// Truncating keeps the tail of a longer earlier input out of this one.
		std::ofstream out(file, std::ios::binary | std::ios::trunc);
		out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
		return file;
	}

	void copyShipped(const std::string &relative)
	{
		const fs::path to = fs::path(path()) / relative;
		fs::create_directories(to.parent_path());
		fs::copy_file(fs::path(VELMOR_SOURCE_DIR) / relative, to, fs::copy_options::overwrite_existing);
	}
}
