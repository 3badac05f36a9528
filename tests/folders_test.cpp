// Where a run finds its data set and keeps its files: the working folder's
// Resources/ first, as the game always did; otherwise the data set installed
// beside the program, with the player's files under the XDG folders; the
// environment's folders taken only as folder names.

#include "support/TestSupport.h"

#include "content/DataDigest.h"
#include "foundation/GameFolders.h"
#include "foundation/ResourcePaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {
	GameFolders::Environment environment(const std::map<std::string, std::string> &variables)
	{
		return [variables](const std::string &name) {
			const auto found = variables.find(name);
			return found == variables.end() ? std::string() : found->second;
		};
	}

	// A package unpacked under a folder of the test: the game where the
	// install puts it, and its data set.
	class Unpacked : public ::testing::Test {
	protected:
		void SetUp() override
		{
			test::writeFile(dir / "root/usr/games/velmor", "");
			test::writeFile(dir / "root/usr/share/velmor/Resources/Pieces/pieces", "");
			fs::create_directories(dir / "empty");
			fs::create_directories(dir / "repository/Resources");
		}

		std::string program() const { return dir / "root/usr/games/velmor"; }
		std::string installedData() const { return dir / "root/usr/share/velmor/Resources/"; }

		test::TempDir dir;
	};

	// Puts the paths back to the working folder's data set whatever a test
	// did with them.
	class DataSetInUse {
	public:
		explicit DataSetInUse(const std::string &folder) { ResourcePaths::useDataSet(folder); }
		~DataSetInUse() { ResourcePaths::useDataSet(ResourcePaths::workingFolderDataSet); }
	};
}

TEST_F(Unpacked, TheWorkingFoldersDataSetComesFirstAndKeepsEverythingThere)
{
	// A run from a folder that holds Resources/ is the game as it always
	// was, installed or not, whatever the environment says.
	for(const std::string &programPath : {program(), std::string("/nowhere/velmor"), std::string()})
	{
		SCOPED_TRACE(programPath);
		const GameFolders folders = GameFolders::find(dir / "repository", programPath,
			environment({{"XDG_STATE_HOME", dir / "state"}, {"HOME", dir / "home"}}));
		EXPECT_FALSE(folders.installed());
		EXPECT_EQ(folders.resources(), "Resources/");
		EXPECT_EQ(folders.logFile(), "Velmor.log");
		EXPECT_EQ(folders.recordings(), "replays/");
		EXPECT_EQ(folders.saves(), "saves/");
		EXPECT_TRUE(folders.makeStateFolder());
	}
	EXPECT_FALSE(fs::exists(dir / "state"));
	EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST_F(Unpacked, ElsewhereTheInstalledDataSetAndTheXdgFolders)
{
	const struct {
		const char *what;
		std::map<std::string, std::string> variables;
		std::string state;
		std::string data;
	} cases[] = {
		{"both XDG folders given", {{"XDG_STATE_HOME", dir / "st"}, {"XDG_DATA_HOME", dir / "da/"},
			{"HOME", dir / "home"}}, dir / "st/velmor/", dir / "da/velmor/"},
		{"neither: their defaults under the home folder", {{"HOME", dir / "home"}},
			dir / "home/.local/state/velmor/", dir / "home/.local/share/velmor/"},
		{"relative XDG folders are ignored", {{"XDG_STATE_HOME", "state"}, {"XDG_DATA_HOME", "./data"},
			{"HOME", dir / "home/"}}, dir / "home/.local/state/velmor/", dir / "home/.local/share/velmor/"},
		{"empty XDG folders are ignored", {{"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", ""}, {"HOME", dir / "home"}},
			dir / "home/.local/state/velmor/", dir / "home/.local/share/velmor/"},
		{"no home folder: the XDG folders alone", {{"XDG_STATE_HOME", dir / "st"}, {"XDG_DATA_HOME", dir / "da"}},
			dir / "st/velmor/", dir / "da/velmor/"},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const GameFolders folders = GameFolders::find(dir / "empty", program(), environment(c.variables));
		EXPECT_TRUE(folders.installed());
		EXPECT_EQ(folders.resources(), installedData());
		EXPECT_EQ(folders.logFile(), c.state + "Velmor.log");
		EXPECT_EQ(folders.recordings(), c.state + "replays/");
		EXPECT_EQ(folders.saves(), c.data + "saves/");
	}
}

TEST_F(Unpacked, WithoutAnyFolderForThemAnInstalledRunWritesNothing)
{
	const GameFolders folders = GameFolders::find(dir / "empty", program(), environment({{"HOME", "home"}}));
	EXPECT_TRUE(folders.installed());
	EXPECT_EQ(folders.logFile(), "");
	EXPECT_EQ(folders.recordings(), "");
	EXPECT_EQ(folders.saves(), "");
	EXPECT_FALSE(folders.makeStateFolder());
	EXPECT_FALSE(GameFolders::makeFolders(folders.saves()));
}

TEST_F(Unpacked, WithoutAnInstalledDataSetTheWorkingFolderAgain)
{
	// A build's program, a program whose data was removed, a program path
	// that says nothing, and a Resources that is a file, not a folder.
	fs::remove_all(dir / "root/usr/share/velmor");
	test::writeFile(dir / "build/velmor", "");
	test::writeFile(dir / "plain/Resources", "not a folder\n");
	const struct {
		std::string working;
		std::string programPath;
	} cases[] = {
		{dir / "empty", dir / "build/velmor"},
		{dir / "empty", program()},
		{dir / "empty", ""},
		{dir / "empty", "velmor"},
		{dir / "plain", program()},
	};
	for(const auto &c : cases)
	{
		SCOPED_TRACE(c.working + " " + c.programPath);
		const GameFolders folders = GameFolders::find(c.working, c.programPath, environment({{"HOME", dir / "home"}}));
		EXPECT_FALSE(folders.installed());
		EXPECT_EQ(folders.resources(), "Resources/");
		EXPECT_EQ(folders.logFile(), "Velmor.log");
	}
}

TEST_F(Unpacked, AResourcesFileInTheWorkingFolderIsNoDataSet)
{
	test::writeFile(dir / "plain/Resources", "not a folder\n");
	const GameFolders folders = GameFolders::find(dir / "plain", program(), environment({{"HOME", dir / "home"}}));
	EXPECT_TRUE(folders.installed());
	EXPECT_EQ(folders.resources(), installedData());
}

TEST_F(Unpacked, TheStateFolderIsMadeForItsOwnerAlone)
{
	fs::create_directories(dir / "home");
	fs::permissions(dir / "home", fs::perms(0755));
	const GameFolders folders = GameFolders::find(dir / "empty", program(), environment({{"HOME", dir / "home"}}));
	ASSERT_TRUE(folders.makeStateFolder());
	for(const char *made : {"home/.local", "home/.local/state", "home/.local/state/velmor"})
	{
		SCOPED_TRACE(made);
		ASSERT_TRUE(fs::is_directory(dir / made));
		EXPECT_EQ(fs::status(dir / made).permissions() & fs::perms::all, fs::perms(0700));
	}
	// A folder that was there is left as it was.
	EXPECT_EQ(fs::status(dir / "home").permissions() & fs::perms::all, fs::perms(0755));
	// Made again: nothing to do.
	EXPECT_TRUE(folders.makeStateFolder());
	EXPECT_FALSE(fs::exists(dir / "home/.local/share"));
}

TEST_F(Unpacked, AFileInTheWayOfAFolderIsReported)
{
	test::writeFile(dir / "home/.local/state", "a file\n");
	const GameFolders folders = GameFolders::find(dir / "empty", program(), environment({{"HOME", dir / "home"}}));
	EXPECT_FALSE(folders.makeStateFolder());
	EXPECT_FALSE(GameFolders::makeFolders(dir / "home/.local/state/velmor/replays/"));
	EXPECT_EQ(test::readFile(dir / "home/.local/state"), "a file\n");
}

TEST_F(Unpacked, AnEnvironmentFolderIsOnlyEverAFolderName)
{
	// Words a shell would act on are just characters of a folder's name:
	// the folder is made under exactly that name and nothing else happens.
	const std::string odd = dir / "a $(touch ran) `touch ran2`; touch ran3 'b\"";
	const GameFolders folders = GameFolders::find(dir / "empty", program(),
		environment({{"XDG_STATE_HOME", odd}, {"HOME", dir / "home"}}));
	EXPECT_EQ(folders.logFile(), odd + "/velmor/Velmor.log");
	ASSERT_TRUE(folders.makeStateFolder());
	EXPECT_TRUE(fs::is_directory(odd + "/velmor"));
	for(const char *name : {"ran", "ran2", "ran3", "empty/ran", "empty/ran2", "empty/ran3"})
		EXPECT_FALSE(fs::exists(dir / name)) << name;
	EXPECT_FALSE(fs::exists("ran"));
}

TEST(DataSetPaths, PointAtTheDataSetInUseAndItsDigestStaysTheSame)
{
	// The names a recording's digest is made of are the data set's own, not
	// where it lies: a match recorded from the repository replays on the
	// installed copy.
	test::TempDir dir;
	test::copyShippedResources(dir.path());
	const uint64_t here = dataDigest(test::sourceDir() + "/Resources/");
	{
		const DataSetInUse installed(dir / "Resources");
		EXPECT_EQ(ResourcePaths::resourcesDir, dir / "Resources/");
		EXPECT_EQ(ResourcePaths::fontFile, dir / "Resources/Fonts/trabajo/Trabajo.otf");
		EXPECT_EQ(ResourcePaths::pieceListFile, dir / "Resources/Pieces/pieces");
		EXPECT_EQ(ResourcePaths::behaviourListFile, dir / "Resources/AI/behaviours");
		EXPECT_EQ(ResourcePaths::helpImageFile, dir / "Resources/Images/Help.png");
		EXPECT_EQ(relocateResource(ResourcePaths::buttonListFile, "/elsewhere"), "/elsewhere/buttons");
		EXPECT_EQ(dataDigest(), here);
		test::writeFile(dir / "Resources/AI/hunter", "Hunter\nenemy_value 1\n");
		EXPECT_NE(dataDigest(), here);
	}
	EXPECT_EQ(ResourcePaths::resourcesDir, "Resources/");
	EXPECT_EQ(ResourcePaths::fontFile, "Resources/Fonts/trabajo/Trabajo.otf");
}
