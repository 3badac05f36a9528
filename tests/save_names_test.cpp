// Saves never take one another's place: a save written where its name is
// taken goes under "-2", "-3" ... (an out-of-sync save as F5's saves do),
// even with games writing the same name at the same moment, and F9's newest
// save is told by an order in which two saves of one moment never tie.

#include "support/TestSupport.h"

#include "app/SaveKeys.h"
#include "foundation/WholeFile.h"
#include "match/Match.h"
#include "match/StateHash.h"
#include "net/OutOfSyncSave.h"
#include "session/MatchSession.h"
#include "session/SaveFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
	namespace fs = std::filesystem;

	class SaveNamesTest : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::copyShippedResources(dir.path());
			here.reset(new test::InDirectory(dir.path()));
		}

		test::TempDir dir;
		std::unique_ptr<test::InDirectory> here;
	};
}

// Two hosts started from one folder fall out of sync at the same step: each
// save is kept whole under a name of its own, the older one untouched.
TEST_F(SaveNamesTest, AnOutOfSyncSaveNeverTakesTheNameOfAnother)
{
	fs::create_directories("saves");
	test::writeFile("saves/out-of-sync-step-60-white.velmor-save", "another match's save\n");
	std::string problem;
	std::unique_ptr<Match> match = Match::load(4, problem);
	ASSERT_TRUE(match) << problem;
	MatchSession session(std::move(match));
	for(int i = 0; i < 60; ++i)
		session.advance();
	OutOfSyncSave kept;
	kept.writeInto("saves/");
	kept.keep(session, stateHash(session.match()));

	EXPECT_EQ(kept.write(60, Side::White, session), "saves/out-of-sync-step-60-white-2.velmor-save");
	EXPECT_EQ(kept.write(60, Side::White, session), "saves/out-of-sync-step-60-white-3.velmor-save");
	EXPECT_EQ(kept.write(60, Side::Black, session), "saves/out-of-sync-step-60-black.velmor-save");
	EXPECT_EQ(kept.writeForWatcher(60, session), "saves/out-of-sync-step-60-watcher.velmor-save");
	EXPECT_EQ(test::readFile("saves/out-of-sync-step-60-white.velmor-save"), "another match's save\n");
	for(const char *name : {"white-2", "white-3", "black", "watcher"})
	{
		LoadedSave loaded = loadSave(std::string("saves/out-of-sync-step-60-") + name + ".velmor-save", "Resources");
		ASSERT_TRUE(loaded.session) << loaded.problem;
		EXPECT_EQ(loaded.session->match().steps(), 60);
	}
	// Nothing else is left in the folder: no part of a file.
	EXPECT_EQ(std::distance(fs::directory_iterator("saves"), fs::directory_iterator()), 5);
}

// Games writing one name into one folder at the same moment: each file
// takes a name of its own and holds its own bytes whole.
TEST_F(SaveNamesTest, WritersOfOneNameAtOneMomentEachKeepTheirFile)
{
	const int writers = 8;
	std::vector<std::string> paths(writers);
	std::vector<std::thread> threads;
	for(int k = 0; k < writers; ++k)
		threads.emplace_back([k, &paths] {
			std::string reason;
			paths[static_cast<size_t>(k)] = WholeFile::writeNew("same", ".velmor-save",
				"writer " + std::to_string(k) + "\n", reason);
		});
	for(std::thread &thread : threads)
		thread.join();
	std::set<std::string> names;
	for(int k = 0; k < writers; ++k)
	{
		const std::string &path = paths[static_cast<size_t>(k)];
		ASSERT_FALSE(path.empty());
		names.insert(path);
		EXPECT_EQ(test::readFile(path), "writer " + std::to_string(k) + "\n");
	}
	EXPECT_EQ(names.size(), static_cast<size_t>(writers));
	for(int copy = 1; copy <= writers; ++copy)
		EXPECT_EQ(names.count(WholeFile::numbered("same", static_cast<uint64_t>(copy), ".velmor-save")), 1u) << copy;
}

// F9's newest save: the latest written, and of saves written at one moment
// (as far as the file system tells) the last copy of a name, whatever the
// names' order as text; other names of one moment are told apart by name,
// so the choice never ties.
TEST_F(SaveNamesTest, TheNewestSaveIsToldApartFromOneOfTheSameMoment)
{
	struct Case {
		const char *name;
		// Each save with its age in seconds.
		std::vector<std::pair<std::string, int>> saves;
		std::string newest;
	};
	const std::string base = "2026-12-15-1530-seed-7-step-312";
	const std::vector<Case> cases = {
		{"a copy of one moment", {{base, 0}, {base + "-2", 0}}, base + "-2"},
		{"copies past nine", {{base, 0}, {base + "-9", 0}, {base + "-10", 0}}, base + "-10"},
		{"copies without the first", {{base + "-9", 0}, {base + "-10", 0}}, base + "-10"},
		{"an older copy", {{base, 0}, {base + "-2", 60}}, base},
		{"a step that is no copy", {{"2026-12-15-1530-seed-7-step", 0}, {base, 0}}, base},
		{"another match of the same moment", {{base + "-2", 0}, {base, 0}, {"2026-12-15-1530-seed-8-step-40", 0}},
			"2026-12-15-1530-seed-8-step-40"},
		{"a newer match", {{base + "-2", 5}, {"2026-12-15-1529-seed-1-step-1", 0}}, "2026-12-15-1529-seed-1-step-1"},
	};
	const fs::file_time_type now = fs::file_time_type::clock::now();
	for(const Case &each : cases)
	{
		SCOPED_TRACE(each.name);
		const fs::path folder = fs::path("saves") / each.name;
		fs::create_directories(folder);
		for(const auto &save : each.saves)
		{
			const fs::path path = folder / (save.first + ".velmor-save");
			test::writeFile(path, "a save\n");
			fs::last_write_time(path, now - std::chrono::seconds(save.second));
		}
		EXPECT_EQ(SaveKeys::newestSave(folder.string()), (folder / (each.newest + ".velmor-save")).string());
	}
}
