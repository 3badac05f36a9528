#include "foundation/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
	// The log is one stream for the whole process: every test leaves it
	// closed, as a run starts before main opens it.
	class LogTest : public ::testing::Test {
	protected:
		void TearDown() override
		{
			Log::close();
		}

		// Every kind of entry, as a run would make them.
		void writeEveryKind()
		{
			Log::info("Main started");
			Log::warning("Window width too small, reverting to minimum");
			Log::error("Could not load font ");
			Log::append("Resources/Fonts/trabajo/Trabajo.otf");
			Log::append(std::string(" (missing)"));
			Log::append(7);
		}

		test::TempDir dir;
	};

	// Root writes into any folder; a read-only folder only stops an ordinary
	// user, so a test running as root takes the identity of "nobody" for a
	// while.
	class AsOrdinaryUser {
	public:
		AsOrdinaryUser()
			: wasRoot(geteuid() == 0)
		{
			if(wasRoot && seteuid(65534) != 0)
				throw std::runtime_error("cannot give up root for the test");
		}

		~AsOrdinaryUser()
		{
			if(wasRoot && seteuid(0) != 0)
				std::abort();
		}

	private:
		bool wasRoot;
	};

	// Another game that runs from the same folder: it holds its log's lock,
	// as the game does from start to end, through a file of its own.
	class OtherGame {
	public:
		explicit OtherGame(const std::string &logPath)
			: descriptor(::open(logPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644))
		{
			if(descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0)
				return;
			if(descriptor >= 0)
				::close(descriptor);
			throw std::runtime_error("cannot hold " + logPath);
		}

		~OtherGame()
		{
			::close(descriptor);
		}

		OtherGame(const OtherGame &) = delete;
		OtherGame &operator=(const OtherGame &) = delete;

	private:
		int descriptor;
	};

	// A disk that can fill up and be cleared again: while full, every write
	// fails and nothing lands.
	class FillingDisk : public std::streambuf {
	public:
		std::string written;
		bool full = false;

	protected:
		int_type overflow(int_type c) override
		{
			if(full || traits_type::eq_int_type(c, traits_type::eof()))
				return traits_type::eof();
			written += traits_type::to_char_type(c);
			return c;
		}

		std::streamsize xsputn(const char *s, std::streamsize n) override
		{
			if(full)
				return 0;
			written.append(s, static_cast<size_t>(n));
			return n;
		}
	};
}

TEST_F(LogTest, WritesEachEntryWithItsLabelAndNoLineBreakAfterTheLast)
{
	const std::string path = dir / "Velmor.log";
	Log::open(path);
	ASSERT_TRUE(Log::isOpen());
	// A continuation right after opening continues the first line.
	Log::append(" of run 1");
	Log::info("Offset count: ");
	Log::append(12);
	Log::append(-40);
	Log::append(std::numeric_limits<int32_t>::min());
	Log::warning("Window height too small, reverting to minimum");
	Log::error("Could not load font ");
	Log::append("Resources/Fonts/trabajo/Trabajo.otf");
	Log::info("");
	Log::info("Interface loop done");

	// Read while the log is still open: every entry is flushed at once.
	EXPECT_EQ(test::readFile(path),
		"Beginning log of run 1"
		"\nINFO:    Offset count: 12-40-2147483648"
		"\nWARNING: Window height too small, reverting to minimum"
		"\nERROR:   Could not load font Resources/Fonts/trabajo/Trabajo.otf"
		"\nINFO:    "
		"\nINFO:    Interface loop done");
}

TEST_F(LogTest, EmptyLogHoldsOnlyItsFirstLine)
{
	const std::string path = dir / "Velmor.log";
	Log::open(path);
	EXPECT_EQ(test::readFile(path), "Beginning log");
}

TEST_F(LogTest, OpeningAgainReplacesTheEarlierContent)
{
	const std::string path = dir / "Velmor.log";
	test::writeFile(path, "a much longer file left behind by something else, "
		"longer than the whole new log\nwith a second line\n");
	Log::open(path);
	writeEveryKind();
	Log::open(path);
	Log::info("Main started");

	EXPECT_EQ(test::readFile(path), "Beginning log\nINFO:    Main started");
}

TEST_F(LogTest, LogInAMissingFolderDropsEveryEntry)
{
	const std::string path = dir / "no such folder/Velmor.log";
	Log::open(path);
	EXPECT_FALSE(Log::isOpen());
	writeEveryKind();

	EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

TEST_F(LogTest, LogInAReadOnlyFolderDropsEveryEntry)
{
	const std::string folder = dir / "locked";
	fs::create_directory(folder);
	fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
		| fs::perms::others_read | fs::perms::others_exec);
	fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
		| fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
	{
		AsOrdinaryUser ordinary;
		Log::open(folder + "/Velmor.log");
		EXPECT_FALSE(Log::isOpen());
		writeEveryKind();
	}

	EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(LogTest, EntriesBeforeOpeningAreDropped)
{
	writeEveryKind();
	const std::string path = dir / "Velmor.log";
	Log::open(path);
	Log::info("Main started");

	EXPECT_EQ(test::readFile(path), "Beginning log\nINFO:    Main started");
}

TEST_F(LogTest, EntriesAfterAFailedWriteAreWrittenOnceThereIsRoomAgain)
{
	FillingDisk disk;
	Log::attach(disk);
	Log::info("Main started");
	disk.full = true;
	Log::info("RNG seeded");
	Log::append(7);
	disk.full = false;
	Log::info("Initiating interface");
	Log::append(8);

	EXPECT_TRUE(Log::isOpen());
	EXPECT_EQ(disk.written, "Beginning log\nINFO:    Main started\nINFO:    Initiating interface8");
}

TEST(LogNameTest, TheNumberGoesBeforeTheExtension)
{
	struct Case {
		const char *name;
		int32_t n;
		const char *numbered;
	};
	const Case cases[] = {
		{"Velmor.log", 1, "Velmor.log"},
		{"Velmor.log", 2, "Velmor-2.log"},
		{"Velmor.log", 99, "Velmor-99.log"},
		{"/home/a/.local/state/velmor/Velmor.log", 3, "/home/a/.local/state/velmor/Velmor-3.log"},
		{"odd.folder/log", 2, "odd.folder/log-2"},
		{"folder/.log", 2, "folder/.log-2"},
		{"", 2, "-2"},
	};
	for(const Case &c : cases)
		EXPECT_EQ(Log::numbered(c.name, c.n), c.numbered) << c.name << " " << c.n;
}

// Two games started from one folder: the second finds the log held and
// writes its own beside it, leaving the first one's whole; a third takes the
// next name. Once a game has ended its log is free again.
TEST_F(LogTest, ALogHeldByAnotherGameIsLeftWholeAndTheNextNameTaken)
{
	const std::string path = dir / "Velmor.log";
	test::writeFile(path, "Beginning log\nINFO:    Main started\nINFO:    The other player left");
	test::writeFile(dir / "Velmor-2.log", "left by an earlier run, longer than the new log will be");
	{
		OtherGame first(path);
		EXPECT_EQ(Log::nameFor("Velmor.log"), "Velmor.log");
		EXPECT_EQ(Log::open(path), dir / "Velmor-2.log");
		// The game's words send the player to this game's own log.
		EXPECT_EQ(Log::nameFor("Velmor.log"), "Velmor-2.log");
		Log::info("Main started");
		EXPECT_EQ(test::readFile(path), "Beginning log\nINFO:    Main started\nINFO:    The other player left");
		EXPECT_EQ(test::readFile(dir / "Velmor-2.log"), "Beginning log\nINFO:    Main started");

		// While this game runs, its own log is held as well.
		OtherGame *third = nullptr;
		EXPECT_THROW(third = new OtherGame(dir / "Velmor-2.log"), std::runtime_error);
		delete third;
		Log::close();
		OtherGame second(dir / "Velmor-2.log");
		EXPECT_EQ(Log::open(path), dir / "Velmor-3.log");
		EXPECT_EQ(test::readFile(dir / "Velmor-3.log"), "Beginning log");
		EXPECT_EQ(test::readFile(path), "Beginning log\nINFO:    Main started\nINFO:    The other player left");
	}

	// Both others ended: the usual name is free, and written anew.
	EXPECT_EQ(Log::open(path), path);
	EXPECT_EQ(test::readFile(path), "Beginning log");
	EXPECT_EQ(Log::nameFor("Velmor.log"), "Velmor.log");
}

TEST_F(LogTest, WhenEveryNameIsHeldNothingIsWritten)
{
	const std::string path = dir / "Velmor.log";
	std::vector<std::unique_ptr<OtherGame>> others;
	for(int32_t n = 1; n <= Log::mostFiles; ++n)
	{
		test::writeFile(Log::numbered(path, n), "held");
		others.emplace_back(new OtherGame(Log::numbered(path, n)));
	}
	EXPECT_EQ(Log::open(path), "");
	EXPECT_FALSE(Log::isOpen());
	writeEveryKind();
	for(int32_t n = 1; n <= Log::mostFiles; ++n)
		EXPECT_EQ(test::readFile(Log::numbered(path, n)), "held");
	EXPECT_FALSE(fs::exists(Log::numbered(path, Log::mostFiles + 1)));
}

// The game itself, started while another holds the log of its folder: it
// says on standard error where its own log is, and writes there what it
// would have written to Velmor.log.
TEST_F(LogTest, AGameStartedBesideAnotherSaysWhereItLogs)
{
	test::copyShippedResources(dir.path());
	const std::string path = dir / "Velmor.log";
	test::writeFile(path, "the other game's log");
	OtherGame first(path);
	// A save that is not there stops the game before its window opens.
	const test::ProgramRun run = test::runProgram(dir.path(),
		"'" + test::binaryDir() + "/velmor' --load missing.velmor-save");
	EXPECT_EQ(run.code, 2) << run.err;
	EXPECT_NE(run.err.find("velmor: Velmor.log is in use by another game; this game logs to Velmor-2.log\n"),
		std::string::npos) << run.err;
	EXPECT_EQ(test::readFile(path), "the other game's log");
	const std::string own = test::readFile(dir / "Velmor-2.log");
	EXPECT_EQ(own.rfind("Beginning log\nINFO:    Main started\nERROR:   ", 0), 0u) << own;
	EXPECT_NE(own.find("missing.velmor-save"), std::string::npos) << own;
}

// Alone in its folder, the game writes Velmor.log and says nothing of it.
TEST_F(LogTest, AGameStartedAloneWritesVelmorLog)
{
	test::copyShippedResources(dir.path());
	const test::ProgramRun run = test::runProgram(dir.path(),
		"'" + test::binaryDir() + "/velmor' --load missing.velmor-save");
	EXPECT_EQ(run.code, 2) << run.err;
	EXPECT_EQ(run.err.find("in use"), std::string::npos) << run.err;
	EXPECT_EQ(test::readFile(dir / "Velmor.log").rfind("Beginning log\nINFO:    Main started\nERROR:   ", 0), 0u);
	EXPECT_FALSE(fs::exists(dir / "Velmor-2.log"));
}
