/*
 * Gives tests disposable surroundings: constructors take a folder, a working directory or the log,
 * and destructors give them back, so declaration order decides the cleanup order. An InDirectory
 * declared after its TempDir leaves the folder before it is removed. Program runs and log captures
 * each keep their files in a TempDir of their own and read them back through readFile.
 */
#include "support/TestSupport.h"

#include "foundation/Log.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace test {
	TempDir::TempDir()
	{
		// mkdtemp replaces the six X in place, so it needs a writable buffer, and pattern holds
		// the real name only afterwards.
		std::string pattern = (fs::temp_directory_path() / "velmor-test-XXXXXX").string();
		if(!mkdtemp(pattern.data()))
			throw std::runtime_error("cannot make a temporary folder");
		root = pattern;
	}

	TempDir::~TempDir()
	{
		std::error_code ignored;
		// Removing entries needs write and search rights on the folder, so the owner's are
		// restored first. The error_code overloads keep the destructor from throwing.
		fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
		fs::remove_all(root, ignored);
	}

	InDirectory::InDirectory(const std::string &path)
		: previous(fs::current_path().string())
	{
		fs::current_path(path);
	}

	InDirectory::~InDirectory()
	{
		std::error_code ignored;
		fs::current_path(previous, ignored);
	}

	void writeFile(const std::string &path, const std::string &text)
	{
		fs::path file(path);
		// A bare file name has an empty parent path, which leaves no folder to create.
		if(file.has_parent_path())
			fs::create_directories(file.parent_path());
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out << text;
	}

	std::string readFile(const std::string &path)
	{
		std::ifstream in(path, std::ios::binary);
		std::ostringstream out;
		// A file that cannot be opened gives an empty string, just as an empty file does.
		out << in.rdbuf();
		return out.str();
	}

	void copyShippedResources(const std::string &folder)
	{
		fs::copy(fs::path(VELMOR_SOURCE_DIR) / "Resources", fs::path(folder) / "Resources",
			fs::copy_options::recursive | fs::copy_options::overwrite_existing);
	}

	std::string sourceDir()
	{
		return VELMOR_SOURCE_DIR;
	}

	std::vector<std::string> lines(const std::string &text)
	{
		std::vector<std::string> result;
		std::istringstream in(text);
		std::string line;
		while(std::getline(in, line))
			result.push_back(line);
		return result;
	}

	std::vector<std::string> words(const std::string &line)
	{
		std::vector<std::string> result;
		std::istringstream in(line);
		std::string word;
		while(in >> word)
			result.push_back(word);
		return result;
	}

	ProgramRun runProgram(const std::string &folder, const std::string &commandLine)
	{
		TempDir capture;
		const std::string command = "cd '" + folder + "' && " + commandLine
			+ " >'" + (capture / "out") + "' 2>'" + (capture / "err") + "'";
		int status = std::system(command.c_str());
		ProgramRun run;
		// system returns a wait status, not the exit code: on Linux an exit with 3 arrives as 768,
		// and WEXITSTATUS gives 3 again.
		run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		run.out = readFile(capture / "out");
		run.err = readFile(capture / "err");
		return run;
	}

	std::string binaryDir()
	{
		return VELMOR_BINARY_DIR;
	}

	LogCapture::LogCapture()
	{
		Log::open(dir / "test.log");
	}

	LogCapture::~LogCapture()
	{
		// The members go after this body, so the log is closed before its folder is removed.
		Log::close();
	}

	std::string LogCapture::text() const
	{
		return readFile(dir / "test.log");
	}

	std::string LogCapture::entries() const
	{
		std::string all = text();
		const std::string first = "Beginning log";
		// "Beginning log\nfoo\n" becomes "foo\n"; the line break left by the header goes
		// separately below.
		if(all.compare(0, first.size(), first) == 0)
			all.erase(0, first.size());
		if(!all.empty() && all[0] == '\n')
			all.erase(0, 1);
		return all;
	}

	bool until(double seconds, const std::function<bool()> &done)
	{
		const auto start = std::chrono::steady_clock::now();
		// The step runs at least once, even with zero seconds, and the clock is read only between
		// steps, so a slow step can overrun the limit.
		while(!done())
			if(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
				return false;
		return true;
	}
}
