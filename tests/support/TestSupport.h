#pragma once

#include <functional>
#include <string>
#include <vector>

// Small fixtures the tests share: a throw-away folder to work in, files
// written into it, the shipped data set copied there, and the log read back.
namespace test {
	// A fresh folder under the system's temporary folder, removed again when
	// the object goes.
	class TempDir {
	public:
		TempDir();
		~TempDir();
		TempDir(const TempDir &) = delete;
		TempDir &operator=(const TempDir &) = delete;

		const std::string &path() const { return root; }
		// A path inside the folder.
		std::string operator/(const std::string &relative) const { return root + "/" + relative; }

	private:
		std::string root;
	};

	// Makes the folder the working directory for as long as the object lives,
	// since the game finds Resources/ and writes its log relative to it.
	class InDirectory {
	public:
		explicit InDirectory(const std::string &path);
		~InDirectory();
		InDirectory(const InDirectory &) = delete;
		InDirectory &operator=(const InDirectory &) = delete;

	private:
		std::string previous;
	};

	// Writes the text to the file, creating its folders.
	void writeFile(const std::string &path, const std::string &text);
	std::string readFile(const std::string &path);
	// Copies the repository's Resources/ into the folder.
	void copyShippedResources(const std::string &folder);
	std::string sourceDir();
	// The text's lines, without their line breaks.
	std::vector<std::string> lines(const std::string &text);
	// The line's words, whatever blanks stand between them.
	std::vector<std::string> words(const std::string &line);

	// What a program run from the shell left behind.
	struct ProgramRun {
		int code = -1;
		std::string out;
		std::string err;
	};
	// Runs the command line (already quoted for the shell) in the folder,
	// as an author would, and collects its exit status and both outputs.
	ProgramRun runProgram(const std::string &folder, const std::string &commandLine);
	std::string binaryDir();

	// Runs the step function until it says stop or the seconds run out;
	// false when they ran out. The network tests turn both ends of a match
	// with it, the seconds a limit on a fault, never a wait.
	bool until(double seconds, const std::function<bool()> &done);

	// Sends the game's log to a file in a temporary folder for as long as the
	// object lives, and reads it back.
	class LogCapture {
	public:
		LogCapture();
		~LogCapture();
		// Everything logged so far, "Beginning log" included.
		std::string text() const;
		// The entries after "Beginning log", one string per line.
		std::string entries() const;

	private:
		TempDir dir;
	};
}
