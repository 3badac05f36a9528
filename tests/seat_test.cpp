// velmor-sim's network seats: the options a seat takes and refuses, and two
// seats in two processes on loopback playing one match to its end with the
// same line, the same recording and a dump each.

#include "support/TestSupport.h"

#include "match/Match.h"
#include "net/NetMessage.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
	std::string simCommand(const std::string &arguments)
	{
		return "'" + test::binaryDir() + "/tools/velmor-sim' " + arguments;
	}

	// A velmor-sim started in the background, its standard error read line
	// by line as it comes and its standard output kept in a file.
	class Background {
	public:
		Background(const std::string &folder, const std::string &arguments, const std::string &outFile)
		{
			int pipeEnds[2];
			if(pipe(pipeEnds) != 0)
				return;
			const std::string command = "cd '" + folder + "' && exec " + simCommand(arguments) + " >'" + outFile + "'";
			pid = fork();
			if(pid == 0)
			{
				dup2(pipeEnds[1], 2);
				close(pipeEnds[0]);
				close(pipeEnds[1]);
				execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
				_exit(127);
			}
			close(pipeEnds[1]);
			errors = pipeEnds[0];
		}
		~Background()
		{
			if(pid > 0 && !waited)
			{
				kill(pid, SIGKILL);
				waitpid(pid, nullptr, 0);
			}
			if(errors >= 0)
				close(errors);
		}

		// The next line of standard error, waiting up to the seconds for it.
		bool readLine(std::string &line, int seconds)
		{
			line.clear();
			const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
			while(std::chrono::steady_clock::now() < until)
			{
				pollfd fd{errors, POLLIN, 0};
				if(poll(&fd, 1, 100) <= 0)
					continue;
				char c;
				if(read(errors, &c, 1) != 1)
					return false;
				if(c == '\n')
					return true;
				line += c;
			}
			return false;
		}

		// Ends the process at once, as a machine that loses power would:
		// it says nothing to anyone.
		void killOutright()
		{
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
			waited = true;
		}

		void signal(int number)
		{
			kill(pid, number);
		}

		// The exit status, waiting for it; -1 for a process a signal ended.
		int status()
		{
			int raw = 0;
			waitpid(pid, &raw, 0);
			waited = true;
			return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
		}

	private:
		pid_t pid = -1;
		int errors = -1;
		bool waited = false;
	};

	class SeatTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
		}

		test::TempDir dir;
	};
}

TEST_F(SeatTest, RefusesOptionsASeatCannotTake)
{
	struct Case {
		const char *arguments;
		const char *reason;
	};
	const Case cases[] = {
		{"--host 0 --join 127.0.0.1 --white hard", "--host and --join cannot go together"},
		{"--host 0", "--host needs the side the seat plays and its commander: --white LEVEL or --black LEVEL"},
		{"--join 127.0.0.1 --white hard --black hard",
			"--join needs the side the seat plays and its commander: --white LEVEL or --black LEVEL"},
		{"--join 127.0.0.1 --black hard --seed 4", "--seed is the host's to choose; it cannot be used with --join"},
		{"--join 127.0.0.1 --black hard --steps 4", "--steps is the host's to choose; it cannot be used with --join"},
		{"--join 127.0.0.1 --black hard --speed 2", "--speed is the host's to choose; it cannot be used with --join"},
		{"--host --white hard --matches 2", "--host plays one match over the network; it cannot be used with --matches"},
		{"--host --white hard --jobs 2", "--host plays one match over the network; it cannot be used with --jobs"},
		{"--white hard --host --replay a", "--host plays one match over the network; it cannot be used with --replay"},
		{"--host 70000 --white hard", "--host takes a port from 0 to 65535, not \"70000\""},
		{"--host 127.0.0.1: --white hard", "--host takes a port from 0 to 65535, not \"\""},
		{"--host :5 --white hard", "--host needs an address before the colon, not \":5\""},
		{"--join :5 --black hard", "--join needs a host, not \":5\""},
		{"--join 127.0.0.1:0 --black hard", "--join takes a port from 1 to 65535, not \"0\""},
		{"--join 127.0.0.1:x --black hard", "--join takes a port from 1 to 65535, not \"x\""},
		{"--host --white hard --speed 0", "--speed takes a whole number from 1 to 100, not \"0\""},
		{"--host --white hard --speed 101", "--speed takes a whole number from 1 to 100, not \"101\""},
		{"--speed 2", "--speed is for a network seat, with --host or --join"},
		{"--record a.velmor-replay", "--record is for a network seat, with --host or --join"},
		{"--host --white hard --record a --dump a", "--record and --dump name the same file"},
		{"--host 1 --host 2 --white hard", "--host is given twice"},
		{"--join", "--join needs a value"},
		{"--rejoin-wait 5", "--rejoin-wait is for a network seat, with --host or --join"},
		{"--join 127.0.0.1 --black hard --rejoin-wait 5", "--rejoin-wait is the host's to choose; it cannot be used "
			"with --join"},
		{"--host --white hard --rejoin-wait 86401", "--rejoin-wait takes a whole number of seconds from 0 to 86400, "
			"not \"86401\""},
		{"--join 127.0.0.1 --black hard --load a", "--join plays one match over the network; it cannot be used with --load"},
		{"--watch 127.0.0.1 --white hard", "--watch follows one match over the network; it cannot be used with --white"},
		{"--watch 127.0.0.1 --join 127.0.0.1", "--watch follows one match over the network; it cannot be used with --join"},
		{"--watch 127.0.0.1 --seed 3", "--watch follows one match over the network; it cannot be used with --seed"},
		{"--watch :5", "--watch needs a host, not \":5\""},
		{"--watch", "--watch needs a value"},
		{"--host --white hard --load a --seed 3", "--load goes on with the seed and the commanders of its save; it "
			"cannot be used with --seed"},
	};
	for(const Case &c : cases)
	{
		const test::ProgramRun run = test::runProgram(dir.path(), simCommand(c.arguments));
		EXPECT_EQ(run.code, 2) << c.arguments;
		EXPECT_EQ(run.out, "") << c.arguments;
		EXPECT_EQ(run.err.compare(0, 12 + std::string(c.reason).size() + 1, "velmor-sim: " + std::string(c.reason)
			+ "\n"), 0) << c.arguments << ": " << run.err;
	}
}

// Two seats, two processes: the host waits on a port the system picks and
// says which, the joiner plays the other side; both print the same line, and
// their recordings are the same replay.
TEST_F(SeatTest, TwoSeatsPlayOneMatchToItsEnd)
{
	Background host(dir.path(), "--host 127.0.0.1:0 --white hard --seed 12 --steps 900 --speed 20 "
		"--record white.velmor-replay --dump white.csv", dir / "host.out");
	std::string line;
	ASSERT_TRUE(host.readLine(line, 20));
	const std::string waiting = "Waiting for a player on port ";
	ASSERT_EQ(line.compare(0, waiting.size(), waiting), 0) << line;
	const std::string port = line.substr(waiting.size());

	const test::ProgramRun joiner = test::runProgram(dir.path(), simCommand("--join 127.0.0.1:" + port
		+ " --black normal --record black.velmor-replay --dump black.csv"));
	EXPECT_EQ(joiner.code, 0) << joiner.err;
	EXPECT_EQ(host.status(), 0);
	const std::string expected = joiner.out;
	EXPECT_EQ(expected.compare(0, 21, "seed=12 step=900 whit"), 0) << expected;
	EXPECT_EQ(test::readFile(dir / "host.out"), expected);
	EXPECT_EQ(joiner.err, "Connecting to 127.0.0.1:" + port + "\n");
	EXPECT_EQ(test::readFile(dir / "white.velmor-replay"), test::readFile(dir / "black.velmor-replay"));
	EXPECT_EQ(test::readFile(dir / "white.csv"), test::readFile(dir / "black.csv"));

	const test::ProgramRun replay = test::runProgram(dir.path(), simCommand("--replay black.velmor-replay"));
	EXPECT_EQ(replay.out, "replay black.velmor-replay: 3 hashes matched, step 900, result running\n") << replay.err;
}

// A watcher, a process of its own, follows the two seats' match to its end:
// it prints the same line and the same live pieces as both players.
TEST_F(SeatTest, AWatcherPrintsThePlayersLine)
{
	Background host(dir.path(), "--host 127.0.0.1:0 --white hard --seed 13 --steps 900 --speed 20 --dump white.csv",
		dir / "host.out");
	std::string line;
	ASSERT_TRUE(host.readLine(line, 20));
	const std::string port = line.substr(line.rfind(' ') + 1);
	Background watcher(dir.path(), "--watch 127.0.0.1:" + port + " --dump watched.csv", dir / "watcher.out");
	ASSERT_TRUE(watcher.readLine(line, 20));
	EXPECT_EQ(line, "Connecting to 127.0.0.1:" + port + " to watch");

	const test::ProgramRun joiner = test::runProgram(dir.path(), simCommand("--join 127.0.0.1:" + port
		+ " --black normal --dump black.csv"));
	EXPECT_EQ(joiner.code, 0) << joiner.err;
	EXPECT_EQ(host.status(), 0);
	EXPECT_EQ(watcher.status(), 0);
	ASSERT_TRUE(watcher.readLine(line, 5));
	EXPECT_EQ(line, "Watching 127.0.0.1:" + port);
	EXPECT_EQ(joiner.out.compare(0, 21, "seed=13 step=900 whit"), 0) << joiner.out;
	EXPECT_EQ(test::readFile(dir / "watcher.out"), joiner.out);
	EXPECT_EQ(test::readFile(dir / "host.out"), joiner.out);
	EXPECT_EQ(test::readFile(dir / "watched.csv"), test::readFile(dir / "black.csv"));
	EXPECT_EQ(test::readFile(dir / "watched.csv"), test::readFile(dir / "white.csv"));
}

// A joiner that asked for the side the host plays leaves at once, and says so.
TEST_F(SeatTest, AJoinerGivenTheOtherSideLeaves)
{
	Background host(dir.path(), "--host 127.0.0.1:0 --white hard --speed 20", dir / "host.out");
	std::string line;
	ASSERT_TRUE(host.readLine(line, 20));
	const std::string port = line.substr(line.rfind(' ') + 1);
	const test::ProgramRun joiner = test::runProgram(dir.path(), simCommand("--join 127.0.0.1:" + port
		+ " --white hard"));
	EXPECT_EQ(joiner.code, 1);
	EXPECT_EQ(joiner.out, "");
	EXPECT_NE(joiner.err.find("velmor-sim: the host gave this seat Black, not White\n"), std::string::npos)
		<< joiner.err;
	EXPECT_EQ(host.status(), 1);
	ASSERT_TRUE(host.readLine(line, 5));
	EXPECT_EQ(line, "velmor-sim: The other player left");
}

// A joiner killed outright mid-match is found out by its silence; the host,
// told to wait for it, says so, and a seat started again for the same side
// joins again: both print the same line at the end, and the host's recording
// and the second joiner's are one replay from step 0.
TEST_F(SeatTest, AKilledJoinerJoinsAgainInANewProcess)
{
	Background host(dir.path(), "--host 127.0.0.1:0 --white hard --seed 15 --steps 3000 --speed 10 "
		"--rejoin-wait 60 --record white.velmor-replay", dir / "host.out");
	std::string line;
	ASSERT_TRUE(host.readLine(line, 20));
	const std::string port = line.substr(line.rfind(' ') + 1);
	{
		Background first(dir.path(), "--join 127.0.0.1:" + port + " --black hard --record first.velmor-replay",
			dir / "first.out");
		// Its recording is written line by line: looked at every 20 ms.
		ASSERT_TRUE(test::until(30, [&] {
			poll(nullptr, 0, 20);
			return test::readFile(dir / "first.velmor-replay").find("\nhash 600 ") != std::string::npos;
		}));
		first.killOutright();
	}
	ASSERT_TRUE(host.readLine(line, 20));
	EXPECT_EQ(line, "Waiting up to 60 seconds for the player of Black to join again on port " + port);

	const test::ProgramRun again = test::runProgram(dir.path(), simCommand("--join 127.0.0.1:" + port
		+ " --black hard --record again.velmor-replay"));
	EXPECT_EQ(again.code, 0) << again.err;
	EXPECT_EQ(host.status(), 0);
	ASSERT_TRUE(host.readLine(line, 5));
	const std::string back = "The player of Black joined again: the match goes on from step ";
	ASSERT_EQ(line.compare(0, back.size(), back), 0) << line;
	EXPECT_GE(std::stoi(line.substr(back.size())), 600);
	EXPECT_EQ(again.out.compare(0, 8, "seed=15 "), 0) << again.out;
	EXPECT_EQ(test::readFile(dir / "host.out"), again.out);
	const std::string recorded = test::readFile(dir / "white.velmor-replay");
	EXPECT_EQ(recorded, test::readFile(dir / "again.velmor-replay"));
	const test::ProgramRun replay = test::runProgram(dir.path(), simCommand("--replay again.velmor-replay"));
	EXPECT_EQ(replay.code, 0) << replay.out << replay.err;
}

// velmor-sim --load FILE --host goes on from a save of step 300 for --steps
// more; the joiner takes the save it is sent and plays the other side. Both
// print the same line, their recordings are the same replay from step 0,
// and the save's step is where both went on from.
TEST_F(SeatTest, AHostGoesOnFromASave)
{
	const test::ProgramRun saved = test::runProgram(dir.path(), simCommand("--seed 14 --steps 300 --white hard "
		"--black normal --save at300.velmor-save"));
	ASSERT_EQ(saved.code, 0) << saved.err;
	Background host(dir.path(), "--host 127.0.0.1:0 --black normal --load at300.velmor-save --steps 600 --speed 20 "
		"--record black.velmor-replay", dir / "host.out");
	std::string line;
	ASSERT_TRUE(host.readLine(line, 20));
	const std::string port = line.substr(line.rfind(' ') + 1);
	const test::ProgramRun joiner = test::runProgram(dir.path(), simCommand("--join 127.0.0.1:" + port
		+ " --white hard --record white.velmor-replay"));
	EXPECT_EQ(joiner.code, 0) << joiner.err;
	EXPECT_EQ(host.status(), 0);
	EXPECT_EQ(joiner.out.compare(0, 21, "seed=14 step=900 whit"), 0) << joiner.out;
	EXPECT_EQ(test::readFile(dir / "host.out"), joiner.out);
	EXPECT_EQ(test::readFile(dir / "white.velmor-replay"), test::readFile(dir / "black.velmor-replay"));
	const test::ProgramRun replay = test::runProgram(dir.path(), simCommand("--replay white.velmor-replay"));
	EXPECT_EQ(replay.out, "replay white.velmor-replay: 3 hashes matched, step 900, result running\n") << replay.err;

	// A damaged save is refused before any port opens.
	test::writeFile(dir / "cut.velmor-save", test::readFile(dir / "at300.velmor-save").substr(0, 400));
	const test::ProgramRun cut = test::runProgram(dir.path(), simCommand("--host 127.0.0.1:0 --white hard "
		"--load cut.velmor-save"));
	EXPECT_EQ(cut.code, 2);
	EXPECT_EQ(cut.err.compare(0, 29, "velmor-sim: cut.velmor-save: "), 0) << cut.err;
}

// SIGTERM or SIGINT ends a seat after the step under way, as it ends the
// game: the recording gets its closing hash and end record and replays
// whole, the other machine hears the seat leave, the match line is printed
// and standard error says why it stopped.
TEST_F(SeatTest, ASignalEndsASeatWithItsRecordingWhole)
{
	for(int number : {SIGTERM, SIGINT})
	{
		const std::string name = number == SIGTERM ? "SIGTERM" : "SIGINT";
		SCOPED_TRACE(name);
		const std::string record = name + ".velmor-replay";
		Background host(dir.path(), "--host 127.0.0.1:0 --white hard --seed 16 --steps 100000 --speed 10 --record "
			+ record, dir / "host.out");
		std::string line;
		ASSERT_TRUE(host.readLine(line, 20));
		const std::string port = line.substr(line.rfind(' ') + 1);
		Background joiner(dir.path(), "--join 127.0.0.1:" + port + " --black hard", dir / "joiner.out");
		// The recording is written line by line: looked at every 20 ms.
		ASSERT_TRUE(test::until(30, [&] {
			poll(nullptr, 0, 20);
			return test::readFile(dir / record).find("\nhash 600 ") != std::string::npos;
		}));
		host.signal(number);
		EXPECT_EQ(host.status(), 1);
		ASSERT_TRUE(host.readLine(line, 5));
		EXPECT_EQ(line, "velmor-sim: stopped by " + name);
		const std::vector<std::string> recorded = test::lines(test::readFile(dir / record));
		ASSERT_FALSE(recorded.empty());
		EXPECT_EQ(recorded.back().compare(0, 4, "end "), 0) << recorded.back();
		const std::string out = test::readFile(dir / "host.out");
		EXPECT_EQ(out.compare(0, 8, "seed=16 "), 0) << out;
		const test::ProgramRun replay = test::runProgram(dir.path(), simCommand("--replay " + record));
		EXPECT_EQ(replay.code, 0) << replay.out << replay.err;
		// The joiner hears the host leave at once, not after its silence.
		EXPECT_EQ(joiner.status(), 1);
		std::string joinerLine;
		bool told = false;
		while(!told && joiner.readLine(joinerLine, 5))
			told = joinerLine == "velmor-sim: The other player left";
		EXPECT_TRUE(told);
	}
}

// A save longer than a saved match message carries is refused before any
// port opens, with its size and the limit, as a save that does not hold is:
// hosted, the match started and then failed as "The other player left" once
// a player joined.
TEST_F(SeatTest, ASaveTooLongToSendIsNotHosted)
{
	{
		test::InDirectory here(dir.path());
		std::string problem;
		MatchSession session(Match::load(17, problem));
		session.seatPlayer(Side::White);
		// A long match's history: every order the player gave is in it.
		const Order select = Order::select(Side::White, CellRect{0, 0, 1, 1});
		while(session.history().size() < 800000)
			session.give(select);
		ASSERT_TRUE(writeSave(session, "long.velmor-save"));
	}
	ASSERT_GT(test::readFile(dir / "long.velmor-save").size(), NetMessage::longestSave());
	const test::ProgramRun run = test::runProgram(dir.path(), "timeout 60 " + simCommand("--host 127.0.0.1:0 "
		"--white hard --load long.velmor-save"));
	EXPECT_EQ(run.code, 1);
	EXPECT_EQ(run.out, "");
	const std::string head = "velmor-sim: long.velmor-save: cannot be hosted: it is ";
	const std::string tail = " bytes saved, more than the 16777178 a saved match may be sent to a player in\n";
	ASSERT_GT(run.err.size(), head.size() + tail.size()) << run.err;
	EXPECT_EQ(run.err.compare(0, head.size(), head), 0) << run.err;
	EXPECT_EQ(run.err.compare(run.err.size() - tail.size(), tail.size(), tail), 0) << run.err;
	EXPECT_GT(std::stoull(run.err.substr(head.size())), NetMessage::longestSave());
}
