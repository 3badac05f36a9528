#include "foundation/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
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
